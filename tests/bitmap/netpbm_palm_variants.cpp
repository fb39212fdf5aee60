/*
 * Paints small pictures, has pnmtopalm turn them into Palm bitmaps, has palmtopnm draw those
 * bitmaps back, and compares the drawing with another one pixel by pixel. Source() makes a fixed
 * picture, Bitmap() converts it with one option string, and MakePalmVariant() returns that result
 * alone or links two of them into a family by patching the first header. NetpbmDrawing() needs the
 * bytes together with the variant they were made of, because the variant decides which rendition
 * is asked for. Both tools go through RunNetpbm(), which reuses two file names in the caller's
 * folder, so calls that share a folder must not overlap.
 */
#include "bitmap/netpbm_palm_variants.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <random>
#include <utility>

#include "bitmap/palm_palette.h"
#include "support/run_program.h"

namespace quillmate::testing {

namespace {

constexpr int kWidth = 37;  // an odd width: rows end inside a byte and a scan-line group
// Nine rows take PatternIndex() through its five-row cycle once and most of the way again, so each
// of the run patterns occurs twice.
constexpr int kHeight = 9;

// The pixel at (x, y) in its palette of `count`: rows of runs, a row repeating the one
// above, steps and noise, so every compression meets runs, literals and repeats.
int PatternIndex(int x, int y, int count, std::mt19937& random) {
  switch (y % 5) {
    case 0:
      return (x / 5) % count;
    case 1:
      // The row above moved one pixel to the right: x from 1 to 5 gives 0, x from 6 to 10 gives 1.
      // At x = 0 the division -1 / 5 truncates to 0, so the added count - 1 makes the row open
      // with the last index.
      return ((x - 1) / 5 + (x < 1 ? count - 1 : 0)) % count;
    case 2:
      // The second run uses the last index on purpose of coverage: Source() puts red last, so x
      // from 20 to 36 gives 17 red pixels for -transparent=red to act on.
      return x < 20 ? 0 : count - 1;
    default:
      // Only these rows draw from the engine, so their content depends on the pixels being asked
      // for in row order.
      return static_cast<int>(random() % static_cast<unsigned>(count));
  }
}

std::string Source(VariantSource source) {
  // The fixed seed gives the same picture on every call. Colours and noise share this engine, so
  // one more draw anywhere changes everything drawn after it.
  std::mt19937 random(11);
  const bool grey = source == VariantSource::kGrey;
  std::string pnm = std::string(grey ? "P5" : "P6") + "\n" + std::to_string(kWidth) + " " +
                    std::to_string(kHeight) + "\n255\n";
  // Red is among the colours: the transparent one.
  std::vector<Rgb> colours;
  if (source == VariantSource::kPalette) {
    // Indices 0, 7, 14 up to 224 give 33 palette colours; with red the list has 34.
    for (int i = 0; i < 231; i += 7) colours.push_back(PaletteRGB(static_cast<std::uint8_t>(i)));
    colours.push_back({255, 0, 0});
  } else if (source == VariantSource::kColours) {
    for (int i = 0; i < 40; ++i) {
      colours.push_back({static_cast<std::uint8_t>(random()), static_cast<std::uint8_t>(random()),
                         static_cast<std::uint8_t>(random())});
    }
    colours.push_back({255, 0, 0});
  }
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      if (grey) {
        // The 16 indices spread over the whole byte: 0 stays 0, 1 becomes 17 and 15 becomes 255,
        // the maximum the header announces.
        pnm += static_cast<char>(PatternIndex(x, y, 16, random) * 17);
      } else {
        const Rgb c = colours[static_cast<std::size_t>(
            PatternIndex(x, y, static_cast<int>(colours.size()), random))];
        pnm += {static_cast<char>(c.red), static_cast<char>(c.green), static_cast<char>(c.blue)};
      }
    }
  }
  return pnm;
}

// Leaves then_options empty, which is what marks a variant as a single bitmap for
// MakePalmVariant() and NetpbmDrawing().
PalmVariant Single(std::string name, std::string options, VariantSource source) {
  PalmVariant variant;
  variant.name = std::move(name);
  variant.options = std::move(options);
  variant.source = source;
  return variant;
}

PalmVariant Family(std::string name, std::string options, VariantSource source,
                   std::string then_options, VariantSource then_source, bool marker) {
  PalmVariant variant = Single(std::move(name), std::move(options), source);
  variant.then_options = std::move(then_options);
  variant.then_source = then_source;
  variant.marker = marker;
  return variant;
}

// The options reach the shell unquoted, so that one string can carry several of them.
std::string Bitmap(const TempFolder& folder, const std::string& options, VariantSource source) {
  return RunNetpbm(folder, "pnmtopalm " + options, Source(source));
}

}  // namespace

bool NetpbmInstalled() {
  return ToolInstalled("palmtopnm") && ToolInstalled("pnmtopalm");
}

std::string RunNetpbm(const TempFolder& folder, const std::string& command,
                      const std::string& input) {
  const std::string in = folder.File("netpbm-in");
  const std::string out = folder.File("netpbm-out");
  WriteFileBytes(in, input);
  const int status =
      RunCommand(command + " " + ShellQuoted(in) + " > " + ShellQuoted(out) + " 2>/dev/null");
  // EXPECT, because ASSERT cannot be used in a function that returns a value; after a failure the
  // caller still gets whatever the output file holds.
  EXPECT_EQ(status, 0) << command;
  return ReadFileBytes(out);
}

std::vector<PalmVariant> PalmVariants() {
  using S = VariantSource;
  std::vector<PalmVariant> variants;
  const struct {
    int depth;
    S source;
  } depths[] = {{1, S::kGrey}, {2, S::kGrey}, {4, S::kGrey}, {8, S::kPalette}};
  const struct {
    const char* name;
    const char* option;
  } compressions[] = {{"", ""},
                      {", scan line", " -scanline_compression"},
                      {", RLE", " -rle_compression"},
                      {", PackBits", " -packbits_compression"}};
  // Four depths times four compressions give the first 16 variants; an empty option leaves the
  // rows uncompressed.
  for (const auto& d : depths) {
    for (const auto& c : compressions) {
      variants.push_back(Single(std::to_string(d.depth) + "-bit" + c.name,
                                "-depth " + std::to_string(d.depth) + c.option, d.source));
    }
  }
  variants.push_back(Single("8-bit, colour table", "-depth 8 -colormap", S::kColours));
  variants.push_back(
      Single("8-bit, colour table, RLE", "-depth 8 -colormap -rle_compression", S::kColours));
  variants.push_back(Single("8-bit, colour table, PackBits",
                            "-depth 8 -colormap -packbits_compression", S::kColours));
  variants.push_back(Single("8-bit, transparent", "-depth 8 -transparent=red", S::kPalette));
  variants.push_back(Single("8-bit, transparent, scan line",
                            "-depth 8 -transparent=red -scanline_compression", S::kPalette));
  variants.push_back(Single("16-bit", "-depth 16", S::kColours));
  variants.push_back(Single("16-bit, transparent", "-depth 16 -transparent=red", S::kColours));
  variants.push_back(Single("version 3, 2-bit, double density, scan line",
                            "-depth 2 -density 144 -scanline_compression", S::kGrey));
  variants.push_back(
      Single("version 3, 8-bit, double density", "-depth 8 -density 144", S::kPalette));
  variants.push_back(Single("version 3, 8-bit, double density, RLE",
                            "-depth 8 -density 144 -rle_compression", S::kPalette));
  variants.push_back(Single("version 3, 8-bit, triple density, PackBits",
                            "-depth 8 -density 216 -packbits_compression", S::kPalette));
  variants.push_back(
      Single("version 3, 16-bit, double density", "-depth 16 -density 144", S::kColours));
  variants.push_back(Single("version 3, 16-bit, transparent",
                            "-depth 16 -density 144 -transparent=red", S::kColours));
  variants.push_back(Family("family: 1-bit, then 8-bit", "-depth 1", S::kGrey,
                            "-depth 8 -rle_compression", S::kPalette, false));
  // The first bitmap of a family is made without -density: MakePalmVariant() writes its link where
  // the headers before version 3 keep it.
  variants.push_back(Family("family: 8-bit, end marker, double-density 8-bit", "-depth 8",
                            S::kPalette, "-depth 8 -density 144 -packbits_compression", S::kPalette,
                            true));
  return variants;
}

std::string MakePalmVariant(const TempFolder& folder, const PalmVariant& variant) {
  std::string palm = Bitmap(folder, variant.options, variant.source);
  if (variant.then_options.empty()) return palm;
  // The first bitmap, padded to whole 4-byte words, points past itself.
  while (palm.size() % 4 != 0) palm += '\0';
  // The link counts 4-byte words from the start of the bitmap, high byte first: 70 bytes are
  // padded to 72, so 18 is stored as 0x00 0x12.
  const std::size_t words = palm.size() / 4;
  palm[10] = static_cast<char>(words >> 8);
  palm[11] = static_cast<char>(words);
  // The link was computed before the marker is added, so it leads to the marker, whose own link
  // stays 0; the second bitmap simply follows it.
  if (variant.marker) {
    std::string marker(16, '\0');
    marker[8] = static_cast<char>(0xFF);  // pixel size
    marker[9] = 1;                        // version
    palm += marker;
  }
  return palm + Bitmap(folder, variant.then_options, variant.then_source);
}

PnmImage NetpbmDrawing(const TempFolder& folder, const PalmVariant& variant,
                       const std::string& palm) {
  const std::string rendition = variant.then_options.empty() ? "" : " -rendition 2";
  PnmImage image = ParsePnm(RunNetpbm(folder, "palmtopnm" + rendition, palm));
  const std::string transparent = RunNetpbm(folder, "palmtopnm -transparent" + rendition, palm);
  unsigned red = 0, green = 0, blue = 0;
  // Three values are read only when the output is a colour such as #ff0000; for any other answer
  // the image stays as drawn.
  if (std::sscanf(transparent.c_str(), "#%2x%2x%2x", &red, &green, &blue) == 3) {
    const Rgb colour{static_cast<std::uint8_t>(red), static_cast<std::uint8_t>(green),
                     static_cast<std::uint8_t>(blue)};
    // Matching goes by colour, not by palette index, so every pixel of that colour turns white.
    for (Rgb& pixel : image.pixels) {
      if (pixel == colour) pixel = {255, 255, 255};
    }
  }
  return image;
}

void ExpectSamePixels(const PnmImage& theirs, const Picture& ours) {
  // The sizes come first, since the loops take their bounds from our picture and read the other at
  // the same places. A failed ASSERT leaves this function only, not the calling test.
  ASSERT_EQ(theirs.width, ours.Width());
  ASSERT_EQ(theirs.height, ours.Height());
  for (int y = 0; y < ours.Height(); ++y) {
    for (int x = 0; x < ours.Width(); ++x) {
      const Rgb a = theirs.At(x, y);
      const Rgb b = ours.At(x, y);
      ASSERT_EQ(a, b) << "pixel (" << x << ", " << y << "): netpbm (" << int(a.red) << ", "
                      << int(a.green) << ", " << int(a.blue) << "), ours (" << int(b.red) << ", "
                      << int(b.green) << ", " << int(b.blue) << ")";
    }
  }
}

}  // namespace quillmate::testing
