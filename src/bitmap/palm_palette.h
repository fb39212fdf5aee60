// The Palm OS 8-bit system palette: carried inside the program as a Palm colour table,
// loaded once at start-up, used to draw 8-bit bitmaps and to match colours when encoding.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "util/picture.h"

namespace quillmate {

inline constexpr std::size_t kPalmPaletteTableSize = 1026;

// The palette table as carried in the program: a big-endian entry count (256), then 256
// entries of index byte, red, green, blue.
std::span<const std::uint8_t, kPalmPaletteTableSize> PalmPaletteTable();

// The palette as held in memory: both tables all black until loaded.
struct PaletteTables {
  std::array<Rgb, 256> rgb{};
  // Packed colour red + 256 * green + 65536 * blue.
  std::array<std::uint32_t, 256> color{};
};

// Reads the entries of a colour table from offset 2 on into `tables`. Each entry lands at the
// index its own first byte names; reading stops after the entry for index 255 or when no
// whole entry is left.
void ReadPaletteEntries(std::span<const std::uint8_t> table, PaletteTables& tables);

// Fills the program's palette from the built-in table the first time; later calls do nothing.
void LoadPalmPalette();
bool PalmPaletteLoaded();
// Back to the state before the first load (all black, not loaded). For tests only.
void ResetPalmPaletteForTesting();

// Red, green and blue of palette entry `index`.
Rgb PaletteRGB(std::uint8_t index);
// The packed colour of palette entry `index` (red + 256 * green + 65536 * blue).
std::uint32_t PaletteColor(std::uint8_t index);

// The index of the palette colour nearest to (red, green, blue): the smallest sum of the
// absolute component differences, the lowest index among equals. Always the same answer as
// ScanNearestPaletteIndex, found among a few candidates listed per cell of the colour cube.
std::uint8_t NearestPaletteIndex(int red, int green, int blue);
// The straight scan over all 256 entries behind NearestPaletteIndex, with an early return on
// an exact match.
std::uint8_t ScanNearestPaletteIndex(int red, int green, int blue);

}  // namespace quillmate
