// The main window: instructions, the definition frame, the conversion frame, the status log
// and the buttons. Its behaviour lives in QLMTController; this class builds the controls,
// forwards their events and shows the controller's state.
#pragma once

#include <QWidget>
#include <memory>
#include <string>

#include "app/conversion_runs.h"
#include "form/main_form_controller.h"

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace quillmate {

class QLMTForm : public QWidget {
  Q_OBJECT

 public:
  // `pickers` answers the file and folder questions; nullptr uses the picker dialogs.
  // The conversions run with `settings`, read once when the window program starts. Boxes,
  // prompts and the wait cursor go to `ui`, which must outlive the window.
  QLMTForm(const Settings& settings, UserInterface& ui, PickerService* pickers = nullptr,
           QWidget* parent = nullptr);
  ~QLMTForm() override;

  // Appends one line to the status log and shows it at once.
  void gAddStatus(const std::string& Stat2Add);

  QLMTController& Controller() { return *controller_; }
  // Copies the controller's state onto the controls.
  void Render();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  // A .pdb or .xdf dropped on the window (see QLMTController::DropFile).
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void BuildControls();
  void ConnectEvents();
  void ShowStatus();
  void ShowFields();
  void ShowAbout();
  void ConvertNow();
  // Runs a controller event, then shows the new state.
  template <typename Handler>
  void Handle(Handler handler);

  UserInterface& ui_;
  std::unique_ptr<PickerService> own_pickers_;
  std::unique_ptr<QLMTController> controller_;
  bool close_pending_ = false;
  bool centred_ = false;

  QWidget* Picture1_ = nullptr;
  QLabel* Label2_ = nullptr;
  QPlainTextEdit* txtInstructions_ = nullptr;
  QLineEdit* txtXdfFilename_ = nullptr;
  QPushButton* cmdXdfSelect_ = nullptr;
  QLabel* Label3_ = nullptr;
  QLabel* LabDBName_ = nullptr;
  QLabel* Label4_ = nullptr;
  QLabel* LabCreatorID_ = nullptr;
  QLabel* Label5_ = nullptr;
  QLabel* LabType_ = nullptr;
  QLabel* Label6_ = nullptr;
  QLabel* LabNumFields_ = nullptr;
  QPushButton* CmdViewFields_ = nullptr;
  QButtonGroup* options_ = nullptr;
  QRadioButton* OptImport_ = nullptr;
  QRadioButton* OptExp_ = nullptr;
  QCheckBox* chkCSV_ = nullptr;
  QCheckBox* chkUtf8_ = nullptr;
  QLabel* lblSource_ = nullptr;
  QLineEdit* txtInputFilename_ = nullptr;
  QPushButton* cmdInputSelect_ = nullptr;
  QLabel* lblDest_ = nullptr;
  QLineEdit* txtDestFilename_ = nullptr;
  QPushButton* cmdDestSelect_ = nullptr;
  QLabel* Label1_ = nullptr;
  QPlainTextEdit* TxtStatus_ = nullptr;
  QPushButton* cmdHelp_ = nullptr;
  QPushButton* cmdAbout_ = nullptr;
  QToolButton* ComConvert_ = nullptr;
  QToolButton* CmdEnd_ = nullptr;
};

}  // namespace quillmate
