/*
 * Turns command line items into a Request and words the messages for a bad or incomplete one. The
 * readers differ only in how they split the text and recognise a switch; each passes its items in
 * order to ApplyItem, which updates the request. A reader does not reject an incomplete request:
 * callers test IsComplete and use IncompleteRequestText.
 */
#include "app/request.h"

#include <string_view>

#include "app/command_line.h"
#include "util/ascii_text.h"
#include "util/platform/user_interface.h"

namespace quillmate {
namespace {

// Applies one item to the request; `is_switch` says whether the item is a switch.
void ApplyItem(Request& request, const std::string& item, bool is_switch, UserInterface& ui) {
  if (!is_switch) {
    request.file = item;  // a later file argument replaces an earlier one
    return;
  }
  // Only the character after the switch mark counts, in either case, so "-Import" means the same
  // as "-i". A lone "-" has no letter and shows the usage box. Of several mode switches the last
  // one wins.
  const char letter = item.size() > 1 ? AsciiLower(item[1]) : 0;
  if (letter == 'i') {
    request.mode = RequestMode::kImport;
  } else if (letter == 'e') {
    request.mode = RequestMode::kExport;
  } else {
    // Reading goes on after the box, so a request can still be complete despite an unknown switch.
    ShowUsage(ui);
  }
}

}  // namespace

std::string IncompleteRequestText(const Request& request) {
  switch (request.mode) {
    case RequestMode::kImport:
      return "-i needs a file: a Palm database (.pdb) or a definition file (.xdf)";
    case RequestMode::kExport:
      return "-e needs a definition file (.xdf)";
    case RequestMode::kNone:
      break;
  }
  // Without a mode the text depends on the file: a name that was given is repeated, so the user
  // sees that only the switch is lacking.
  if (request.file.empty()) return "nothing to convert: give -i or -e and a file";
  return "no -i or -e for '" + request.file + "': -i imports a database, -e exports";
}

std::string UsageText() {
  return "DUVODUVO -i  filename.xdf\t=PDB to Text using XDF file\r"
         "DUVODUVO -i  filename.pdb\t=PDB to Text using NO XDF file\r"
         "DUVODUVO -e filename.xdf\t=Text to PDB using XDF file\r"
         "\r"
         "NOTE: If filename has spaces, use double-quotes around it.\r"
         "DUVODuvo -e \"C:\\Palm\\Backup\\My App Data.xdf\"";
}

void ShowUsage(UserInterface& ui) {
  ui.MessageBox(UsageText(), MsgIcon::kInformation, MsgButtons::kOk, kUsageTitle);
}

Request ReadRequest(const clsCommandLine& command_line, UserInterface& ui) {
  Request request;
  // Items of clsCommandLine are counted from 1, so the loop includes Count() itself.
  for (int index = 1; index <= command_line.Count(); ++index) {
    ApplyItem(request, command_line.Item(index), command_line.IsSwitch(index), ui);
  }
  return request;
}

Request ReadRequestFromArgumentText(const std::string& argument_text, UserInterface& ui) {
  const clsCommandLine command_line(argument_text);
  return ReadRequest(command_line, ui);
}

Request ReadRequestFromArgs(const std::vector<std::string>& args, UserInterface& ui) {
  Request request;
  for (const std::string& item : args) {
    // An empty argument is not a switch; it counts as a file name and replaces an earlier one with
    // nothing.
    ApplyItem(request, item, !item.empty() && item[0] == '-', ui);
  }
  return request;
}

}  // namespace quillmate
