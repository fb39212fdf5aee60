// Writes the inputs of the end-to-end benchmark, so that the program itself makes the
// databases from them (duvoduvo -e):
//   make_bench_inputs large    DIR PDB [RECORDS]  DIR/large.txt and DIR/large.xdf
//   make_bench_inputs pictures DIR PDB [RECORDS]  DIR/pictures.txt, .xdf, one .bmp per record,
//                                                 and DIR/pictures.ppm: all pictures in one
//                                                 image, for netpbm's codec
// The pictures are photographs already reduced to the Palm palette, as pictures of an
// earlier import are: netpbm's pnmtopalm takes only palette colours, so both encoders get
// the very same pixels. Matching colours outside the palette is timed in bitmap_bench.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "bench_inputs.h"
#include "bitmap/palm_palette.h"
#include "bitmap/picture_file.h"
#include "model/qm_field.h"
#include "util/error.h"
#include "util/platform/code_page.h"
#include "util/platform/files.h"

namespace quillmate {
namespace {

constexpr int kPictureSide = 180;
// Pictures per row of the combined image.
constexpr int kPicturesAcross = 10;

std::string Quoted(const std::string& text) {
  return "\"" + text + "\"";
}

void WriteDefinition(const std::string& path, const std::string& data, const std::string& pdb,
                     const std::string& name, const std::vector<std::string>& names,
                     const std::vector<int>& codes) {
  std::string out = Quoted(data) + "\r\n" + Quoted(pdb) + "\r\n" + Quoted(name) + "," +
                    Quoted("DATA") + "," + Quoted("QLMT") + "," + std::to_string(names.size()) +
                    "\r\n";
  for (std::size_t i = 0; i < names.size(); ++i) {
    out += Quoted(names[i]) + "," + std::to_string(codes[i]);
    out += i + 1 < names.size() ? "," : "\r\n";
  }
  WriteFileAtomic(path, CodePage().ToAnsi(out), SystemFileWrite());
}

void MakeLarge(const std::string& dir, const std::string& pdb, int records) {
  std::vector<std::string> names;
  std::vector<int> codes;
  for (int j = 1; j <= bench::kLargeFieldCount; ++j) {
    names.push_back(bench::LargeFieldName(j));
    codes.push_back(bench::kLargeFieldCodes[j - 1]);
  }
  std::string text;
  for (int i = 1; i <= records; ++i) {
    for (int j = 1; j <= bench::kLargeFieldCount; ++j) {
      text += Quoted(bench::LargeFieldText(i, j));
      text += j < bench::kLargeFieldCount ? "," : "\r\n";
    }
  }
  WriteFileAtomic(dir + "/large.txt", CodePage().ToAnsi(text), SystemFileWrite());
  WriteDefinition(dir + "/large.xdf", dir + "/large.txt", pdb, "Bench Large", names, codes);
}

PicturePtr InPalette(const Picture& photo) {
  std::vector<std::uint8_t> rgb = photo.Pixels();
  NearestPaletteColours nearest;
  for (std::size_t i = 0; i + 2 < rgb.size(); i += 3) {
    const Rgb c = PaletteRGB(nearest.Find(rgb[i], rgb[i + 1], rgb[i + 2]));
    rgb[i] = c.red;
    rgb[i + 1] = c.green;
    rgb[i + 2] = c.blue;
  }
  return std::make_shared<const Picture>(photo.Width(), photo.Height(), std::move(rgb));
}

void MakePictures(const std::string& dir, const std::string& pdb, int records) {
  const int rows = (records + kPicturesAcross - 1) / kPicturesAcross;
  const int width = kPictureSide * kPicturesAcross;
  const int height = kPictureSide * rows;
  std::string ppm = "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
  const std::size_t pixels_at = ppm.size();
  ppm.resize(pixels_at + static_cast<std::size_t>(width) * height * 3, '\xff');

  std::string text;
  for (int i = 1; i <= records; ++i) {
    const PicturePtr pic = InPalette(
        *bench::MakePhotoPicture(kPictureSide, kPictureSide, static_cast<std::uint32_t>(i)));
    char name[32];
    std::snprintf(name, sizeof name, "/pic-%05d.bmp", i);
    SavePictureFile(dir + name, *pic, SystemFileWrite());
    text += Quoted("picture " + std::to_string(i)) + "," + Quoted(dir + name) + "\r\n";

    const int left = ((i - 1) % kPicturesAcross) * kPictureSide;
    const int top = ((i - 1) / kPicturesAcross) * kPictureSide;
    for (int y = 0; y < kPictureSide; ++y) {
      const std::size_t row_bytes = kPictureSide * 3;
      const std::size_t to = pixels_at + (static_cast<std::size_t>(top + y) * width + left) * 3;
      std::copy_n(pic->Pixels().begin() + static_cast<std::ptrdiff_t>(y * row_bytes), row_bytes,
                  ppm.begin() + static_cast<std::ptrdiff_t>(to));
    }
  }
  WriteFileAtomic(dir + "/pictures.txt", CodePage().ToAnsi(text), SystemFileWrite());
  WriteFileAtomic(dir + "/pictures.ppm", ppm, SystemFileWrite());
  WriteDefinition(dir + "/pictures.xdf", dir + "/pictures.txt", pdb, "Bench Pictures",
                  {"NAME", "PICT"}, {kAlphaNumeric, kDINK});
}

}  // namespace
}  // namespace quillmate

int main(int argc, char** argv) {
  if (argc < 4 || argc > 5) {
    std::cerr << "usage: make_bench_inputs large|pictures DIR PDB [RECORDS]\n";
    return 2;
  }
  const std::string kind = argv[1];
  const int records = argc == 5 ? std::atoi(argv[4]) : (kind == "large" ? 32767 : 2000);
  try {
    if (kind == "large") {
      quillmate::MakeLarge(argv[2], argv[3], records);
    } else if (kind == "pictures") {
      quillmate::MakePictures(argv[2], argv[3], records);
    } else {
      std::cerr << "make_bench_inputs: unknown kind '" << kind << "'\n";
      return 2;
    }
  } catch (const quillmate::QmError& e) {
    std::cerr << "make_bench_inputs: " << e.Description() << " (" << e.Number() << ")\n";
    return 1;
  }
  return 0;
}
