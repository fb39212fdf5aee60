/*
 * Turns window events into changes of the form state, the open definition and the status log, and
 * starts conversions. The source and destination paths live twice: in the text boxes of state_
 * and, once a definition is open, in CurrentXDF_. SyncDestination and StoreFileNamesInDefinition
 * copy boxes to the definition, and ShowFileNames copies the other way, with the import or export
 * choice deciding which path is the source. ConvertNow takes its paths from the definition, so a
 * changed box must be stored there first. After an attempted run the form is reset and the
 * definition dropped.
 */
#include "form/main_form_controller.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <system_error>

#include "app/run_messages.h"
#include "app/settings_check.h"
#include "form/instruction_texts.h"
#include "util/ascii_text.h"
#include "util/error.h"
#include "util/file_names.h"
#include "util/platform/files.h"
#include "util/platform/user_interface.h"

namespace quillmate {
namespace {

// Where the pickers open when nothing is chosen yet. On Windows the program's own folder,
// as users of the system know it; elsewhere programs live in /usr/bin or a build folder, so
// the folder the program was started from (a desktop launcher starts it in the home folder).
std::string PickerStartFolder() {
#ifdef _WIN32
  return ProgramFolder();
#else
  std::error_code error;
  const std::filesystem::path current = std::filesystem::current_path(error);
  // The error_code overload does not throw, so a working folder that was deleted or cannot be read
  // leads to the program's folder instead.
  return error ? ProgramFolder() : current.string();
#endif
}

constexpr const char* kNoTitle = "";

bool IsCsvName(const std::string& path) {
  return EqualsIgnoringAsciiCase(ExtensionOf(path), ".csv");
}

// Marks the window busy for the lifetime of a run.
class BusyScope {
 public:
  explicit BusyScope(bool& busy) : busy_(busy) { busy_ = true; }
  // Clearing the flag in the destructor covers the early returns of ConvertNow and any exception;
  // a flag left set would block input and closing for good.
  ~BusyScope() { busy_ = false; }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;

 private:
  bool& busy_;
};

}  // namespace

QLMTController::QLMTController(PickerService& pickers, Settings settings, UserInterface& ui)
    : pickers_(pickers), settings_(std::move(settings)), ui_(ui) {}

void QLMTController::Inform(const std::string& text) {
  ui_.MessageBox(text, MsgIcon::kInformation, MsgButtons::kOk, kNoTitle);
}

void QLMTController::Load() {
  ResetForm();
  CurrentXDF_.reset();
}

void QLMTController::ClickImport() {
  if (busy_ || !state_.OptImport.enabled) return;
  SelectImport();
}

void QLMTController::ClickExport() {
  // Export is disabled by ResetForm and enabled once a definition has loaded, so this test keeps
  // export from starting without one.
  if (busy_ || !state_.OptExp.enabled) return;
  SelectExport();
}

void QLMTController::ClickCsv() {
  if (busy_ || !state_.chkCSV.enabled) return;
  SetCsvChecked(!state_.chkCSV.checked);
}

void QLMTController::ClickUtf8() {
  if (busy_ || !state_.chkUtf8.enabled) return;
  state_.chkUtf8.checked = !state_.chkUtf8.checked;
}

bool QLMTController::DropFile(const std::string& path) {
  if (busy_) return false;
  const std::string extension = ExtensionOf(path);
  if (EqualsIgnoringAsciiCase(extension, ".xdf")) {
    OpenDefinitionFile(path);
    return true;
  }
  if (!EqualsIgnoringAsciiCase(extension, ".pdb")) return false;
  // Import is selected before the path is stored, because selecting it runs ShowFileNames, which
  // overwrites or clears the source box. SyncDestination also needs the choice made, to derive a
  // text name rather than a .pdb name.
  SelectImport();
  state_.txtInputFilename.text = path;
  SyncDestination(false);
  // SyncDestination stores just the destination in the definition; the dropped database's own path
  // has to be stored as well, since ConvertNow reads it from there.
  if (CurrentXDF_ != nullptr) StoreFileNamesInDefinition();
  return true;
}

void QLMTController::ClickXdfSelect() {
  if (busy_ || !state_.cmdXdfSelect.enabled) return;
  OpenDefinition();
}

void QLMTController::ClickInputSelect() {
  if (busy_ || !state_.cmdInputSelect.enabled) return;
  ChooseSource();
}

void QLMTController::ClickDestSelect() {
  if (busy_ || !state_.cmdDestSelect.enabled) return;
  ChooseDestinationFolder();
}

void QLMTController::ClickConvertNow() {
  if (busy_) return;
  // The scope also spans the questions asked after the run, so a click or close request arriving
  // while a box is open is turned away.
  BusyScope busy(busy_);
  ConvertNow();
}

bool QLMTController::QueryClose() {
  if (busy_) return false;
  qmXDF* xdf = CurrentXDF_.get();
  // A definition without a file name, as ConvertNow makes for an import from a bare database,
  // closes without a question: there is no file to re-save.
  if (xdf == nullptr || xdf->Filename.empty() || !xdf->IsChanged) return true;
  const MsgResult answer =
      ui_.MessageBox("The current Definition file has been edited.  Do you want to re-save?",
                     MsgIcon::kQuestion, MsgButtons::kYesNoCancel, kNoTitle);
  switch (answer) {
    case MsgResult::kYes:
      // A failed save keeps the window open, so the edits are not lost with it.
      if (!TrySaveDefinition()) return false;
      ui_.MessageBox("Definition file has been updated.", MsgIcon::kNone, MsgButtons::kOk,
                     kNoTitle);
      return true;
    case MsgResult::kNo:
      return true;
    // Cancel, or any answer other than Yes and No, keeps the window open.
    default:
      return false;
  }
}

void QLMTController::Unload() {
  CurrentXDF_.reset();
}

// Returns the form to its starting choices with no definition open. The status log is left alone,
// so the lines of a finished run stay readable, and the ticks of the CSV and spreadsheet boxes are
// kept although both boxes become disabled.
void QLMTController::ResetForm() {
  CurrentXDF_.reset();
  ShowDefinition();
  state_.cmdInputSelect.enabled = false;
  state_.cmdDestSelect.enabled = false;
  state_.OptImport.checked = false;
  state_.OptExp.checked = false;
  state_.OptExp.enabled = false;
  state_.txtInputFilename.text.clear();
  state_.lblSource.text = "File to Convert";
  state_.lblDest.text = "Destination for file to Create";
  state_.lblSource.enabled = false;
  state_.lblDest.enabled = false;
  state_.txtInstructions.text = StartInstructions();
  state_.txtXdfFilename.text.clear();
  // Runs last because it reads the two options cleared above: with both unticked it disables the
  // CSV boxes, and with no definition it empties both file names.
  ShowFileNames();
}

void QLMTController::ShowDefinition() {
  const qmXDF* xdf = CurrentXDF_.get();
  const bool open = xdf != nullptr;
  state_.Label3.enabled = open;
  state_.Label4.enabled = open;
  state_.Label5.enabled = open;
  state_.Label6.enabled = open;
  state_.LabDBName.text = open ? xdf->DatabaseName : "";
  state_.LabCreatorID.text = open ? xdf->CreatorID : "";
  state_.LabType.text = open ? xdf->DataType : "";
  state_.LabNumFields.text = open ? std::to_string(xdf->NumFields()) : "";
  state_.CmdViewFields.enabled = open;
}

void QLMTController::ShowFileNames() {
  // The CSV box can be changed on import only; on export its tick follows the name of the data
  // file in the definition.
  state_.chkCSV.enabled = state_.OptImport.checked;
  // The spreadsheet form is a kind of CSV: offered when the CSV box is ticked (on export,
  // when the definition names a .csv file).
  state_.chkUtf8.enabled =
      state_.chkCSV.checked && (state_.OptImport.checked || state_.OptExp.checked);
  const qmXDF* xdf = CurrentXDF_.get();
  if (xdf == nullptr) {
    state_.txtInputFilename.text.clear();
    state_.txtDestFilename.text.clear();
  } else if (state_.OptImport.checked) {
    state_.txtInputFilename.text = xdf->PDBFilename();
    state_.txtDestFilename.text = xdf->DataFilename();
  } else if (state_.OptExp.checked) {
    state_.txtInputFilename.text = xdf->DataFilename();
    state_.txtDestFilename.text = xdf->PDBFilename();
  }
}

// With `keep` false the destination is derived again from the source; with `keep` true the text
// already in the box stands, as after the user picks a folder. Either way the result is stored in
// the open definition, if there is one.
void QLMTController::SyncDestination(bool keep) {
  const bool importing = state_.OptImport.checked;
  if (!keep) {
    const std::string& source = state_.txtInputFilename.text;
    if (source.empty()) {
      // Nothing picked yet: an empty destination keeps meaning "no source chosen".
      state_.txtDestFilename.text.clear();
    } else {
      // Importing "/data/Notes.pdb" gives "/data/Notes.txt", or "/data/Notes.csv" with CSV ticked;
      // exporting "/data/Notes.txt" gives "/data/Notes.pdb".
      const std::string extension = importing ? (state_.chkCSV.checked ? ".csv" : ".txt") : ".pdb";
      const std::string folder = FolderOf(source);
      const std::string base = BaseNameOf(source);
      // A source without a folder keeps its sibling without one, not at the root.
      state_.txtDestFilename.text = (folder.empty() ? base : JoinPath(folder, base)) + extension;
    }
  }
  if (qmXDF* xdf = CurrentXDF_.get()) {
    if (importing) {
      xdf->SetDataFilename(state_.txtDestFilename.text);
    } else {
      xdf->SetPDBFilename(state_.txtDestFilename.text);
    }
  }
}

void QLMTController::SetCsvChecked(bool checked) {
  // An unchanged tick must not reach SyncDestination, which would replace a destination folder the
  // user had picked.
  if (state_.chkCSV.checked == checked) return;
  state_.chkCSV.checked = checked;
  // The spreadsheet form depends on CSV, so its tick cannot outlive the CSV tick.
  if (!checked) state_.chkUtf8.checked = false;
  state_.chkUtf8.enabled = checked && (state_.OptImport.checked || state_.OptExp.checked);
  SyncDestination(false);
}

void QLMTController::SelectImport() {
  // Choosing the option again does nothing; running the handler a second time would untick CSV and
  // refill the file names.
  if (state_.OptImport.checked) return;
  // Both flags are set before the handler runs, because ShowFileNames and SyncDestination read
  // them to tell source from destination.
  state_.OptImport.checked = true;
  state_.OptExp.checked = false;
  OnImportSelected();
}

void QLMTController::SelectExport() {
  if (state_.OptExp.checked) return;
  state_.OptExp.checked = true;
  state_.OptImport.checked = false;
  OnExportSelected();
}

void QLMTController::OnImportSelected() {
  state_.txtInstructions.text = ImportInstructions();
  state_.lblSource.text = "Palm Database (.PDB) to Convert";
  state_.lblDest.text = "Text File to Create";
  state_.lblSource.enabled = true;
  state_.lblDest.enabled = true;
  state_.cmdXdfSelect.enabled = true;
  state_.cmdInputSelect.enabled = true;
  state_.cmdDestSelect.enabled = true;
  // Unticking CSV may derive a new .txt name and store it in the definition, so ShowFileNames has
  // to come after it to show the names as they then stand. Without a definition, ShowFileNames
  // empties both boxes.
  SetCsvChecked(false);
  ShowFileNames();
}

void QLMTController::OnExportSelected() {
  // Export cannot work without a definition, so the file controls follow whether one is open,
  // while import enables them unconditionally.
  const bool open = CurrentXDF_ != nullptr;
  state_.txtInstructions.text = ExportInstructions();
  state_.lblSource.text = "Text file to Convert";
  state_.lblDest.text = "Palm Database (.PDB) to Create";
  state_.lblSource.enabled = open;
  state_.lblDest.enabled = open;
  state_.cmdXdfSelect.enabled = true;
  state_.cmdInputSelect.enabled = open;
  state_.cmdDestSelect.enabled = open;
  ShowFileNames();
}

void QLMTController::OpenDefinition() {
  const PickResult picked = pickers_.PickFile("Select XDF File", PickerStartFolder(), "*.xdf");
  if (!picked.OK) return;
  OpenDefinitionFile(picked.value);
}

void QLMTController::OpenDefinitionFile(const std::string& path) {
  // The former definition is gone before the new file is read, so a failed load leaves none open
  // rather than the old one.
  CurrentXDF_ = std::make_unique<qmXDF>(settings_);
  ClearStatus();
  gAddStatus("Opening XDF File");
  try {
    state_.txtXdfFilename.text = path;
    qmXDF& xdf = *CurrentXDF_;
    xdf.Load(path);
    // Whether the definition names a CSV file is read before anything below can rewrite
    // its data file name (selecting Import unticks CSV, which re-derives that name).
    const std::string loaded_data = xdf.DataFilename();
    const std::string loaded_pdb = xdf.PDBFilename();
    const bool names_csv = IsCsvName(loaded_data);
    ShowDefinition();
    state_.cmdInputSelect.enabled = true;
    state_.cmdDestSelect.enabled = true;
    state_.OptExp.enabled = true;
    if (state_.OptImport.checked) {
      state_.txtInputFilename.text = xdf.PDBFilename();
    } else if (state_.OptExp.checked) {
      state_.txtInputFilename.text = xdf.DataFilename();
    } else {
      // SelectImport derives the destination from the source box if it has to untick CSV, so the
      // box first holds the data file's name; ShowFileNames then puts the database's name there.
      state_.txtInputFilename.text = xdf.DataFilename();
      SelectImport();
    }
    // Comes after the source box is filled, since a changed tick derives the destination from it.
    // With "/p/Notes.pdb" and "/p/notes.csv" loaded, ticking CSV stores "/p/Notes.csv", which
    // differs in case alone and so passes as unchanged below.
    SetCsvChecked(names_csv);
    state_.txtDestFilename.text = state_.OptImport.checked ? xdf.DataFilename() : xdf.PDBFilename();
    // Selecting Import may have rewritten a name and then put it back: only a name that
    // really differs from the file's counts as a change.
    if (EqualsIgnoringAsciiCase(xdf.DataFilename(), loaded_data) &&
        EqualsIgnoringAsciiCase(xdf.PDBFilename(), loaded_pdb)) {
      xdf.IsChanged = false;
    }
  } catch (...) {
    // The box's first line as it always was, then the cause (a picture, a database, a
    // file cut short ...), which a user cannot guess.
    Inform(path + " is not a valid XDF file\r" + DescribeCurrentException().description);
    // Drops the partly loaded definition and clears the path put in its box before loading.
    ResetForm();
  }
}

std::string QLMTController::SourceOrStartFolder() const {
  const std::string& source = state_.txtInputFilename.text;
  return source.empty() ? PickerStartFolder() : FolderOf(source);
}

void QLMTController::ChooseSource() {
  // Without a definition the user picks a database file. With one, the file names are fixed by the
  // definition and just the folder can change.
  if (CurrentXDF_ == nullptr) {
    const PickResult picked = pickers_.PickFile("Select PDB File", SourceOrStartFolder(), "*.pdb");
    if (!picked.OK) return;
    state_.txtInputFilename.text = picked.value;
    SyncDestination(false);
    return;
  }
  const PickResult picked = pickers_.PickFolder("Change Source Folder", SourceOrStartFolder());
  if (!picked.OK) return;
  // With "/old/Notes.pdb" as the source, picking "/new" gives "/new/Notes.pdb", and the
  // destination moves along to "/new/Notes.txt". A different destination folder therefore has to
  // be chosen after the source.
  state_.txtInputFilename.text = JoinPath(picked.value, FileNameOf(state_.txtInputFilename.text));
  SyncDestination(false);
  StoreFileNamesInDefinition();
}

void QLMTController::StoreFileNamesInDefinition() {
  // Needs an open definition: the pointer is not tested here, so callers check it first.
  qmXDF& xdf = *CurrentXDF_;
  if (state_.OptImport.checked) {
    xdf.SetPDBFilename(state_.txtInputFilename.text);
    xdf.SetDataFilename(state_.txtDestFilename.text);
  } else {
    xdf.SetDataFilename(state_.txtInputFilename.text);
    xdf.SetPDBFilename(state_.txtDestFilename.text);
  }
}

void QLMTController::ChooseDestinationFolder() {
  // An empty destination means no source has been chosen, so there is no file name to join to a
  // folder.
  if (state_.txtDestFilename.text.empty()) {
    Inform(std::string("Select a ") + (state_.OptExp.checked ? "text data file" : "Palm database") +
           " file first.");
    return;
  }
  const PickResult picked = pickers_.PickFolder("Select Destination Folder", PickerStartFolder());
  if (!picked.OK) return;
  state_.txtDestFilename.text = JoinPath(picked.value, FileNameOf(state_.txtDestFilename.text));
  // Passing true keeps the picked folder; false would put the destination back beside the source.
  SyncDestination(true);
}

void QLMTController::ConvertNow() {
  const bool importing = state_.OptImport.checked;
  const bool exporting = state_.OptExp.checked;
  // The checks from here to the settings test return without resetting the form, so the user's
  // choices remain for another try.
  if (!importing && !exporting) {
    Inform("No data conversion options selected!");
    return;
  }
  if (importing) {
    if (state_.txtDestFilename.text.empty()) {
      Inform("Select a PDB file before importing.");
      return;
    }
    // An import can start from a bare database: a definition is made from the two boxes. Its file
    // name stays empty, which later makes OfferToSaveDefinition propose creating a file.
    if (CurrentXDF_ == nullptr) {
      CurrentXDF_ = std::make_unique<qmXDF>(settings_);
      CurrentXDF_->SetPDBFilename(state_.txtInputFilename.text);
      CurrentXDF_->SetDataFilename(state_.txtDestFilename.text);
    }
    const std::string pdb = CurrentXDF_->PDBFilename();
    // Tested before the check for an ordinary file, so that a folder gets its own message instead
    // of "not found".
    if (FolderExists(pdb)) {
      Inform("This is a folder, not a Palm database.\rFolder: " + pdb);
      gAddStatus("Folder, not a database: " + FileNameOf(pdb));
      return;
    }
    if (!OrdinaryFileExists(pdb)) {
      Inform("The Database file was not found.\rFile: " + pdb);
      gAddStatus("File not found: " + FileNameOf(pdb));
      return;
    }
  } else {
    if (CurrentXDF_ == nullptr) return;  // Export is only selectable with a definition
    const std::string data = CurrentXDF_->DataFilename();
    if (!OrdinaryFileExists(data)) {
      Inform("The data text file was not found.\rFile: " + data);
      gAddStatus("File not found: " + FileNameOf(data));
      return;
    }
  }

  // Settings that would spoil every value (DUVODUVO_CODEPAGE, the date and time patterns)
  // are refused before anything is written, as on the command line.
  if (const std::optional<std::string> refusal = SettingsRefusal(settings_, "DUVODUVO_CODEPAGE")) {
    gAddStatus(*refusal);
    ui_.MessageBox(*refusal, MsgIcon::kStop, MsgButtons::kOk, kRunErrorTitle);
    return;
  }

  StateChanged();
  // A definition is only worth keeping for a conversion that worked: a failed run offers
  // nothing to save and leaves the definition's changed mark as it was.
  bool converted = false;
  FormatOptions format;
  // The spreadsheet form needs both ticks. CSV alone leaves the options at their defaults and
  // shows in the data file's extension.
  if (state_.chkCSV.checked && state_.chkUtf8.checked) format.format = DataFormat::kCsv;
  try {
    if (importing) {
      // The controller passes itself as the front end, so the run's status lines, damage reports
      // and questions come back through its overrides.
      converted = ConvertPdbToText(*CurrentXDF_, true, *this, format);
    } else {
      converted = ConvertTextToPdb(*CurrentXDF_, true, *this, format);
      // After a successful export the changed mark is cleared, so a definition that has a file
      // brings up no question about re-saving.
      if (converted) CurrentXDF_->IsChanged = false;
    }
  } catch (...) {
    // The runs report their own failures; this only keeps an escaped one from ending the
    // program.
    const CaughtError error = DescribeCurrentException();
    ui_.MessageBox("Error: " + error.NumberedText(), MsgIcon::kStop, MsgButtons::kOk,
                   kRunErrorTitle);
  }
  // The offer must come before ResetForm, which destroys the definition it would save.
  if (converted) OfferToSaveDefinition();
  ResetForm();
}

void QLMTController::OfferToSaveDefinition() {
  qmXDF& xdf = *CurrentXDF_;
  if (xdf.Filename.empty()) {
    const std::string data = xdf.DataFilename();
    // The proposed name is set before asking, since the question shows it. If the user declines,
    // it goes away with the definition when ConvertNow resets the form.
    xdf.Filename = DefinitionFileFor(data);
    const std::string question = "A transfer definition file (" + xdf.Filename +
                                 ") will be nessessary\rto convert '" + data +
                                 "' back to a Palm Database.\rWould you like for this file to "
                                 "be created now?";
    if (ui_.MessageBox(question, MsgIcon::kQuestion, MsgButtons::kYesNo, kNoTitle) !=
        MsgResult::kYes) {
      return;
    }
    if (!TrySaveDefinition()) return;
    Inform("Transfer Definition file (" + xdf.Filename + ") created successfully.");
    gAddStatus("XDF file created: " + FileNameOf(xdf.Filename));
  } else if (xdf.IsChanged) {
    if (ui_.MessageBox("Your Definition file has changed.  Do you want to re-save it?",
                       MsgIcon::kQuestion, MsgButtons::kYesNo, kNoTitle) != MsgResult::kYes) {
      return;
    }
    if (!TrySaveDefinition()) return;
    gAddStatus("XDF file re-saved: " + FileNameOf(xdf.Filename));
  }
}

// Reports any failure itself and returns false, so callers need only stop: QueryClose keeps the
// window open, and OfferToSaveDefinition skips its success message.
bool QLMTController::TrySaveDefinition() {
  qmXDF& xdf = *CurrentXDF_;
  try {
    xdf.Save();
    return true;
  } catch (...) {
    const CaughtError error = DescribeCurrentException();
    ui_.MessageBox("The Definition file could not be saved.\rFile: " + xdf.Filename +
                       "\rError: " + error.NumberedText(),
                   MsgIcon::kStop, MsgButtons::kOk, kNoTitle);
    return false;
  }
}

void QLMTController::gAddStatus(const std::string& Stat2Add) {
  state_.TxtStatus += Stat2Add;
  state_.TxtStatus += "\r\n";
  // Notifying after each line lets the log be repainted while a run is still going.
  StatusChanged();
}

void QLMTController::ClearStatus() {
  state_.TxtStatus.clear();
  StatusChanged();
}

void QLMTController::StatusChanged() {
  // Calling an empty std::function throws, so the test lets the controller work with no window
  // attached.
  if (on_status_changed) on_status_changed();
}

void QLMTController::StateChanged() {
  if (on_state_changed) on_state_changed();
}

}  // namespace quillmate
