// The bitmap worker: one shared pixel surface that decodes Palm bitmaps into pictures,
// copies pictures, and encodes pictures as Palm bitmaps.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "bitmap/palm_palette.h"
#include "bitmap/pixel_surface.h"
#include "util/picture.h"
#include "util/variant.h"

namespace quillmate {

class frmBitmap {
 public:
  // Pixel size of the bitmap gpMakeBitmap decoded last; 0 in a new worker.
  std::int16_t Depth = 0;

  // Decodes the Palm bitmap held in `bytes` (a field's data) into a new picture.
  PicturePtr gpMakeBitmap(std::span<const std::uint8_t> bytes);
  // A new picture holding `pic`; Depth is not changed.
  PicturePtr gpCopyPic(const PicturePtr& pic, bool ClearIt);
  // Length of what gpGetBytes makes for the picture at the target depth.
  std::int32_t gpGetSize(const Variant& pic, std::int16_t TargetDepth);
  // Fills `Bytes` with the Palm bitmap of the picture (8-bit palette for target depth 8,
  // else 1 bit per pixel) and returns a copy of it. Error 13 when `pic` is no picture.
  std::vector<std::uint8_t> gpGetBytes(std::vector<std::uint8_t>& Bytes, const Variant& pic,
                                       std::int16_t TargetDepth);

 private:
  // The pixel surface every operation draws on or reads from.
  PixelSurface Picture1;
  // The colour matching of the pictures this worker encodes, kept from one to the next.
  NearestPaletteColours nearest_colours_;

  // Row decoders: walk `RowBytes` bytes per row from offset 16 on, leftmost pixel in the most
  // significant bits. 1-, 2- and 4-bit pixels that are not 0 draw black; 8-bit pixels draw
  // their palette colour. `Bytes` must hold 16 + Height * RowBytes bytes.
  void DrawDepth1(std::span<const std::uint8_t> Bytes, int Height, int Width, int RowBytes);
  void DrawDepth2(std::span<const std::uint8_t> Bytes, int Height, int Width, int RowBytes);
  void DrawDepth4(std::span<const std::uint8_t> Bytes, int Height, int Width, int RowBytes);
  void DrawDepth8(std::span<const std::uint8_t> Bytes, int Height, int Width, int RowBytes);
};

// The calling thread's worker, created on first use.
frmBitmap& BitmapWorker();
// Unloads the calling thread's worker; its next BitmapWorker() creates a new one (Depth 0).
void ReleaseBitmapWorker();

}  // namespace quillmate
