// Every kind of Palm bitmap pnmtopalm makes, put in a database and imported by the program,
// against netpbm's palmtopnm drawing of the same bitmap, pixel for pixel; and a picture the
// program cannot draw, told on standard error and by --check and --info, its field empty.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <iomanip>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "bitmap/netpbm_palm_variants.h"
#include "bitmap/picture_file.h"
#include "pdb/pdb_test_support.h"
#include "support/run_program.h"
#include "support/temp_folder.h"

namespace quillmate {
namespace {

using testing::PalmVariant;
using testing::RunProgram;
using testing::RunResult;
using testing::TempFolder;
using testing_pdb::Bytes;
using testing_pdb::TestRecord;

constexpr std::int16_t kPictureCode = 5;  // kDINK

// A 1 x 1 bitmap of 32 bits per pixel, which Palm OS does not define.
Bytes ThirtyTwoBitPicture() {
  return {0, 1, 0, 1, 0, 4, 0, 0, 32, 2, 0, 0, 0, 0xFF, 0, 0, 1, 2, 3, 4};
}

std::string PicturePath(const TempFolder& folder, int record) {
  char digits[8];
  std::snprintf(digits, sizeof digits, "%05d", record);
  return folder.File("out/pics-Pict-" + std::string(digits) + ".bmp");
}

// The version and flags of the bitmap's first header, for the table.
std::string HeaderText(const std::string& palm) {
  std::ostringstream text;
  text << "v" << int(static_cast<unsigned char>(palm[9])) << " flags " << std::hex << std::setw(4)
       << std::setfill('0')
       << ((static_cast<unsigned char>(palm[6]) << 8) | static_cast<unsigned char>(palm[7]));
  return text.str();
}

TEST(PalmBitmapImportTest, EveryPnmtopalmVariantImportsAsPalmtopnmDrawsIt) {
  if (!testing::NetpbmInstalled()) {
    GTEST_SKIP() << "netpbm's palmtopnm/pnmtopalm are not installed (Debian package netpbm)";
  }
  TempFolder folder;
  const std::vector<PalmVariant> variants = testing::PalmVariants();
  std::vector<std::string> bitmaps;
  std::vector<TestRecord> records;
  for (const PalmVariant& variant : variants) {
    bitmaps.push_back(testing::MakePalmVariant(folder, variant));
    records.push_back(
        {{"Pict", kPictureCode, Bytes(bitmaps.back().begin(), bitmaps.back().end())}});
  }
  // Last, a picture no bitmap of which can be drawn.
  records.push_back({{"Pict", kPictureCode, ThirtyTwoBitPicture()}});
  const int undecodable = static_cast<int>(records.size());
  testing_pdb::WriteFileBytes(folder.File("pics.pdb"), testing_pdb::BuildPdb(records));

  const RunResult run = RunProgram(folder, {"-i", "pics.pdb", "-o", "out"});
  // Partial: the import goes on, the undecodable picture's field empty and told.
  EXPECT_EQ(run.exit_code, 3) << run.err;
  const std::string told = "record " + std::to_string(undecodable) +
                           ", field 1: its picture cannot be decoded (its pixel size of 32 bits "
                           "is none Palm OS defines); the field is left empty";
  EXPECT_NE(run.err.find(told), std::string::npos) << run.err;
  EXPECT_FALSE(std::filesystem::exists(PicturePath(folder, undecodable)));

  std::cout << "| variant | pnmtopalm options | first header | pixels | agrees with palmtopnm |\n"
               "| --- | --- | --- | --- | --- |\n";
  for (std::size_t i = 0; i < variants.size(); ++i) {
    const PalmVariant& variant = variants[i];
    SCOPED_TRACE(variant.name);
    const PicturePtr ours = LoadPictureFile(PicturePath(folder, static_cast<int>(i + 1)));
    ASSERT_NE(ours, nullptr);
    testing::ExpectSamePixels(testing::NetpbmDrawing(folder, variant, bitmaps[i]), *ours);
    const std::string options =
        variant.options + (variant.then_options.empty() ? "" : " + " + variant.then_options);
    std::cout << "| " << variant.name << " | " << options << " | " << HeaderText(bitmaps[i])
              << " | " << ours->Width() << " x " << ours->Height() << " | "
              << (::testing::Test::HasFailure() ? "NO" : "yes") << " |\n";
  }

  // The classic command line, without long options, tells it and ends partial too.
  const RunResult classic = RunProgram(folder, {"-i", "pics.pdb"});
  EXPECT_EQ(classic.exit_code, 3) << classic.err;
  EXPECT_NE(classic.err.find(told), std::string::npos) << classic.err;

  // --check and --info tell the picture too.
  const RunResult check = RunProgram(folder, {"--check", "pics.pdb"});
  EXPECT_EQ(check.exit_code, 1);
  EXPECT_NE((check.out + check.err).find(told), std::string::npos) << check.out << check.err;
  const RunResult info = RunProgram(folder, {"--info", "pics.pdb"});
  EXPECT_NE(info.out.find("1 picture cannot be decoded"), std::string::npos) << info.out;
}

}  // namespace
}  // namespace quillmate
