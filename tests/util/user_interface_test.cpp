/*
 * Checks the console user interface through what it writes to stderr and what it answers, then the
 * scripted front end that other tests can use in its place. The console answers at once and reads
 * no input. The scripted one takes answers from queues filled beforehand, falls back to the
 * console's answers when they run out, and records each call for later inspection.
 */
#include "util/platform/user_interface.h"

#include <gtest/gtest.h>

#include "support/scripted_front_end.h"

namespace quillmate {
namespace {

TEST(ConsoleUserInterface, PrintsTitleAndTextWithLineBreaks) {
  ConsoleUserInterface console;
  ::testing::internal::CaptureStderr();
  // A lone \r and the pair \r\n each become one \n. The text's own final break stays and another
  // follows it, which leaves the blank line in the expected output.
  console.MessageBox("one\rtwo\r\nthree\n", MsgIcon::kInformation, MsgButtons::kOk, "Box");
  console.MessageBox("no title", MsgIcon::kNone, MsgButtons::kOk, "");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "Box: one\ntwo\nthree\n\nDUVODuvoert: no title\n");
}

TEST(ConsoleUserInterface, AnswersTheSafeChoiceWithoutWaiting) {
  ConsoleUserInterface console;
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(console.MessageBox("a", MsgIcon::kNone, MsgButtons::kOk, "t"), MsgResult::kOk);
  // The answer depends on the buttons: No where there is no Cancel, otherwise Cancel, so an
  // unattended run never agrees to a question.
  EXPECT_EQ(console.MessageBox("a", MsgIcon::kQuestion, MsgButtons::kYesNo, "t"), MsgResult::kNo);
  EXPECT_EQ(console.MessageBox("a", MsgIcon::kQuestion, MsgButtons::kYesNoCancel, "t"),
            MsgResult::kCancel);
  EXPECT_EQ(console.Prompt("Name?", "Ask"), "");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "t: a\nt: a\nt: a\nAsk: Name?\n");
}

TEST(ScriptedFrontEnd, RecordsCallsAndAnswersFromItsQueues) {
  ScriptedFrontEnd ui;
  // Must be filled before the calls, since each call takes its answer from the queue at that
  // moment.
  ui.answers = {MsgResult::kYes};
  ui.prompt_answers = {"typed"};

  EXPECT_EQ(ui.MessageBox("first", MsgIcon::kQuestion, MsgButtons::kYesNo, ""), MsgResult::kYes);
  // Once the queue is empty it answers as the console does.
  EXPECT_EQ(ui.MessageBox("second", MsgIcon::kStop, MsgButtons::kYesNoCancel, "T"),
            MsgResult::kCancel);
  EXPECT_EQ(ui.Prompt("p1", "t"), "typed");
  EXPECT_EQ(ui.Prompt("p2", "t"), "");
  ui.SetWaitCursor(true);
  ui.SetWaitCursor(false);
  ui.ProcessPendingEvents();

  ASSERT_EQ(ui.messages.size(), 2u);
  EXPECT_EQ(ui.messages[0].text, "first");
  EXPECT_EQ(ui.messages[0].icon, MsgIcon::kQuestion);
  EXPECT_EQ(ui.messages[0].buttons, MsgButtons::kYesNo);
  // The empty title passed above is recorded as the default title, the same one the console
  // prints.
  EXPECT_EQ(ui.messages[0].title, "DUVODuvoert");
  EXPECT_EQ(ui.messages[1].title, "T");
  EXPECT_EQ(ui.prompts, (std::vector<std::string>{"p1", "p2"}));
  EXPECT_EQ(ui.cursor_changes, (std::vector<bool>{true, false}));
  EXPECT_EQ(ui.pending_event_calls, 1);
}

}  // namespace
}  // namespace quillmate
