/*
 * Checks the file services against real files in a temporary folder: reading whole files,
 * replacing a file atomically, change times, creating folders and finding the program's own
 * folder. An atomic write collects its bytes in a temporary file beside the target, and the commit
 * puts that file in the target's place. Most write tests therefore look at two things afterwards,
 * the bytes of the target and the list of names in the folder, where a forgotten temporary would
 * show. Faults are made by a write step that fails after a given number of bytes and is handed to
 * the writer in place of the system's.
 */
#include "util/platform/files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include "support/failing_file_write.h"
#include "support/temp_folder.h"
#include "util/error.h"

namespace quillmate {
namespace {

namespace fs = std::filesystem;
using testing::FailingFileWrite;
using testing::TempFolder;

// Puts files in place without the writer under test. Binary mode keeps Windows from changing line
// ends, and the stream closes on return, so the bytes can be read back at once.
void WritePlain(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

// Returns 0 when nothing was thrown, so a call that wrongly succeeds does not match the expected
// error number. Exceptions of other types pass through and fail the test.
int ErrorNumberOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const QmError& e) {
    return e.Number();
  }
  return 0;
}

// The order of a directory iterator is unspecified, so the names are sorted before they are
// compared. Temporary files are listed like all others, which lets an exact comparison prove that
// none is left.
std::vector<std::string> FolderEntries(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

TEST(ReadWholeFile, ReadsEveryByteIncludingZeros) {
  TempFolder folder;
  std::string bytes;
  // Since 7 is odd, the low byte of i * 7 runs through all 256 values before it repeats, with a
  // zero at 0, 256, 512 and so on. A reader that stopped at a zero would return nothing.
  for (int i = 0; i < 70000; ++i) bytes.push_back(static_cast<char>(i * 7));
  WritePlain(folder.File("data.bin"), bytes);
  EXPECT_EQ(ReadWholeFile(folder.File("data.bin")), bytes);
  WritePlain(folder.File("empty"), "");
  EXPECT_EQ(ReadWholeFile(folder.File("empty")), "");
}

TEST(ReadWholeFile, FailuresCarryTheirNumbersAndThePath) {
  TempFolder folder;
  fs::create_directory(folder.File("sub"));
  WritePlain(folder.File("big"), std::string(1000, 'x'));

  EXPECT_EQ(ErrorNumberOf([&] { ReadWholeFile(folder.File("missing")); }), err::kFileNotFound);
  // A missing folder on the way counts as a missing file when reading; the writer reports the same
  // situation as an access error.
  EXPECT_EQ(ErrorNumberOf([&] { ReadWholeFile(folder.File("missing/deeper")); }),
            err::kFileNotFound);
  EXPECT_EQ(ErrorNumberOf([&] { ReadWholeFile(folder.File("sub")); }), err::kPathFileAccess);
  // The second argument is the largest size allowed, and the limit itself is still allowed: 1000
  // bytes fail at 999 and are read at 1000.
  EXPECT_EQ(ErrorNumberOf([&] { ReadWholeFile(folder.File("big"), 999); }), err::kPathFileAccess);
  EXPECT_EQ(ReadWholeFile(folder.File("big"), 1000).size(), 1000u);

  try {
    ReadWholeFile(folder.File("missing"));
    // Without this line a call that throws nothing would skip the catch block and the test would
    // pass.
    FAIL() << "no error";
  } catch (const QmError& e) {
    EXPECT_NE(e.Description().find(folder.File("missing")), std::string::npos) << e.Description();
  }
}

TEST(WriteFileAtomic, CreatesAndReplaces) {
  TempFolder folder;
  const std::string target = folder.File("out.pdb");
  // The length is given because the text holds a zero byte: five letters, the zero and the x make
  // 7. Without it the string would end after "first".
  WriteFileAtomic(target, std::string("first\0x", 7), SystemFileWrite());
  EXPECT_EQ(ReadWholeFile(target), std::string("first\0x", 7));
  WriteFileAtomic(target, "second, longer content", SystemFileWrite());
  EXPECT_EQ(ReadWholeFile(target), "second, longer content");
  // Empty content is a valid write and must leave an empty file, not the previous bytes.
  WriteFileAtomic(target, "", SystemFileWrite());
  EXPECT_EQ(ReadWholeFile(target), "");
  EXPECT_EQ(FolderEntries(folder.Path()), std::vector<std::string>{"out.pdb"});
}

TEST(WriteFileAtomic, AFailedWriteLeavesTheOldFileAndNoTemporary) {
  TempFolder folder;
  const std::string target = folder.File("keep.pdb");
  WritePlain(target, "the old content");

  // The new content has 24 bytes, so each of these points falls inside it: before the first byte,
  // after one and after five.
  for (std::uint64_t after : {0, 1, 5}) {
    FailingFileWrite failing(after);
    EXPECT_EQ(ErrorNumberOf([&] { WriteFileAtomic(target, "new content that is long", failing); }),
              err::kPathFileAccess)
        << "fault after " << after;
    EXPECT_EQ(ReadWholeFile(target), "the old content");
    EXPECT_EQ(FolderEntries(folder.Path()), std::vector<std::string>{"keep.pdb"});
  }

  // A write shorter than the fault point completes; the system's write step writes all.
  FailingFileWrite late(100);
  WriteFileAtomic(target, "short", late);
  EXPECT_EQ(ReadWholeFile(target), "short");
  WriteFileAtomic(target, std::string(500, 'z'), SystemFileWrite());
  EXPECT_EQ(ReadWholeFile(target), std::string(500, 'z'));
}

TEST(WriteFileAtomic, AFailedWriteOfANewFileLeavesNothing) {
  TempFolder folder;
  // Three of the ten bytes pass before the fault. There was no target before, so the folder must
  // end up empty.
  FailingFileWrite failing(3);
  try {
    WriteFileAtomic(folder.File("new.pdb"), "0123456789", failing);
    FAIL() << "no error";
  } catch (const QmError& e) {
    EXPECT_EQ(e.Number(), err::kPathFileAccess);
    EXPECT_NE(e.Description().find(folder.File("new.pdb")), std::string::npos) << e.Description();
  }
  EXPECT_TRUE(FolderEntries(folder.Path()).empty());
}

// The step belongs to the writer it was given to: a failing one fails only that writer,
// while another writer open beside it at the same time writes through the system's.
TEST(AtomicFileWriter, EachWriterWritesThroughTheStepItWasGiven) {
  TempFolder folder;
  const std::string failing_target = folder.File("fails.txt");
  const std::string whole_target = folder.File("whole.txt");
  WritePlain(failing_target, "old");
  // "abc" uses three of the four bytes, so the first piece passes and "def" runs into the fault.
  FailingFileWrite failing(4);
  AtomicFileWriter fails(failing_target, failing);
  AtomicFileWriter whole(whole_target, SystemFileWrite());
  fails.Write("abc");
  whole.Write("abcdef");
  EXPECT_EQ(ErrorNumberOf([&] { fails.Write("def"); }), err::kPathFileAccess);
  whole.Write("ghi");
  whole.Commit();
  EXPECT_EQ(ReadWholeFile(whole_target), "abcdefghi");
  EXPECT_EQ(ReadWholeFile(failing_target), "old");
  // Both writers are still alive here, so the failed one must have removed its temporary at the
  // failure and not in its destructor.
  EXPECT_EQ(FolderEntries(folder.Path()), (std::vector<std::string>{"fails.txt", "whole.txt"}));
}

TEST(WriteFileAtomic, RefusesMissingFoldersAndFolderTargets) {
  TempFolder folder;
  fs::create_directory(folder.File("sub"));
  EXPECT_EQ(ErrorNumberOf(
                [&] { WriteFileAtomic(folder.File("nowhere/out.pdb"), "x", SystemFileWrite()); }),
            err::kPathFileAccess);
  EXPECT_EQ(ErrorNumberOf([&] { WriteFileAtomic(folder.File("sub"), "x", SystemFileWrite()); }),
            err::kPathFileAccess);
  // The refused write must leave the folder standing and must not put a temporary beside it.
  EXPECT_TRUE(fs::is_directory(folder.File("sub")));
  EXPECT_EQ(FolderEntries(folder.Path()), std::vector<std::string>{"sub"});
}

TEST(WriteFileAtomic, WorksWithARelativeNameInTheCurrentFolder) {
  TempFolder folder;
  const auto previous = fs::current_path();
  // The current folder belongs to the whole process, so it is put back after the write. Windows
  // also could not delete the temporary folder while it is the current one.
  fs::current_path(folder.Path());
  WriteFileAtomic("plain.txt", "abc", SystemFileWrite());
  fs::current_path(previous);
  EXPECT_EQ(ReadWholeFile(folder.File("plain.txt")), "abc");
}

TEST(AtomicFileWriter, JoinsThePiecesAndReplacesTheTargetOnlyOnCommit) {
  TempFolder folder;
  const std::string target = folder.File("out.txt");
  WritePlain(target, "old");
  std::string big;
  // 251 is a prime, so the pattern does not line up with blocks of a power of two, and a block
  // written twice or in the wrong place changes the bytes.
  for (int i = 0; i < 100000; ++i) big.push_back(static_cast<char>(i % 251));

  AtomicFileWriter writer(target, SystemFileWrite());
  writer.Write("first,");
  // An empty piece adds nothing and must not end or upset the writer.
  writer.Write("");
  writer.Write(std::string("\0second,", 8));
  writer.Write(big);
  // Until the commit the target is the old file and the new bytes wait beside it.
  EXPECT_EQ(ReadWholeFile(target), "old");
  // The two entries are the old target and the one temporary.
  EXPECT_EQ(FolderEntries(folder.Path()).size(), 2u);
  writer.Commit();

  // The first piece has 6 bytes and the second 8, its leading zero included, hence the 14.
  EXPECT_EQ(ReadWholeFile(target), std::string("first,\0second,", 14) + big);
  EXPECT_EQ(FolderEntries(folder.Path()), std::vector<std::string>{"out.txt"});
}

TEST(AtomicFileWriter, AWriterLeftUncommittedLeavesTheTargetAsItWas) {
  for (const bool existing : {true, false}) {
    SCOPED_TRACE(existing ? "existing target" : "new target");
    TempFolder folder;
    const std::string target = folder.File("keep.pdb");
    if (existing) WritePlain(target, "the old content");
    {
      // The inner block ends the writer's life without a commit, so its destructor has to remove
      // the temporary before the folder is looked at.
      AtomicFileWriter writer(target, SystemFileWrite());
      writer.Write("a new beginning");
      writer.Write(std::string(70000, 'x'));
    }
    if (existing) {
      EXPECT_EQ(ReadWholeFile(target), "the old content");
      EXPECT_EQ(FolderEntries(folder.Path()), std::vector<std::string>{"keep.pdb"});
    } else {
      EXPECT_TRUE(FolderEntries(folder.Path()).empty());
    }
  }
}

// The fault point counts every byte of the file, whichever piece it falls in.
TEST(AtomicFileWriter, AFaultInALaterPieceFailsThatPieceAndEndsTheWriter) {
  // The fault point in bytes, and the piece, counted from 1, whose write must fail.
  struct Case {
    std::uint64_t after;
    int failing_piece;  // 0: none
  };
  // The pieces end at bytes 4, 10 and 14. A fault point of 4 lets the first piece through whole
  // and fails the second; 9 still falls in the second, 10 fails the third, and from 14 on
  // everything fits.
  const Case cases[] = {{0, 1}, {3, 1}, {4, 2}, {7, 2}, {9, 2}, {10, 3}, {14, 0}, {15, 0}};
  const std::vector<std::string> pieces = {"abcd", "efghij", "klmn"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.after);
    TempFolder folder;
    const std::string target = folder.File("data.txt");
    WritePlain(target, "precious");
    FailingFileWrite failing(c.after);
    AtomicFileWriter writer(target, failing);
    int failed_at = 0;
    // Stops at the first failure, so that failed_at keeps the number of that piece.
    for (std::size_t i = 0; i < pieces.size() && failed_at == 0; ++i) {
      try {
        writer.Write(pieces[i]);
      } catch (const QmError& e) {
        failed_at = static_cast<int>(i) + 1;
        EXPECT_EQ(e.Number(), err::kPathFileAccess);
        EXPECT_NE(e.Description().find(target), std::string::npos) << e.Description();
      }
    }
    EXPECT_EQ(failed_at, c.failing_piece);
    if (failed_at == 0) {
      writer.Commit();
      EXPECT_EQ(ReadWholeFile(target), "abcdefghijklmn");
    } else {
      // The temporary is gone at once; the writer refuses to go on.
      EXPECT_EQ(FolderEntries(folder.Path()), std::vector<std::string>{"data.txt"});
      // A failed writer stays failed: a later piece or a commit must not put a file with a gap in
      // the target's place.
      EXPECT_EQ(ErrorNumberOf([&] { writer.Write("more"); }), err::kPathFileAccess);
      EXPECT_EQ(ErrorNumberOf([&] { writer.Commit(); }), err::kPathFileAccess);
      EXPECT_EQ(ReadWholeFile(target), "precious");
    }
    EXPECT_EQ(FolderEntries(folder.Path()), std::vector<std::string>{"data.txt"});
  }
}

// Writers open at once for one target each make a temporary file of their own; each
// commit puts its own bytes in place.
TEST(AtomicFileWriter, WritersOpenAtOnceForOneTargetEachHaveTheirOwnTemporary) {
  TempFolder folder;
  const std::string target = folder.File("shared.txt");
  constexpr std::size_t kWriters = 20;
  std::vector<std::unique_ptr<AtomicFileWriter>> writers;
  for (std::size_t i = 0; i < kWriters; ++i) {
    // The writers are held by pointer, so a growing vector moves the pointers and leaves each open
    // writer where it is.
    writers.push_back(std::make_unique<AtomicFileWriter>(target, SystemFileWrite()));
    writers.back()->Write("writer " + std::to_string(i));
  }
  // The target does not exist yet, so these are the temporaries alone, one for each writer; a
  // shared name would give fewer.
  EXPECT_EQ(FolderEntries(folder.Path()).size(), kWriters);
  for (std::size_t i = 0; i < kWriters; ++i) {
    // Each commit replaces the file of the one before and must leave the temporaries of the
    // writers still waiting untouched. The last, "writer 19", stays.
    writers[i]->Commit();
    EXPECT_EQ(ReadWholeFile(target), "writer " + std::to_string(i));
  }
  EXPECT_EQ(FolderEntries(folder.Path()), std::vector<std::string>{"shared.txt"});
}

TEST(AtomicFileWriter, ACommittedWriterTakesNoMoreBytes) {
  TempFolder folder;
  const std::string target = folder.File("done.txt");
  AtomicFileWriter writer(target, SystemFileWrite());
  writer.Write("whole");
  writer.Commit();
  // The commit ends the writer, so a late piece or a second commit is an error and the finished
  // file keeps its bytes.
  EXPECT_EQ(ErrorNumberOf([&] { writer.Write("late"); }), err::kPathFileAccess);
  EXPECT_EQ(ErrorNumberOf([&] { writer.Commit(); }), err::kPathFileAccess);
  EXPECT_EQ(ReadWholeFile(target), "whole");
  EXPECT_EQ(FolderEntries(folder.Path()), std::vector<std::string>{"done.txt"});
}

TEST(AtomicFileWriter, RefusesToStartWithoutAFolderToWriteIn) {
  TempFolder folder;
  fs::create_directory(folder.File("sub"));
  // The three targets have a missing parent folder, a folder in the place of the file, and no name
  // at all.
  for (const std::string& target :
       {folder.File("nowhere/out.pdb"), folder.File("sub"), std::string()}) {
    SCOPED_TRACE(target);
    // The constructor itself must throw, so a caller learns of a bad target before it produces any
    // bytes.
    EXPECT_EQ(ErrorNumberOf([&] { AtomicFileWriter writer(target, SystemFileWrite()); }),
              err::kPathFileAccess);
  }
  EXPECT_EQ(FolderEntries(folder.Path()), std::vector<std::string>{"sub"});
}

// The local calendar date and time of a file's change, read back as a day count.
TEST(LastChangeTime, IsTheLocalTimeAsADayCount) {
  TempFolder folder;
  const std::string path = folder.File("dated.txt");
  WritePlain(path, "x");

  struct Case {
    int year, month, day, hour, minute, second;
    // Whole days with the time as a fraction: 2001-01-01 is 36892, and noon adds 0.5. The other
    // rows add 0.75 for 18:00 and 0.25 for 6:00.
    double expected;
  };
  const Case cases[] = {
      {2001, 1, 1, 0, 0, 0, 36892.0},    {2001, 1, 1, 12, 0, 0, 36892.5},
      {2024, 2, 29, 18, 0, 0, 45351.75}, {1970, 1, 2, 6, 0, 0, 25570.25},
      {2100, 3, 1, 0, 0, 0, 73110.0},
  };
  for (const Case& c : cases) {
    std::tm local{};
    // std::tm counts years from 1900 and months from 0, so 2024-02-29 is stored as 124, 1 and 29.
    local.tm_year = c.year - 1900;
    local.tm_mon = c.month - 1;
    local.tm_mday = c.day;
    local.tm_hour = c.hour;
    local.tm_min = c.minute;
    local.tm_sec = c.second;
    // A negative value lets mktime find out whether summer time holds on that date. A fixed 0
    // would move the time by an hour in zones that have summer time then.
    local.tm_isdst = -1;
    const std::time_t when = std::mktime(&local);
    // The file clock may count from another epoch than the system clock, so the time is converted
    // before it is set.
    fs::last_write_time(
        path, fs::file_time_type::clock::from_sys(std::chrono::system_clock::from_time_t(when)));
    EXPECT_NEAR(LastChangeTime(path), c.expected, 1e-9) << c.year << "-" << c.month << "-" << c.day;
  }
  EXPECT_EQ(ErrorNumberOf([&] { LastChangeTime(folder.File("missing")); }), err::kFileNotFound);
}

TEST(CreateFolder, CreatesOneLevelOnly) {
  TempFolder folder;
  CreateFolder(folder.File("new"));
  EXPECT_TRUE(FolderExists(folder.File("new")));
  EXPECT_EQ(ErrorNumberOf([&] { CreateFolder(folder.File("new")); }), err::kPathFileAccess);
  // The parent "a" is missing, and the refused call must not leave it behind either.
  EXPECT_EQ(ErrorNumberOf([&] { CreateFolder(folder.File("a/b")); }), err::kPathFileAccess);
  EXPECT_FALSE(fs::exists(folder.File("a")));
}

TEST(ProgramFolder, IsTheFolderOfTheRunningExecutable) {
  const std::string folder = ProgramFolder();
  // Stops the test on an empty result, because back() on an empty string is undefined.
  ASSERT_FALSE(folder.empty());
#ifdef _WIN32
  EXPECT_NE(folder.back(), '\\');
  // The test looks for its own executable by name, so renaming the test program means changing the
  // name here and in the other branch.
  EXPECT_TRUE(OrdinaryFileExists(folder + "\\quillmate_util_tests.exe")) << folder;
#else
  EXPECT_NE(folder.back(), '/');
  EXPECT_TRUE(OrdinaryFileExists(folder + "/quillmate_util_tests")) << folder;
#endif
}

}  // namespace
}  // namespace quillmate
