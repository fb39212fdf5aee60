// The main window's behaviour without its widgets: the handlers, the open definition and
// the status log. QLMTForm forwards its controls' events here and shows State().
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/conversion_runs.h"
#include "format/qm_xdf.h"
#include "ui/main_form_state.h"
#include "ui/pickers.h"

namespace quillmate {

class QLMTController : public StatusSink {
 public:
  // Definitions are read and written, and conversions run, with `settings`.
  QLMTController(PickerService& pickers, Settings settings);

  const MainFormState& State() const { return state_; }
  // The open definition, or nullptr.
  qmXDF* CurrentXDF() const { return CurrentXDF_.get(); }
  // True while Convert Now runs; the window's input is held back then.
  bool Busy() const { return busy_; }

  // Called when the status log changed (the window repaints the box at once), and when the
  // rest of the state should be shown before a run lets events through.
  std::function<void()> on_status_changed;
  std::function<void()> on_state_changed;

  // Events of the window. The Click* entry points do nothing while a run is busy.
  void Load();
  void ClickImport();
  void ClickExport();
  void ClickCsv();
  void ClickUtf8();
  void ClickXdfSelect();
  void ClickInputSelect();
  void ClickDestSelect();
  void ClickConvertNow();
  // The close request: true when the window may close.
  bool QueryClose();
  void Unload();
  // A file dropped on the window: a database (.pdb) selects Import with it, a definition
  // (.xdf) is opened. False, with nothing changed, for any other file or while busy.
  bool DropFile(const std::string& path);

  // The window's procedures.
  void ResetForm();
  void ShowDefinition();
  void ShowFileNames();
  void SyncDestination(bool keep);
  // Assignments from code that run the handler of the control when its state changes.
  void SetCsvChecked(bool checked);
  void SelectImport();
  void SelectExport();

  void gAddStatus(const std::string& Stat2Add) override;
  void ClearStatus();

 private:
  void OnImportSelected();
  void OnExportSelected();
  void OpenDefinition();
  void OpenDefinitionFile(const std::string& path);
  void ChooseSource();
  void ChooseDestinationFolder();
  void ConvertNow();
  void OfferToSaveDefinition();
  bool TrySaveDefinition();
  void StoreFileNamesInDefinition();
  std::string SourceOrStartFolder() const;
  void StatusChanged();
  void StateChanged();

  PickerService& pickers_;
  Settings settings_;
  MainFormState state_;
  std::unique_ptr<qmXDF> CurrentXDF_;
  bool busy_ = false;
};

}  // namespace quillmate
