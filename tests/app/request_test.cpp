/*
 * Checks how command-line input becomes a Request, a mode and a file, and how many usage boxes are
 * shown on the way. One table feeds a single argument text through the Windows rules, the other
 * feeds split arguments through the POSIX rules. A ScriptedFrontEnd collects the boxes in its
 * messages, and a new one is made for each case so that the count starts at zero. The last tests
 * pin the box's exact wording and the condition for a complete request.
 */
#include "app/request.h"

#include <gtest/gtest.h>

#include "app/command_line.h"
#include "support/scripted_front_end.h"
#include "util/platform/user_interface.h"

namespace quillmate {
namespace {

// Turns a mode into text so that a failed comparison prints a word. kNone leaves the switch and
// shares the final return.
const char* ModeName(RequestMode mode) {
  switch (mode) {
    case RequestMode::kImport:
      return "import";
    case RequestMode::kExport:
      return "export";
    case RequestMode::kNone:
      break;
  }
  return "none";
}

struct RequestCase {
  std::string input;  // argument text (Windows) or one label for args (POSIX)
  RequestMode mode;
  std::string file;
  int usage_boxes;
};

TEST(ReadRequest, ArgumentTextsByTheWindowsRules) {
  using M = RequestMode;
  // Outside quotes a hyphen or slash starts a switch even within a word: "C:\\a-b.pdb" leaves the
  // file "C:\\a" and one box for "-b.pdb", and "C:/dir/f.pdb" leaves "C:" and two boxes. Text
  // stuck to a known switch is dropped, as in "-ifile.pdb", unless it is quoted. A single quote
  // starts a remark that runs to the end.
  const RequestCase cases[] = {
      {"-i file.pdb", M::kImport, "file.pdb", 0},
      {"/I \"C:\\My Files\\a-b.pdb\"", M::kImport, "C:\\My Files\\a-b.pdb", 0},
      {"-i C:\\a-b.pdb", M::kImport, "C:\\a", 1},
      {"-e\"x y.xdf\"", M::kExport, "x y.xdf", 0},
      {"file.pdb-i", M::kImport, "file.pdb", 0},
      {"-ifile.pdb", M::kImport, "", 0},
      {"-i \"a.pdb", M::kImport, "a.pdb", 0},
      {"-i a.pdb b.pdb", M::kImport, "b.pdb", 0},
      {"-i a.pdb 'rest", M::kImport, "a.pdb", 0},
      {"-i a.pdb \"\"", M::kImport, "", 0},
      {"--x", M::kNone, "", 2},
      {"C:/dir/f.pdb -i", M::kImport, "C:", 2},
      // More of the same rules.
      {"-I x", M::kImport, "x", 0},
      {"-E x", M::kExport, "x", 0},
      {"-i x -e", M::kExport, "x", 0},  // a later mode switch wins
      {"-e x /i", M::kImport, "x", 0},
      {"/? -i x", M::kImport, "x", 1},
      {"/ i x", M::kNone, "x", 1},  // a slash and a blank is one unknown switch
      {"-", M::kNone, "", 1},
      {"x.pdb", M::kNone, "x.pdb", 0},
      {"   ", M::kNone, "", 0},
      {"-x -y -z", M::kNone, "", 3},
  };
  for (const RequestCase& c : cases) {
    SCOPED_TRACE("text: [" + c.input + "]");
    ScriptedFrontEnd ui;
    const Request request = ReadRequestFromArgumentText(c.input, ui);
    EXPECT_STREQ(ModeName(request.mode), ModeName(c.mode));
    EXPECT_EQ(request.file, c.file);
    EXPECT_EQ(static_cast<int>(ui.messages.size()), c.usage_boxes);
  }
}

TEST(ReadRequest, ArgsByThePosixRules) {
  using M = RequestMode;
  struct Case {
    std::vector<std::string> args;
    RequestMode mode;
    std::string file;
    int usage_boxes;
  };
  // Arguments are not split again, so "--x" is one unknown switch here and two under the Windows
  // rules. "/i" counts as a file name, which "f.pdb" then replaces, and no mode is set.
  const Case cases[] = {
      {{"-i", "/home/me/My Files/a-b.pdb"}, M::kImport, "/home/me/My Files/a-b.pdb", 0},
      {{"-e", "/x/y.xdf"}, M::kExport, "/x/y.xdf", 0},
      {{"/x/y.pdb", "-I"}, M::kImport, "/x/y.pdb", 0},  // '/' starts a path, not a switch
      {{"-ifile.pdb"}, M::kImport, "", 0},
      {{"-i", "a.pdb", "b.pdb"}, M::kImport, "b.pdb", 0},
      {{"-i", "a.pdb", ""}, M::kImport, "", 0},  // an empty argument replaces the file
      {{"-x", "-i", "f.pdb"}, M::kImport, "f.pdb", 1},
      {{"--x"}, M::kNone, "", 1},  // the shell split nothing more
      {{"-"}, M::kNone, "", 1},
      {{"-i", "it's.pdb"}, M::kImport, "it's.pdb", 0},  // no remark character here
      {{"-i", " a.pdb "}, M::kImport, " a.pdb ", 0},    // arguments are taken as given
      {{"/i", "f.pdb"}, M::kNone, "f.pdb", 0},
  };
  for (const Case& c : cases) {
    ScriptedFrontEnd ui;
    const Request request = ReadRequestFromArgs(c.args, ui);
    SCOPED_TRACE(c.args.empty() ? std::string() : c.args.front());
    EXPECT_STREQ(ModeName(request.mode), ModeName(c.mode));
    EXPECT_EQ(request.file, c.file);
    EXPECT_EQ(static_cast<int>(ui.messages.size()), c.usage_boxes);
  }
}

TEST(ReadRequest, UsageBoxIsExact) {
  ScriptedFrontEnd ui;
  ReadRequestFromArgumentText("-q", ui);
  // This has to stop the test when no box was shown, because the next line takes the first one.
  ASSERT_EQ(ui.messages.size(), 1u);
  const auto& box = ui.messages[0];
  EXPECT_EQ(box.title, "Command Line Parameters");
  EXPECT_EQ(box.icon, MsgIcon::kInformation);
  EXPECT_EQ(box.buttons, MsgButtons::kOk);
  EXPECT_EQ(box.text,
            "DUVODUVO -i  filename.xdf\t=PDB to Text using XDF file\r"
            "DUVODUVO -i  filename.pdb\t=PDB to Text using NO XDF file\r"
            "DUVODUVO -e filename.xdf\t=Text to PDB using XDF file\r"
            "\r"
            "NOTE: If filename has spaces, use double-quotes around it.\r"
            "DUVODuvo -e \"C:\\Palm\\Backup\\My App Data.xdf\"");
}

TEST(ReadRequest, CompleteOnlyWithModeAndFile) {
  // The parentheses around each Request keep the comma inside its braces from splitting the
  // macro's argument.
  EXPECT_TRUE((Request{RequestMode::kImport, "a"}).IsComplete());
  EXPECT_TRUE((Request{RequestMode::kExport, "a"}).IsComplete());
  EXPECT_FALSE((Request{RequestMode::kNone, "a"}).IsComplete());
  EXPECT_FALSE((Request{RequestMode::kImport, ""}).IsComplete());
}

}  // namespace
}  // namespace quillmate
