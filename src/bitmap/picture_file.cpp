/*
 * Turns the bytes of a picture file into an RGB Picture and writes a Picture back out as a BMP or
 * PNG file. Decoding goes from cheap to costly: the length limits, then the system's PNG and JPEG
 * decoders or the damage checks that stand in for them, then the size in the header, and only then
 * the pixels. Saving builds the whole file in memory before handing it to WriteFileAtomic, so an
 * encoding error is raised before the target is touched.
 */
#include "bitmap/picture_file.h"

#include <stb_image.h>

#include <climits>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bitmap/picture_decoding.h"
#include "bitmap/png_write.h"
#include "bitmap/pnm_header_check.h"
#ifdef QM_HAVE_SYSTEM_DECODERS
#include "bitmap/jpeg_decode.h"
#include "bitmap/png_decode.h"
#else
#include "bitmap/jpeg_huffman_check.h"
#include "bitmap/png_chunk_check.h"
#endif
#include "util/error.h"
#include "util/platform/files.h"

namespace quillmate {

namespace {

// Larger files cannot hold a picture within kMaxPicturePixels in any format we read.
constexpr std::uint64_t kMaxPictureFileBytes = std::uint64_t{256} << 20;

// Pixels from stb_image go back through its own free function; the unique_ptr does so even when an
// error is raised after decoding.
struct StbFree {
  void operator()(stbi_uc* p) const { stbi_image_free(p); }
};

// Overwrites `width` bytes in place, lowest first, so `out` must already reach offset + width. For
// example, 3780 (0x0EC4) in 4 bytes becomes C4 0E 00 00.
void PutLittleEndian(std::string& out, std::size_t offset, std::uint32_t value, int width) {
  for (int i = 0; i < width; ++i) {
    out[offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
  }
}

}  // namespace

PicturePtr DecodePictureFile(std::string_view bytes, const std::string& name) {
  // Must come first: the PNM test further down reads bytes[0].
  if (bytes.empty()) RaiseInvalidPicture(name, "is empty");
  // stb_image takes the length as an int, so this limit is what makes the cast to `length`
  // lossless.
  if (bytes.size() > static_cast<std::size_t>(INT_MAX)) RaiseInvalidPicture(name, "is too large");
#ifdef QM_HAVE_SYSTEM_DECODERS
  // PNG and JPEG through the libraries the system keeps secure; stb_image reads the rest.
  if (IsPngFile(bytes)) return DecodePngFile(bytes, name);
  if (IsJpegFile(bytes)) return DecodeJpegFile(bytes, name);
#else
  // stb_image would overwrite its own tables on this one, even when only asked the size.
  if (JpegHasOversizedHuffmanTable(bytes)) {
    RaiseInvalidPicture(name,
                        "is a damaged JPEG picture (a Huffman table of more than 256 "
                        "symbols)");
  }
  if (PngDataChunkLongerThanFile(bytes)) {
    RaiseInvalidPicture(name, "is a damaged PNG picture (a data chunk longer than the file)");
  }
#endif
  const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
  const int length = static_cast<int>(bytes.size());
  if (PnmHeaderNumberOverflows(bytes)) {
    RaiseInvalidPicture(name, "is a damaged PNM picture (a header number beyond 2147483647)");
  }

  // The size is checked from the header before any pixel memory is allocated.
  int width = 0;
  int height = 0;
  int channels = 0;
  if (!stbi_info_from_memory(data, length, &width, &height, &channels)) {
    RaiseInvalidPicture(name, std::string("is not a picture file the program can read (") +
                                  stbi_failure_reason() + ")");
  }
  CheckPictureSize(width, height, name);

  // stb_image 2.27 reads 16-bit PNM samples in the wrong byte order and, converting them
  // to RGBA, reads past its own buffer.
  if (bytes[0] == 'P' && stbi_is_16_bit_from_memory(data, length)) {
    RaiseInvalidPicture(name, "is a 16-bit PNM picture, which the program cannot read");
  }

  int w = 0;
  int h = 0;
  // The final 4 asks for RGBA whatever the file stores, so the loop below can step by four bytes.
  // A file without alpha gets 255, which OverWhite leaves unchanged.
  std::unique_ptr<stbi_uc, StbFree> rgba(stbi_load_from_memory(data, length, &w, &h, &channels, 4));
  if (!rgba) {
    RaiseInvalidPicture(name, std::string("cannot be decoded (") + stbi_failure_reason() + ")");
  }
  // The limit was checked on the header's size, so pixels of another size must not get past it.
  if (w != width || h != height) RaiseInvalidPicture(name, "changed size while decoding");

  const std::size_t pixels = static_cast<std::size_t>(w) * h;
  std::vector<std::uint8_t> rgb(pixels * 3);
  const stbi_uc* src = rgba.get();
  for (std::size_t i = 0; i < pixels; ++i, src += 4) {
    // Black at alpha 128 becomes (0 + 255 * 127 + 127) / 255 = 127.
    rgb[3 * i] = OverWhite(src[0], src[3]);
    rgb[3 * i + 1] = OverWhite(src[1], src[3]);
    rgb[3 * i + 2] = OverWhite(src[2], src[3]);
  }
  return std::make_shared<const Picture>(w, h, std::move(rgb));
}

PicturePtr LoadPictureFile(const std::string& path) {
  // The limit stops an oversized file at reading, and the path doubles as the name in decoding
  // errors.
  return DecodePictureFile(ReadFileBytes(path, kMaxPictureFileBytes).Text(), path);
}

std::string EncodeBmp24(const Picture& pic) {
  constexpr std::size_t kFileHeaderSize = 14;
  constexpr std::size_t kInfoHeaderSize = 40;
  const std::size_t width = static_cast<std::size_t>(pic.Width());
  const std::size_t height = static_cast<std::size_t>(pic.Height());
  // Rounds a row up to a multiple of four bytes: 5 pixels take 15 bytes and are stored in 16,
  // while 4 pixels take 12 and need no padding.
  const std::size_t row_size = (width * 3 + 3) / 4 * 4;
  const std::uint64_t image_size = static_cast<std::uint64_t>(row_size) * height;
  const std::uint64_t file_size = kFileHeaderSize + kInfoHeaderSize + image_size;
  // The header holds the sizes in 32-bit fields, so a larger file could not be described.
  if (file_size > UINT32_MAX) Raise(err::kOverflow, "Overflow: the picture is too large to save");

  // Starting from zeros means that row padding and header fields not set below need no writing.
  std::string out(static_cast<std::size_t>(file_size), '\0');
  out[0] = 'B';
  out[1] = 'M';
  PutLittleEndian(out, 2, static_cast<std::uint32_t>(file_size), 4);
  PutLittleEndian(out, 10, kFileHeaderSize + kInfoHeaderSize, 4);  // offset of the pixels
  PutLittleEndian(out, 14, kInfoHeaderSize, 4);
  PutLittleEndian(out, 18, static_cast<std::uint32_t>(width), 4);
  PutLittleEndian(out, 22, static_cast<std::uint32_t>(height), 4);  // positive: bottom-up
  PutLittleEndian(out, 26, 1, 2);                                   // planes
  PutLittleEndian(out, 28, 24, 2);                                  // bits per pixel
  PutLittleEndian(out, 30, 0, 4);                                   // no compression
  PutLittleEndian(out, 34, static_cast<std::uint32_t>(image_size), 4);
  PutLittleEndian(out, 38, 3780, 4);  // 96 pixels per inch, horizontally
  PutLittleEndian(out, 42, 3780, 4);  // and vertically
  // Colours used and important colours stay 0.

  const std::vector<std::uint8_t>& rgb = pic.Pixels();
  std::size_t offset = kFileHeaderSize + kInfoHeaderSize;
  // The test comes before the decrement, so the unsigned counter runs from height - 1 down to 0
  // and stops without wrapping; a height of 0 writes no rows.
  for (std::size_t row = height; row-- > 0;) {
    const std::uint8_t* src = rgb.data() + row * width * 3;
    for (std::size_t x = 0; x < width; ++x, src += 3) {
      // BMP stores blue, green, red, the reverse of the Picture's order.
      out[offset + 3 * x] = static_cast<char>(src[2]);
      out[offset + 3 * x + 1] = static_cast<char>(src[1]);
      out[offset + 3 * x + 2] = static_cast<char>(src[0]);
    }
    offset += row_size;
  }
  return out;
}

void SavePictureFile(const std::string& path, const Picture& pic, FileWriteStep& write) {
  WriteFileAtomic(path, EncodeBmp24(pic), write);
}

std::string EncodePng24(const Picture& pic) {
  std::string out;
  // A refused size and a failed encoding both come back as false and end in this same error.
  if (!WritePngToString(pic.Width(), pic.Height(), pic.Pixels().data(), out)) {
    Raise(err::kOverflow, "Overflow: the picture is too large to save as PNG");
  }
  return out;
}

void SavePngFile(const std::string& path, const Picture& pic, FileWriteStep& write) {
  WriteFileAtomic(path, EncodePng24(pic), write);
}

}  // namespace quillmate
