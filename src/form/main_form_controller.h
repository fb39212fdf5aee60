// The main window's behaviour without its widgets: the handlers, the open definition and
// the status log. QLMTForm forwards its controls' events here and shows State().
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/conversion_runs.h"
#include "form/main_form_state.h"
#include "form/pickers.h"
#include "format/qm_xdf.h"

namespace quillmate {

// The window's front end too: the runs it starts tell it their status lines, progress,
// damage and values not carried across (all shown in the status log), and it asks `ui`
// their questions.
class QLMTController : public FrontEnd {
 public:
  // Definitions are read and written, and conversions run, with `settings`; message boxes,
  // prompts and the wait cursor go to `ui` (which must outlive the controller).
  QLMTController(PickerService& pickers, Settings settings, UserInterface& ui);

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

  void gAddStatus(const std::string& Stat2Add);
  void ClearStatus();

  // The front end the runs are given.
  MsgResult MessageBox(const std::string& text, MsgIcon icon, MsgButtons buttons,
                       const std::string& title) override {
    return ui_.MessageBox(text, icon, buttons, title);
  }
  std::string Prompt(const std::string& prompt, const std::string& title) override {
    return ui_.Prompt(prompt, title);
  }
  void SetWaitCursor(bool waiting) override { ui_.SetWaitCursor(waiting); }
  void ProcessPendingEvents() override { ui_.ProcessPendingEvents(); }
  void Status(const std::string& line) override { gAddStatus(line); }
  void Progress(std::int64_t, std::int64_t) override { ui_.ProcessPendingEvents(); }
  void Damage(const ReadDamage& damage) override { gAddStatus(damage.description); }
  void NotCarried(const std::string& message) override { gAddStatus(message); }

 private:
  // An information box without a title of its own.
  void Inform(const std::string& text);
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
  UserInterface& ui_;
  MainFormState state_;
  std::unique_ptr<qmXDF> CurrentXDF_;
  bool busy_ = false;
};

}  // namespace quillmate
