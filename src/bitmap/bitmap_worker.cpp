#include "bitmap/bitmap_worker.h"

namespace quillmate {

// Placing a picture replaces everything drawn before on this surface, so only `pic` remains
// whether or not the caller asks to clear the drawing (all callers do).
PicturePtr frmBitmap::gpCopyPic(const PicturePtr& pic, bool /*ClearIt*/) {
  if (!pic) return nullptr;
  Picture1.PlacePicture(*pic);
  return Picture1.Image();
}

}  // namespace quillmate
