#include "bitmap/bitmap_worker.h"

#include <memory>

namespace quillmate {

namespace {
// One worker per thread: its pixel surface is scratch space that runs on several threads
// must not share.
thread_local std::unique_ptr<frmBitmap> g_worker;
}  // namespace

frmBitmap& BitmapWorker() {
  if (!g_worker) g_worker = std::make_unique<frmBitmap>();
  return *g_worker;
}

void ReleaseBitmapWorker() {
  g_worker.reset();
}

// Placing a picture replaces everything drawn before on this surface, so only `pic` remains
// whether or not the caller asks to clear the drawing (all callers do).
PicturePtr frmBitmap::gpCopyPic(const PicturePtr& pic, bool /*ClearIt*/) {
  if (!pic) return nullptr;
  Picture1.PlacePicture(*pic);
  return Picture1.Image();
}

}  // namespace quillmate
