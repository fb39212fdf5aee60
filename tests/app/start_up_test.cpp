#include "app/start_up.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "support/scripted_front_end.h"
#include "util/platform/user_interface.h"

namespace quillmate {
namespace {

// The command line road's exit status for POSIX args, with the boxes it showed.
struct Outcome {
  int status;
  std::size_t boxes;
  std::string stderr_text;
};

Outcome RunMain(const std::vector<std::string>& args) {
  ScriptedFrontEnd ui;
  ::testing::internal::CaptureStderr();
  const int status = Main(
      args, [] { return 42; }, ui);
  return {status, ui.messages.size(), ::testing::internal::GetCapturedStderr()};
}

TEST(Main, NoArgumentsTakeTheWindowRoad) {
  int calls = 0;
  EXPECT_EQ(Main({}, [&] { return ++calls, 7; }), 7);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(MainFromArgumentText("", [&] { return ++calls, 8; }), 8);
  EXPECT_EQ(calls, 2);
}

TEST(Main, NoArgumentsAndNoWindowIsAFailureWithAMessage) {
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(Main({}, nullptr), kExitFailure);
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("no window"), std::string::npos);
}

TEST(Main, IncompleteRequestsEndWithStatusTwoSayingWhatIsMissing) {
  const std::string needs_file =
      "duvoduvo: -i needs a file: a Palm database (.pdb) or a definition file (.xdf)\n";
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"-i"}, needs_file},
      {{"-e"}, "duvoduvo: -e needs a definition file (.xdf)\n"},
      {{"file.pdb"}, "duvoduvo: no -i or -e for 'file.pdb': -i imports a database, -e exports\n"},
      {{"-ifile.pdb"}, needs_file},
      {{"-i", ""}, needs_file},
      {{" "}, "duvoduvo: no -i or -e for ' ': -i imports a database, -e exports\n"},
  };
  for (const auto& [args, message] : cases) {
    const Outcome outcome = RunMain(args);
    EXPECT_EQ(outcome.status, kExitIncomplete) << args.front();
    EXPECT_EQ(outcome.boxes, 0u) << args.front();
    EXPECT_EQ(outcome.stderr_text, message) << args.front();
  }
}

TEST(Main, UnknownSwitchesShowTheUsageAndStillReadTheRest) {
  const Outcome usage_only = RunMain({"-x"});
  EXPECT_EQ(usage_only.status, kExitIncomplete);
  EXPECT_EQ(usage_only.boxes, 1u);

  // A valid switch and a file beside an unknown switch still make a complete request.
  // The usage box, then the import's error box: there is no file.pdb to read.
  const Outcome complete = RunMain({"-x", "-i", "file.pdb"});
  EXPECT_EQ(complete.boxes, 2u);
  EXPECT_NE(complete.status, kExitIncomplete);
}

TEST(Main, ACompleteRequestReachesTheRunAndReportsItsStatus) {
  // There is no such database: the run fails with one error box and status 1.
  const Outcome outcome = RunMain({"-i", "no-such-folder/file.pdb"});
  EXPECT_EQ(outcome.status, kExitFailure);
  EXPECT_EQ(outcome.boxes, 1u);
}

TEST(MainFromArgumentText, ReadsTheWindowsRules) {
  ScriptedFrontEnd ui;
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(MainFromArgumentText("   ", nullptr, ui), kExitIncomplete);  // blanks: no window
  EXPECT_EQ(MainFromArgumentText("/i", nullptr, ui), kExitIncomplete);
  EXPECT_EQ(MainFromArgumentText("-i \"\"", nullptr, ui), kExitIncomplete);
  EXPECT_EQ(MainFromArgumentText("/?", nullptr, ui), kExitIncomplete);
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(ui.messages.size(), 1u);
}

}  // namespace
}  // namespace quillmate
