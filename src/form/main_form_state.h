// What the main window shows, kept apart from the widgets so that its handlers can be
// driven and checked without a screen. The window copies this onto its controls.
#pragma once

#include <string>

namespace quillmate {

struct ControlState {
  std::string text;
  bool enabled = true;
  bool checked = false;
};

// One entry per control whose text, enabled state or tick the window's code changes.
struct MainFormState {
  ControlState txtInstructions;
  ControlState txtXdfFilename;
  ControlState cmdXdfSelect;
  ControlState Label3;  // "DB Name:"
  ControlState LabDBName;
  ControlState Label4;  // "Creator ID:"
  ControlState LabCreatorID;
  ControlState Label5;  // "Type:"
  ControlState LabType;
  ControlState Label6;  // "Fields:"
  ControlState LabNumFields;
  ControlState CmdViewFields;
  ControlState OptImport;
  ControlState OptExp;
  ControlState chkCSV;
  ControlState chkUtf8;  // with CSV: the spreadsheet form (RFC 4180, UTF-8, a header row)
  ControlState lblSource;
  ControlState txtInputFilename;
  ControlState cmdInputSelect;
  ControlState lblDest;
  ControlState txtDestFilename;
  ControlState cmdDestSelect;
  // The status log; lines end in CR LF. Starts as the single blank the box is designed with.
  std::string TxtStatus = " ";
};

}  // namespace quillmate
