/*
 * Decides whether a field holds a value worth storing and turns that value into the bytes of its
 * database record. AppendFieldData picks the encoding by the field's type code and adds the bytes
 * to the caller's buffer; EncodeFieldData runs it on a fresh one. Numbers pass through the
 * range-checked helpers above them. Encoding a Date or Alarm field may also change the field,
 * because text that reads as a date is replaced by that date.
 */
#include "pdb/field_data.h"

#include <cmath>
#include <limits>
#include <span>
#include <string>

#include "bitmap/bitmap_worker.h"
#include "pdb/pdb_layout.h"
#include "util/byte_order.h"
#include "util/error.h"
#include "util/platform/ansi.h"
#include "util/platform/regional.h"

namespace quillmate::pdb {

namespace {

bool IsBlankText(const Variant& value) {
  if (!value.IsText()) return false;
  const std::string text = value.ToText();
  return text.find_first_not_of(" \t") == std::string::npos;
}

// Fills from the last byte back, so 0x0102 at width 2 becomes 01 02. Bits above the width are
// dropped, so the caller must pass a value that fits.
std::vector<std::uint8_t> BigEndian(std::uint32_t value, std::size_t width) {
  std::vector<std::uint8_t> bytes(width);
  for (std::size_t i = 0; i < width; ++i) {
    bytes[width - 1 - i] = static_cast<std::uint8_t>(value >> (8 * i));
  }
  return bytes;
}

// The 16-bit number of a Boolean or DIcon value. Text "True" or "False" (the only text
// besides numbers that the keep rule accepts) gives -1 or 0, as the truth value would.
std::int16_t Int16Of(const Variant& value) {
  if (value.IsText()) {
    const std::string upper = UpperCase(value.ToText());
    const auto first = upper.find_first_not_of(' ');
    const auto last = upper.find_last_not_of(' ');
    // Text of spaces alone has no first character to cut from, so it is treated as empty here.
    const std::string trimmed =
        first == std::string::npos ? std::string() : upper.substr(first, last - first + 1);
    if (trimmed == "TRUE") return -1;
    if (trimmed == "FALSE") return 0;
  }
  return value.ToInt16();
}

std::vector<std::uint8_t> Int32Data(double value) {
  // The range is tested before the cast because converting a double outside the int32 range is
  // undefined. The cast drops any fraction, and -1 is stored as FF FF FF FF.
  if (value < std::numeric_limits<std::int32_t>::min() ||
      value > std::numeric_limits<std::int32_t>::max()) {
    Raise(err::kOverflow);
  }
  return BigEndian(static_cast<std::uint32_t>(static_cast<std::int32_t>(value)), kInt32DataSize);
}

// Date and Alarm fields keep the date their text reads as, so a saved database holds dates.
DateTime DateOf(qmField& field) {
  DateTime date = 0;
  if (field.Value.IsText() && field.Value.TryDate(date)) field.Value = Variant::Date(date);
  return field.Value.ToDate();
}

}  // namespace

bool FieldHoldsValue(const qmField& field) {
  const Variant& value = field.Value;
  switch (field.Code) {
    case kAlphaNumeric:
      return !value.ToText().empty();
    case kBoolean:
    case kDIcon:
      // Blank text is settled before ToBool sees it. A value that converts to False counts as no
      // value too.
      if (value.IsEmpty() || IsBlankText(value)) return false;
      return value.ToBool();
    case kDate:
    case kTime:
    case kAlarm:
      return value.IsDate();
    case kDINK:
      return value.HoldsPicture();
    default:
      return false;
  }
}

bool IsStorableCode(std::int32_t code) {
  return code >= kAlphaNumeric && code <= kAlarm;
}

std::vector<std::uint8_t> EncodeFieldData(qmField& field) {
  std::vector<std::uint8_t> bytes;
  AppendFieldData(field, bytes);
  return bytes;
}

void AppendFieldData(qmField& field, std::vector<std::uint8_t>& out) {
  const auto append = [&out](const std::vector<std::uint8_t>& bytes) {
    out.insert(out.end(), bytes.begin(), bytes.end());
  };
  switch (field.Code) {
    case kAlphaNumeric: {
      // Sized in bytes of the code page, so multi-byte text is stored whole.
      const std::string ansi = ToAnsi(field.StoredText());
      // Checked before the insert, so an overflow leaves the buffer as it was.
      if (ansi.size() > static_cast<std::size_t>(kMaxCount)) Raise(err::kOverflow);
      out.insert(out.end(), ansi.begin(), ansi.end());
      return;
    }
    case kBoolean:
    case kDIcon:
      append(BigEndian(static_cast<std::uint16_t>(Int16Of(field.Value)), kInt16DataSize));
      return;
    case kDate:
      // Truncating first drops the time of day, so two times on one day give the same day number.
      append(Int32Data(std::trunc(DateOf(field)) - kDay1904));
      return;
    case kTime: {
      const DateTime time = field.Value.ToDate();
      // Minutes since midnight: 13:45 gives 13 * 60 + 45 = 825, and seconds are lost.
      append(Int32Data(HourOf(time) * 60 + MinuteOf(time)));
      return;
    }
    case kDINK: {
      frmBitmap& worker = BitmapWorker();
      const std::int32_t size = worker.gpGetSize(field.Value, field.Depth);
      if (size < 0 || size > kMaxCount) Raise(err::kOverflow);
      std::vector<std::uint8_t> buffer;
      std::vector<std::uint8_t> bytes = worker.gpGetBytes(buffer, field.Value, field.Depth);
      // The data gets exactly the size checked above; surplus bytes are cut and a shortfall is
      // filled with zeros.
      bytes.resize(static_cast<std::size_t>(size));
      append(bytes);
      return;
    }
    case kAlarm: {
      const double seconds = SecondsBetween(kDay1904, DateOf(field));
      std::vector<std::uint8_t> bytes(kInt32DataSize);
      UInt32ToBytes(seconds, std::span<std::uint8_t, 4>(bytes.data(), 4));
      append(bytes);
      return;
    }
    default:
      Raise(err::kInvalidCall);
  }
}

}  // namespace quillmate::pdb
