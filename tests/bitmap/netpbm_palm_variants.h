// Palm bitmaps of every kind netpbm's pnmtopalm makes, and netpbm's palmtopnm drawing of
// them, for the tests that hold our decoder against an independent one.
#pragma once

#include <string>
#include <vector>

#include "bitmap/bitmap_test_support.h"
#include "support/temp_folder.h"
#include "util/picture.h"

namespace quillmate::testing {

// pnmtopalm and palmtopnm are on the PATH.
bool NetpbmInstalled();

// Runs the netpbm `command` on `input` (written to a file in `folder`) and returns its
// standard output; fails the current test when it does not exit 0.
std::string RunNetpbm(const TempFolder& folder, const std::string& command,
                      const std::string& input);

enum class VariantSource {
  kGrey,     // grey levels, for 1, 2 and 4 bits per pixel
  kPalette,  // colours of the system palette, for 8 bits per pixel
  kColours,  // up to 256 arbitrary colours, for colour tables and 16 bits per pixel
};

struct PalmVariant {
  std::string name;
  std::string options;  // pnmtopalm's; empty for the families below
  VariantSource source = VariantSource::kGrey;
  // A family: this bitmap (of `options`) first, then the one of `then_options`, after the
  // low-density end marker when `marker`. palmtopnm draws the second (rendition 2).
  std::string then_options;
  VariantSource then_source = VariantSource::kGrey;
  bool marker = false;
};

// Every option of pnmtopalm: pixel sizes 1, 2, 4, 8 and 16, each compression, colour tables,
// transparency, density (version 3), and families of two bitmaps.
std::vector<PalmVariant> PalmVariants();

// The Palm bitmap pnmtopalm makes of the variant.
std::string MakePalmVariant(const TempFolder& folder, const PalmVariant& variant);

// palmtopnm's drawing of the bitmap we should draw, its transparent colour made white.
PnmImage NetpbmDrawing(const TempFolder& folder, const PalmVariant& variant,
                       const std::string& palm);

// Fails the current test at the first pixel that differs.
void ExpectSamePixels(const PnmImage& theirs, const Picture& ours);

}  // namespace quillmate::testing
