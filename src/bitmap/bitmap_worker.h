// The bitmap worker: the component's interface for pictures and Palm bitmaps, a pixel
// surface with the classic calls on top of the pure functions of palm_bitmap.h. A caller
// that needs one makes its own; none is shared.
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
  // The surface gpCopyPic places pictures on.
  PixelSurface Picture1;
  // The colour matching of the pictures this worker encodes, kept from one to the next.
  NearestPaletteColours nearest_colours_;
};

}  // namespace quillmate
