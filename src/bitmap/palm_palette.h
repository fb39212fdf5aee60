// The Palm OS 8-bit system palette: carried inside the program as a Palm colour table, a
// constant, used to draw 8-bit bitmaps and to match colours when encoding.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "util/picture.h"

namespace quillmate {

inline constexpr std::size_t kPalmPaletteTableSize = 1026;

// The palette table as carried in the program: a big-endian entry count (256), then 256
// entries of index byte, red, green, blue.
std::span<const std::uint8_t, kPalmPaletteTableSize> PalmPaletteTable();

// The palette's colours by index.
struct PaletteTables {
  std::array<Rgb, 256> rgb{};
  // Packed colour red + 256 * green + 65536 * blue.
  std::array<std::uint32_t, 256> color{};
};

// Reads the entries of a colour table from offset 2 on into `tables`. Each entry lands at the
// index its own first byte names; reading stops after the entry for index 255 or when no
// whole entry is left. Runs at compile time for the built-in table.
constexpr void ReadPaletteEntries(std::span<const std::uint8_t> table, PaletteTables& tables) {
  // The entry count at offset 0 is not consulted: the entries name their own indices.
  for (std::size_t offset = 2; offset + 4 <= table.size(); offset += 4) {
    const std::uint8_t index = table[offset];
    const Rgb rgb{table[offset + 1], table[offset + 2], table[offset + 3]};
    tables.rgb[index] = rgb;
    tables.color[index] = rgb.red + 256u * rgb.green + 65536u * rgb.blue;
    if (index == 255) break;
  }
}

// Red, green and blue of palette entry `index`.
Rgb PaletteRGB(std::uint8_t index);
// The packed colour of palette entry `index` (red + 256 * green + 65536 * blue).
std::uint32_t PaletteColor(std::uint8_t index);

// The straight scan over all 256 entries for the palette colour nearest to (red, green,
// blue): the smallest sum of the absolute component differences, the lowest index among
// equals, with an early return on an exact match.
std::uint8_t ScanNearestPaletteIndex(int red, int green, int blue);

// ScanNearestPaletteIndex without scanning all 256 entries per pixel, always with the same
// answer. Remembers what it has worked out, so one object serves one encoder (one thread)
// and answers a colour asked again with one table look-up.
//
// The colour cube is cut into 8 x 8 x 8 cells. The first colour asked for in a cell lists
// the cell's candidates; each colour is then answered once from them and its answer kept.
// A cell with a single candidate is answered whole at once. The candidates of a cell are
// the entries whose nearest point of the cell is no farther than T, the least over all
// entries of their farthest point of the cell. For any colour p in the cell the scan's
// answer e (the nearest entry, the lowest index among equals) satisfies
// mindist(cell, e) <= d(p, e) <= d(p, f) <= maxdist(cell, f) for every entry f, so e is a
// candidate, and so is every entry as near to p as e. The candidates are taken in index
// order, so the first strictly nearer one wins exactly as in the scan; an exact match is
// the nearest at distance 0 and needs no early return.
class NearestPaletteColours {
 public:
  std::uint8_t Find(int red, int green, int blue);

 private:
  static constexpr int kShift = 3;  // cells of 8 values per axis
  static constexpr int kMask = (1 << kShift) - 1;
  static constexpr int kAxisBits = 8 - kShift;
  static constexpr std::size_t kCells = std::size_t{1} << (3 * kAxisBits);
  static constexpr std::size_t kCellColours = std::size_t{1} << (3 * kShift);
  static constexpr std::uint32_t kNotListed = 0xFFFFFFFF;

  struct Span {
    std::uint32_t first;
    std::uint32_t count;
  };

  // Lists the cell's candidates and gives it a block of answers; returns the block.
  std::uint32_t List(int cell_red, int cell_green, int cell_blue);

  std::vector<std::uint32_t> cells_;      // block of each cell, or kNotListed
  std::vector<Span> spans_;               // candidates of each block
  std::vector<std::uint8_t> candidates_;  // palette indices, in index order per block
  std::vector<std::uint8_t> answers_;     // kCellColours per block
  std::vector<std::uint64_t> known_;      // one bit per answer: already worked out
};

}  // namespace quillmate
