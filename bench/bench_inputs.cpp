/*
 * Builds benchmark data by arithmetic alone, so the same record number, field position or seed
 * leads to the same values in every run. Integer mixing turns those numbers into draws; field
 * texts are picked by the draws, and pictures add them as noise to colour ramps. The database
 * builders count records from 1, fill each one from these makers and hand the finished database to
 * the caller as its owner. Nothing is kept between calls, so their order does not matter.
 */
#include "bench_inputs.h"

#include <cstdio>
#include <vector>

#include "model/qm_field.h"
#include "util/platform/regional.h"

namespace quillmate::bench {

namespace {

// A small fixed generator: the inputs must not depend on the standard library's engines.
std::uint32_t Mix(std::uint32_t x) {
  // Every step can be undone modulo 2^32, so different inputs never give the same result; 0 stays
  // 0. Unsigned overflow wraps by definition.
  x ^= x >> 16;
  x *= 0x7feb352dU;
  x ^= x >> 15;
  x *= 0x846ca68bU;
  x ^= x >> 16;
  return x;
}

// Both factors are primes, so with salt 0 two fields at positions 1 to 12 can share a sum only if
// their records lie at least 104729 apart, more than the large database holds.
std::uint32_t Draw(int record, int position, int salt = 0) {
  return Mix(static_cast<std::uint32_t>(record) * 7919U +
             static_cast<std::uint32_t>(position) * 104729U +
             static_cast<std::uint32_t>(salt) * 15485863U);
}

std::uint8_t Clamp(int v) {
  return static_cast<std::uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v);
}

const char* const kWords[] = {"alpha", "bravo", "charlie", "delta",  "echo", "foxtrot",
                              "golf",  "hotel", "india",   "juliet", "kilo", "lima"};

}  // namespace

std::string LargeFieldName(int position) {
  // Room for four characters and the NUL: position 1 gives F01A, 12 gives F12L. From 100 on the
  // letter would be cut off.
  char name[5];
  std::snprintf(name, sizeof name, "F%02d%c", position, 'A' + (position - 1) % 26);
  return name;
}

PicturePtr MakePhotoPicture(int width, int height, std::uint32_t seed) {
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * height * 3);
  const int phase = static_cast<int>(Mix(seed) % 97);
  std::size_t i = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Noise of -4 to 4, drawn from the pixel's own number; rows stay distinct while the width is
      // at most 65536.
      const int noise =
          static_cast<int>(Mix(seed ^ static_cast<std::uint32_t>(y * 65536 + x)) % 9) - 4;
      // The ramp reaches 255 at the last column, where noise 4 makes 259, hence Clamp. A width of
      // 1 divides by 1 instead of 0.
      rgb[i++] = Clamp((x * 255) / (width > 1 ? width - 1 : 1) + noise);
      rgb[i++] = Clamp((y * 255) / (height > 1 ? height - 1 : 1) - noise);
      rgb[i++] = Clamp(((x + y + phase) * 3) % 256 + noise);
    }
  }
  return std::make_shared<const Picture>(width, height, std::move(rgb));
}

std::string LargeFieldText(int record, int position) {
  const std::uint32_t r = Draw(record, position);
  switch (kLargeFieldCodes[position - 1]) {
    case kAlphaNumeric: {
      std::string text = kWords[r % 12];
      text += ' ';
      text += kWords[(r >> 8) % 12];
      text += " #" + std::to_string(record);
      return text;
    }
    case kBoolean:
      return r % 8 == 0 ? "FALSE" : "TRUE";
    case kDate:
      // Days 0 to 14999 after the start, so dates run into January 2031.
      return FormatShortDate(DateSerial(1990, 1, 1) + static_cast<double>(r % 15000),
                             RegionalSettings{});
    case kTime:
      return FormatLongTime(
          TimeSerial(static_cast<int>(r % 24), static_cast<int>((r >> 8) % 60), 0),
          RegionalSettings{});
    case kDIcon:
      return std::to_string(static_cast<int>(r % 200) + 1);
    case kAlarm:
      return FormatGeneralDate(
          DateSerial(2000, 1, 1) + static_cast<double>(r % 9000) +
              TimeSerial(static_cast<int>((r >> 4) % 24), static_cast<int>((r >> 12) % 60),
                         static_cast<int>((r >> 20) % 60)),
          RegionalSettings{});
    default:
      return {};
  }
}

std::unique_ptr<qmDatabase> MakeLargeDatabase(int records) {
  auto db = std::make_unique<qmDatabase>();
  db->SetName("Bench Large");
  db->SetCreator("QLMT");
  db->DataType = "DATA";
  db->Version = 1;
  db->Mods = 1;
  db->Records.Reserve(static_cast<std::size_t>(records));
  for (int i = 1; i <= records; ++i) {
    auto record = std::make_shared<qmRecord>();
    for (int j = 1; j <= kLargeFieldCount; ++j) {
      qmFieldPtr field = record->Fields.AddField(LargeFieldName(j), kLargeFieldCodes[j - 1], 0);
      field->SetTextValue(LargeFieldText(i, j));
    }
    db->Records.AddRecord(record);
  }
  return db;
}

std::unique_ptr<qmDatabase> MakePictureDatabase(int records, int side) {
  auto db = std::make_unique<qmDatabase>();
  db->SetName("Bench Pictures");
  db->SetCreator("QLMT");
  db->DataType = "DATA";
  db->Version = 1;
  db->Mods = 1;
  for (int i = 1; i <= records; ++i) {
    auto record = std::make_shared<qmRecord>();
    record->Fields.AddField("NAME", kAlphaNumeric, 0)->SetTextValue("picture " + std::to_string(i));
    // The record number is the seed, so each record gets its own picture.
    record->Fields.AddField("PICT", kDINK, 0)->Value =
        Variant(MakePhotoPicture(side, side, static_cast<std::uint32_t>(i)));
    db->Records.AddRecord(record);
  }
  return db;
}

}  // namespace quillmate::bench
