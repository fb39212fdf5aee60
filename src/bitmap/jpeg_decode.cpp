#include "bitmap/jpeg_decode.h"

// jpeglib.h needs the standard declarations of size_t and FILE before it.
#include <cstddef>
#include <cstdio>
// clang-format off
#include <jpeglib.h>
// clang-format on

#include <csetjmp>
#include <memory>
#include <vector>

#include "bitmap/picture_decoding.h"

namespace quillmate {

namespace {

// libjpeg reports a fatal error by calling error_exit, which must not return: it jumps
// back to Decode below with the library's message. Only plain C data lives between the
// setjmp and the jump, so no destructor is skipped.
struct ErrorJump {
  jpeg_error_mgr manager;
  std::jmp_buf back;
  char message[JMSG_LENGTH_MAX];
};

void JumpBack(j_common_ptr info) {
  auto* error = reinterpret_cast<ErrorJump*>(info->err);
  (*info->err->format_message)(info, error->message);
  std::longjmp(error->back, 1);
}

// Warnings (a corrupt but readable file) are not worth a message on the console.
void Quiet(j_common_ptr, int) {}

enum class Step { kHeaderRead, kDecoded, kFailed };

// Reads the header, asks `size_ok` whether the size may be allocated, then decodes into
// `rgb` (resized by `allocate`). Returns kFailed with `error.message` filled on a damaged
// file.
template <typename SizeOk, typename Allocate>
Step Decode(jpeg_decompress_struct& info, ErrorJump& error, std::string_view bytes, SizeOk size_ok,
            Allocate allocate) {
  if (setjmp(error.back) != 0) return Step::kFailed;
  jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()),
               static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&info, TRUE);
  if (!size_ok(info.image_width, info.image_height)) return Step::kHeaderRead;
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  unsigned char* rows = allocate(info.output_width, info.output_height);
  const std::size_t stride = static_cast<std::size_t>(info.output_width) * 3;
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = rows + stride * info.output_scanline;
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  return Step::kDecoded;
}

struct Decompressor {
  jpeg_decompress_struct info{};
  ErrorJump error{};
  Decompressor() {
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = JumpBack;
    error.manager.emit_message = Quiet;
    jpeg_create_decompress(&info);
  }
  ~Decompressor() { jpeg_destroy_decompress(&info); }
  Decompressor(const Decompressor&) = delete;
  Decompressor& operator=(const Decompressor&) = delete;
};

}  // namespace

bool IsJpegFile(std::string_view bytes) {
  return bytes.size() >= 3 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
         static_cast<unsigned char>(bytes[1]) == 0xD8 &&
         static_cast<unsigned char>(bytes[2]) == 0xFF;
}

PicturePtr DecodeJpegFile(std::string_view bytes, const std::string& name) {
  Decompressor jpeg;
  std::int64_t width = 0;
  std::int64_t height = 0;
  std::vector<std::uint8_t> rgb;
  const Step step = Decode(
      jpeg.info, jpeg.error, bytes,
      [&](JDIMENSION w, JDIMENSION h) {
        width = w;
        height = h;
        return w > 0 && h > 0 && std::int64_t{w} * h <= kMaxPicturePixels;
      },
      [&](JDIMENSION w, JDIMENSION h) {
        rgb.assign(static_cast<std::size_t>(w) * h * 3, 0);
        return rgb.data();
      });
  if (step == Step::kFailed) {
    RaiseInvalidPicture(name,
                        std::string("is a damaged JPEG picture (") + jpeg.error.message + ")");
  }
  if (step == Step::kHeaderRead) CheckPictureSize(width, height, name);
  return std::make_shared<const Picture>(static_cast<int>(jpeg.info.output_width),
                                         static_cast<int>(jpeg.info.output_height), std::move(rgb));
}

}  // namespace quillmate
