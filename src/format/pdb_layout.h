// Byte layout of a Palm database file as this product writes it: a 78-byte header, one
// 8-byte entry per record, then the record bodies (field count, 8-byte descriptors, data).
// Every number is big-endian; offsets count from the start of the file.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace quillmate::pdb {

// Header.
inline constexpr std::size_t kHeaderSize = 78;
inline constexpr std::size_t kNameOffset = 0;
inline constexpr std::size_t kNameWidth = 32;
inline constexpr std::size_t kAttributesOffset = 32;
inline constexpr std::size_t kVersionOffset = 34;
inline constexpr std::size_t kCreationDateOffset = 36;
inline constexpr std::size_t kModificationDateOffset = 40;
inline constexpr std::size_t kBackupDateOffset = 44;
inline constexpr std::size_t kModificationNumberOffset = 48;
inline constexpr std::size_t kAppInfoOffset = 52;
inline constexpr std::size_t kSortInfoOffset = 56;
inline constexpr std::size_t kTypeOffset = 60;
inline constexpr std::size_t kCreatorOffset = 64;
inline constexpr std::size_t kCodeWidth = 4;  // type, creator and field names
inline constexpr std::size_t kUniqueIdSeedOffset = 68;
inline constexpr std::size_t kNextRecordListOffset = 72;
inline constexpr std::size_t kRecordCountOffset = 76;

// The only attribute the writer sets: "back this database up".
inline constexpr std::int16_t kBackupAttribute = 0x0008;

// A new database gets these dates: 1000 and 1001 in little-endian byte order. Stored
// exactly so, for files that match what the handheld product expects.
inline constexpr std::array<std::uint8_t, 4> kNewCreationDateBytes = {0xE8, 0x03, 0x00, 0x00};
inline constexpr std::array<std::uint8_t, 4> kNewModificationDateBytes = {0xE9, 0x03, 0x00, 0x00};

// Record list.
inline constexpr std::size_t kRecordEntrySize = 8;
inline constexpr std::size_t kEntryOffsetField = 0;    // 4 bytes: body offset
inline constexpr std::size_t kEntryUniqueIdField = 4;  // attribute byte 0, then 24-bit ID
inline constexpr std::uint32_t kUniqueIdModulus = 1u << 24;

// Record body.
inline constexpr std::size_t kFieldCountSize = 2;
inline constexpr std::size_t kFieldDescriptorSize = 8;
inline constexpr std::size_t kDescriptorNameOffset = 0;
inline constexpr std::size_t kDescriptorCodeOffset = 4;
inline constexpr std::size_t kDescriptorSizeOffset = 6;
// The largest record the handheld can hold: a record is one Memory Manager chunk, and
// Palm OS allocates chunks of at most memMaxChunkAllocSize = 0xFFFF - 30 = 65505 bytes
// (MemoryMgr.h of the Palm OS 3.0 SDK; the Palm OS Reference's MemPtrNew: "chunks range in
// size from 1 byte to slightly less than 64KB").
inline constexpr std::size_t kMostRecordBytes = 0xFFFF - 30;

// Calendar constants. Field values count days from 1899-12-30; the file counts days and
// seconds from 1904-01-01.
inline constexpr std::int32_t kDay1904 = 1462;   // 1904-01-01
inline constexpr std::int32_t kDay2001 = 36892;  // 2001-01-01
inline constexpr double kSeconds1904To2001 = 3061152000.0;
inline constexpr std::int32_t kSecondsPerDay = 86400;
inline constexpr std::int32_t kMinutesPerDay = 1440;

// Sizes of the fixed-width field data.
inline constexpr std::size_t kInt16DataSize = 2;  // Boolean, DIcon
inline constexpr std::size_t kInt32DataSize = 4;  // Date, Time, Alarm

}  // namespace quillmate::pdb
