/*
 * Drives two front ends and checks what reaches the other side: the console one through captured
 * standard error, the filtering wrapper through a scripted inner front end that records its calls.
 */
#include "app/front_end.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/scripted_front_end.h"

namespace quillmate {
namespace {

TEST(ConsoleFrontEnd, SaysDamageAndValuesNotCarriedOnStandardErrorAndNothingElse) {
  ConsoleFrontEnd console;
  ::testing::internal::CaptureStderr();
  console.Status("Reading Palm Database: a.pdb");
  console.Progress(1, 2);
  // The last member says whether the record was dropped: true adds "(record left out)" to the
  // printed line, false leaves the description as given. Status and progress calls made above must
  // add nothing to the captured text.
  console.Damage({3, 0, "record 3: its data runs past the end of the file", true});
  console.Damage({4, 2, "record 4, field 2: its picture cannot be decoded", false});
  console.NotCarried("Database name shortened to 31 bytes: 'x'");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "duvoduvo: record 3: its data runs past the end of the file (record left out)\n"
            "duvoduvo: record 4, field 2: its picture cannot be decoded\n"
            "duvoduvo: Database name shortened to 31 bytes: 'x'\n");
}

TEST(WithoutStatusLines, PassesOnEverythingButStatusLines) {
  ScriptedFrontEnd inner;
  WithoutStatusLines quiet(inner);
  quiet.Status("dropped");
  quiet.Progress(5, 9);
  quiet.Damage({1, 1, "damage", false});
  quiet.NotCarried("not carried");
  quiet.SetWaitCursor(true);
  EXPECT_EQ(quiet.MessageBox("box", MsgIcon::kNone, MsgButtons::kYesNo, "t"), MsgResult::kNo);
  EXPECT_TRUE(inner.status_lines.empty());
  // Progress(5, 9) is recorded by its first number alone, so one entry of 5 shows the call was
  // passed on once.
  EXPECT_EQ(inner.progress, std::vector<std::int64_t>{5});
  ASSERT_EQ(inner.damage_told.size(), 1u);
  EXPECT_EQ(inner.damage_told[0].description, "damage");
  EXPECT_EQ(inner.not_carried, std::vector<std::string>{"not carried"});
  EXPECT_EQ(inner.cursor_changes, std::vector<bool>{true});
  ASSERT_EQ(inner.messages.size(), 1u);
  EXPECT_EQ(inner.messages[0].text, "box");
}

}  // namespace
}  // namespace quillmate
