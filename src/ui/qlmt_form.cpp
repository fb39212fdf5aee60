/*
 * Builds the main window in code and keeps it a plain view of the controller. A click goes through
 * Handle to a controller method, which works on its MainFormState, and Render then copies that
 * state back onto the controls. The status log takes its own path: the controller calls
 * on_status_changed and ShowStatus refills the box at once, even in the middle of a conversion.
 * The constructor needs the controller first, then the controls, then the connections, before it
 * loads the controller. A close request during a run is only noted, and ConvertNow repeats it once
 * the run has ended.
 */
#include "ui/qlmt_form.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

#include "ui/button_pictures.h"
#include "ui/dialog_pickers.h"
#include "ui/display_text.h"
#include "ui/frm_about.h"
#include "ui/frm_fields.h"
#include "ui/help_document.h"
#include "ui/twips.h"

namespace quillmate {
namespace {

const QColor kPaleYellow(254, 255, 215);

// Returns the same pointer with its own type, so that a control can be created, named and stored
// in one expression.
template <typename W>
W* Named(W* widget, const char* name) {
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

QFont Bold(QFont font) {
  font.setBold(true);
  return font;
}

// Set explicitly, so that it is not inherited from a bold parent.
QFont Regular(QFont font) {
  font.setBold(false);
  return font;
}

void ShowText(QLabel* label, const ControlState& state) {
  label->setText(DisplayText(state.text));
  label->setEnabled(state.enabled);
}

// Text that has not changed is not set again, because setText would drop the selection and the
// undo history. The cursor goes to the start so that a long path shows its beginning. Only the
// text is taken from the state here, not the enabled flag.
void ShowText(QLineEdit* box, const ControlState& state) {
  const QString text = DisplayText(state.text);
  if (box->text() != text) box->setText(text);
  box->setCursorPosition(0);
}

// A group box whose caption is bold while its contents keep the window's font.
QGroupBox* BoldFrame(const QString& caption, const char* name, QWidget* parent) {
  auto* frame = Named(new QGroupBox(caption, parent), name);
  const QFont normal = parent->font();
  frame->setFont(Bold(normal));
  return frame;
}

QLabel* BorderedLabel(const char* name, QWidget* parent) {
  auto* label = Named(new QLabel(parent), name);
  label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  return label;
}

QLineEdit* ReadOnlyBox(const char* name, QWidget* parent) {
  auto* box = Named(new QLineEdit(parent), name);
  box->setReadOnly(true);
  return box;
}

QToolButton* LargeButton(const QString& caption, const QIcon& picture, const char* name,
                         QWidget* parent) {
  auto* button = Named(new QToolButton(parent), name);
  button->setText(caption);
  button->setIcon(picture);
  button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  // The button's minimum height; the picture takes half of it. At 96 dots per inch, 1095 twips are
  // 73 pixels, which leaves a picture of 36.
  const int side = TwipsY(parent, 1095);
  button->setIconSize(QSize(side / 2, side / 2));
  button->setMinimumSize(TwipsX(parent, 1335), side);
  button->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
  return button;
}

}  // namespace

// The callbacks use the controls, so controller_->Load() has to wait until BuildControls has
// created them. ConnectEvents needs them as well, since it connects the pointers that
// BuildControls fills in.
QLMTForm::QLMTForm(const Settings& settings, UserInterface& ui, PickerService* pickers,
                   QWidget* parent)
    : QWidget(parent), ui_(ui) {
  // The controller keeps a reference to its pickers, not a copy. own_pickers_ is declared before
  // controller_ and is therefore destroyed after it; swapping the two members would leave the
  // controller with a dangling reference during destruction.
  if (pickers == nullptr) {
    own_pickers_ = std::make_unique<DialogPickers>(this, ui);
    pickers = own_pickers_.get();
  }
  controller_ = std::make_unique<QLMTController>(*pickers, settings, ui);
  controller_->on_status_changed = [this] { ShowStatus(); };
  controller_->on_state_changed = [this] { Render(); };

  setObjectName(QStringLiteral("QLMTForm"));
  setWindowTitle(QStringLiteral("Quillmate File Conversion Utility"));
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  BuildControls();
  ConnectEvents();
  setAcceptDrops(true);

  // Window load. The manual is the window's help: F1 opens it as the Help button does.
  controller_->Load();
  auto* help_key = new QShortcut(QKeySequence::HelpContents, this);
  help_key->setContext(Qt::ApplicationShortcut);
  connect(help_key, &QShortcut::activated, this, [this] { ShowHelpDocument(ui_); });
  Render();
  // Render does not touch the log, so the first text of the log needs a call of its own.
  ShowStatus();
}

QLMTForm::~QLMTForm() = default;

// Creates every control and the layouts; it runs once, from the constructor. Each control has a Qt
// parent that deletes it, so the member pointers own nothing. Texts and ticks that depend on the
// state are left to Render.
void QLMTForm::BuildControls() {
  // Instructions panel.
  Picture1_ = Named(new QFrame(this), "Picture1");
  QPalette yellow = Picture1_->palette();
  // Window colours the panel and Base the text box inside it, which shares this palette. The text
  // colours are set too, because a dark desktop theme would otherwise put light text on pale
  // yellow.
  yellow.setColor(QPalette::Window, kPaleYellow);
  yellow.setColor(QPalette::Base, kPaleYellow);
  yellow.setColor(QPalette::Text, Qt::black);
  yellow.setColor(QPalette::WindowText, Qt::black);
  Picture1_->setPalette(yellow);
  Picture1_->setAutoFillBackground(true);
  // The member is declared as a plain QWidget; the cast holds because the object was created as a
  // QFrame above.
  static_cast<QFrame*>(Picture1_)->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  Label2_ = Named(new QLabel(QStringLiteral("Instructions"), Picture1_), "Label2");
  Label2_->setFont(Bold(font()));
  txtInstructions_ = Named(new QPlainTextEdit(Picture1_), "txtInstructions");
  txtInstructions_->setReadOnly(true);
  txtInstructions_->setFrameStyle(QFrame::NoFrame);
  txtInstructions_->setPalette(yellow);
  txtInstructions_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // Wider than designed: the import text should read without scrolling at the window's
  // first size.
  txtInstructions_->setMinimumWidth(TwipsX(this, 2900));
  auto* panel = new QVBoxLayout(Picture1_);
  panel->addWidget(Label2_);
  panel->addWidget(txtInstructions_, 1);

  // Definition frame.
  QGroupBox* FrmXDF =
      BoldFrame(QStringLiteral("Definition File (XDF) - Optional for Import"), "FrmXDF", this);
  QWidget* def = FrmXDF;
  txtXdfFilename_ = ReadOnlyBox("txtXdfFilename", def);
  cmdXdfSelect_ = Named(new QPushButton(QStringLiteral("select"), def), "cmdXdfSelect");
  Label3_ = Named(new QLabel(QStringLiteral("DB Name:"), def), "Label3");
  LabDBName_ = BorderedLabel("LabDBName", def);
  Label4_ = Named(new QLabel(QStringLiteral("Creator ID:"), def), "Label4");
  LabCreatorID_ = BorderedLabel("LabCreatorID", def);
  Label5_ = Named(new QLabel(QStringLiteral("Type:"), def), "Label5");
  LabType_ = BorderedLabel("LabType", def);
  Label6_ = Named(new QLabel(QStringLiteral("Fields:"), def), "Label6");
  LabNumFields_ = BorderedLabel("LabNumFields", def);
  CmdViewFields_ = Named(new QPushButton(QStringLiteral("Show Fields"), def), "CmdViewFields");
  // The children would inherit the frame's bold font, so each gets a regular one. This has to
  // follow the creation of the last child: a control added after the loop would come out bold.
  for (QWidget* child : FrmXDF->findChildren<QWidget*>()) child->setFont(Regular(font()));
  // Four-character codes and up to five digits must show whole in any font.
  const QFontMetrics metrics(font());
  // Four of the widest letters, plus half a line height for border and margin. With a W of 15
  // pixels and a line of 18 this gives 60 + 9 = 69, which wins over the 49 pixels that 735 twips
  // make at 96 dots per inch.
  const int code_width = metrics.horizontalAdvance(QStringLiteral("WWWW")) + metrics.height() / 2;
  LabCreatorID_->setMinimumWidth(std::max(TwipsX(this, 735), code_width));
  LabType_->setMinimumWidth(std::max(TwipsX(this, 495), code_width));
  LabNumFields_->setMinimumWidth(
      std::max(TwipsX(this, 495),
               metrics.horizontalAdvance(QStringLiteral("00000")) + metrics.height() / 2));
  auto* def_grid = new QGridLayout(FrmXDF);
  def_grid->addWidget(txtXdfFilename_, 0, 0, 1, 6);
  def_grid->addWidget(cmdXdfSelect_, 0, 6);
  def_grid->addWidget(Label3_, 1, 0);
  def_grid->addWidget(LabDBName_, 1, 1, 1, 5);
  def_grid->addWidget(Label4_, 2, 0);
  def_grid->addWidget(LabCreatorID_, 2, 1);
  def_grid->addWidget(Label5_, 2, 2);
  def_grid->addWidget(LabType_, 2, 3);
  def_grid->addWidget(Label6_, 2, 4);
  def_grid->addWidget(LabNumFields_, 2, 5);
  // Spans the two rows below the select button and sits at their lower edge, level with the Fields
  // row.
  def_grid->addWidget(CmdViewFields_, 1, 6, 2, 1, Qt::AlignBottom);
  def_grid->setColumnStretch(1, 2);
  def_grid->setColumnStretch(3, 1);
  def_grid->setColumnStretch(5, 1);

  // Conversion frame.
  QGroupBox* FrmConvert = BoldFrame(QStringLiteral("Conversion to Perform"), "FrmConvert", this);
  QWidget* conv = FrmConvert;
  OptImport_ = Named(new QRadioButton(QStringLiteral("Import (PDB to Text)"), conv), "OptImport");
  chkCSV_ = Named(new QCheckBox(QStringLiteral("CSV"), conv), "chkCSV");
  chkUtf8_ = Named(new QCheckBox(QStringLiteral("UTF-8"), conv), "chkUtf8");
  chkUtf8_->setToolTip(
      QStringLiteral("CSV as spreadsheets open it: UTF-8, a header row of field names,\n"
                     "quotation marks doubled and line breaks kept"));
  OptExp_ = Named(new QRadioButton(QStringLiteral("Export (Text to PDB)"), conv), "OptExp");
  lblSource_ = Named(new QLabel(conv), "lblSource");
  txtInputFilename_ = ReadOnlyBox("txtInputFilename", conv);
  cmdInputSelect_ = Named(new QPushButton(QStringLiteral("select"), conv), "cmdInputSelect");
  lblDest_ = Named(new QLabel(conv), "lblDest");
  txtDestFilename_ = ReadOnlyBox("txtDestFilename", conv);
  cmdDestSelect_ = Named(new QPushButton(QStringLiteral("select"), conv), "cmdDestSelect");
  for (QWidget* child : FrmConvert->findChildren<QWidget*>()) child->setFont(Regular(font()));
  // The two options form one group; the window's code may clear both.
  options_ = new QButtonGroup(this);
  options_->setObjectName(QStringLiteral("OptionGroup"));
  options_->addButton(OptImport_);
  options_->addButton(OptExp_);
  auto* conv_grid = new QGridLayout(FrmConvert);
  auto* option_row = new QHBoxLayout;
  option_row->addWidget(OptImport_);
  option_row->addSpacing(TwipsX(this, 180));
  option_row->addWidget(chkCSV_);
  option_row->addWidget(chkUtf8_);
  option_row->addSpacing(TwipsX(this, 180));
  option_row->addWidget(OptExp_);
  option_row->addStretch(1);
  conv_grid->addLayout(option_row, 0, 0, 1, 2);
  conv_grid->setRowMinimumHeight(1, TwipsY(this, 90));
  conv_grid->addWidget(lblSource_, 2, 0, 1, 2);
  conv_grid->addWidget(txtInputFilename_, 3, 0);
  conv_grid->addWidget(cmdInputSelect_, 3, 1);
  conv_grid->setRowMinimumHeight(4, TwipsY(this, 90));
  conv_grid->addWidget(lblDest_, 5, 0, 1, 2);
  conv_grid->addWidget(txtDestFilename_, 6, 0);
  conv_grid->addWidget(cmdDestSelect_, 6, 1);
  conv_grid->setColumnStretch(0, 1);
  // Row 7 holds no control; it takes up spare height so that the rows above stay together at the
  // top.
  conv_grid->setRowStretch(7, 1);
  txtInputFilename_->setMinimumWidth(TwipsX(this, 4695));

  // The three "select" buttons share one width.
  for (QPushButton* select : {cmdXdfSelect_, cmdInputSelect_, cmdDestSelect_}) {
    select->setMinimumWidth(TwipsX(this, 735));
  }

  // Status log and buttons.
  Label1_ = Named(new QLabel(QStringLiteral("Conversion Status"), this), "Label1");
  Label1_->setFont(Bold(font()));
  TxtStatus_ = Named(new QPlainTextEdit(this), "TxtStatus");
  TxtStatus_->setReadOnly(true);
  TxtStatus_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  TxtStatus_->setMinimumSize(TwipsX(this, 4215), TwipsY(this, 855));
  cmdHelp_ = Named(new QPushButton(QStringLiteral("Help"), this), "cmdHelp");
  cmdAbout_ = Named(new QPushButton(QStringLiteral("About"), this), "cmdAbout");
  ComConvert_ = LargeButton(QStringLiteral("Convert Now"), ConvertPicture(), "ComConvert", this);
  CmdEnd_ = LargeButton(QStringLiteral("Exit"), ExitPicture(), "CmdEnd", this);
  for (QPushButton* small : {cmdHelp_, cmdAbout_}) small->setMinimumWidth(TwipsX(this, 975));

  auto* status = new QVBoxLayout;
  status->addWidget(Label1_);
  status->addWidget(TxtStatus_, 1);
  auto* small_buttons = new QVBoxLayout;
  small_buttons->addStretch(1);
  small_buttons->addWidget(cmdHelp_);
  small_buttons->addWidget(cmdAbout_);
  auto* bottom = new QHBoxLayout;
  bottom->addLayout(status, 1);
  bottom->addLayout(small_buttons);
  bottom->addWidget(ComConvert_, 0, Qt::AlignBottom);
  bottom->addWidget(CmdEnd_, 0, Qt::AlignBottom);

  auto* grid = new QGridLayout(this);
  // The instructions stand beside both frames. Extra width goes to the column of the frames, and
  // extra height to the bottom row, where the status log grows with it.
  grid->addWidget(Picture1_, 0, 0, 2, 1);
  grid->addWidget(FrmXDF, 0, 1);
  grid->addWidget(FrmConvert, 1, 1);
  grid->addLayout(bottom, 2, 0, 1, 2);
  grid->setColumnStretch(1, 1);
  grid->setRowStretch(2, 1);
}

// The options and check boxes are connected through clicked, not toggled. Qt emits clicked for the
// user's action but not for setChecked, so Render can set the ticks without starting the handlers
// again. Buttons that leave the controller's state alone, such as About and Help, do not go
// through Handle.
void QLMTForm::ConnectEvents() {
  connect(OptImport_, &QRadioButton::clicked, this,
          [this] { Handle([this] { controller_->ClickImport(); }); });
  connect(OptExp_, &QRadioButton::clicked, this,
          [this] { Handle([this] { controller_->ClickExport(); }); });
  connect(chkCSV_, &QCheckBox::clicked, this,
          [this] { Handle([this] { controller_->ClickCsv(); }); });
  connect(chkUtf8_, &QCheckBox::clicked, this,
          [this] { Handle([this] { controller_->ClickUtf8(); }); });
  connect(cmdXdfSelect_, &QPushButton::clicked, this,
          [this] { Handle([this] { controller_->ClickXdfSelect(); }); });
  connect(cmdInputSelect_, &QPushButton::clicked, this,
          [this] { Handle([this] { controller_->ClickInputSelect(); }); });
  connect(cmdDestSelect_, &QPushButton::clicked, this,
          [this] { Handle([this] { controller_->ClickDestSelect(); }); });
  connect(CmdViewFields_, &QPushButton::clicked, this, &QLMTForm::ShowFields);
  connect(cmdAbout_, &QPushButton::clicked, this, &QLMTForm::ShowAbout);
  connect(cmdHelp_, &QPushButton::clicked, this, [this] { ShowHelpDocument(ui_); });
  connect(ComConvert_, &QToolButton::clicked, this, &QLMTForm::ConvertNow);
  connect(CmdEnd_, &QToolButton::clicked, this, &QWidget::close);
}

// Rendering follows even when the controller ignored the event. A check box has already changed
// its own tick by the time it reports a click, and Render puts it back to what the state says.
template <typename Handler>
void QLMTForm::Handle(Handler handler) {
  handler();
  Render();
}

// Copies in one direction only: nothing is read back from the controls. A new state field becomes
// visible only when it is copied here.
void QLMTForm::Render() {
  const MainFormState& s = controller_->State();
  txtInstructions_->setPlainText(DisplayText(s.txtInstructions.text));
  ShowText(txtXdfFilename_, s.txtXdfFilename);
  cmdXdfSelect_->setEnabled(s.cmdXdfSelect.enabled);
  Label3_->setEnabled(s.Label3.enabled);
  Label4_->setEnabled(s.Label4.enabled);
  Label5_->setEnabled(s.Label5.enabled);
  Label6_->setEnabled(s.Label6.enabled);
  ShowText(LabDBName_, s.LabDBName);
  ShowText(LabCreatorID_, s.LabCreatorID);
  ShowText(LabType_, s.LabType);
  ShowText(LabNumFields_, s.LabNumFields);
  CmdViewFields_->setEnabled(s.CmdViewFields.enabled);

  // An exclusive group cannot show "neither"; it is opened up while the ticks are set.
  options_->setExclusive(false);
  OptImport_->setChecked(s.OptImport.checked);
  OptExp_->setChecked(s.OptExp.checked);
  options_->setExclusive(true);
  OptImport_->setEnabled(s.OptImport.enabled);
  OptExp_->setEnabled(s.OptExp.enabled);
  chkCSV_->setChecked(s.chkCSV.checked);
  chkCSV_->setEnabled(s.chkCSV.enabled);
  chkUtf8_->setChecked(s.chkUtf8.checked);
  chkUtf8_->setEnabled(s.chkUtf8.enabled);

  ShowText(lblSource_, s.lblSource);
  ShowText(txtInputFilename_, s.txtInputFilename);
  cmdInputSelect_->setEnabled(s.cmdInputSelect.enabled);
  ShowText(lblDest_, s.lblDest);
  ShowText(txtDestFilename_, s.txtDestFilename);
  cmdDestSelect_->setEnabled(s.cmdDestSelect.enabled);
}

// Replaces the whole text, which sends the view back to the top; that is why the position is read
// before and restored after. If the log has become shorter, the scroll bar limits the value: an
// old position of 12 in a range of 0 to 3 becomes 3.
void QLMTForm::ShowStatus() {
  // The log keeps its scroll position: new lines never move the view.
  QScrollBar* bar = TxtStatus_->verticalScrollBar();
  const int position = bar->value();
  TxtStatus_->setPlainText(DisplayText(controller_->State().TxtStatus));
  bar->setValue(position);
  // Paints now instead of waiting for the event loop, which a running conversion holds up. The
  // text is drawn on the viewport, so that is the widget to repaint.
  TxtStatus_->viewport()->repaint();
}

// The text of the log belongs to the controller's state; a line put straight into the box would be
// lost at the next ShowStatus.
void QLMTForm::gAddStatus(const std::string& Stat2Add) {
  controller_->gAddStatus(Stat2Add);
}

// The dialog borrows the definition only while exec() runs. Being modal, it keeps input from this
// window meanwhile, so the user cannot open another definition under it.
void QLMTForm::ShowFields() {
  if (controller_->Busy() || controller_->CurrentXDF() == nullptr) return;
  frmFields fields(this);
  fields.XDF = controller_->CurrentXDF();
  fields.exec();
}

void QLMTForm::ShowAbout() {
  frmAbout about(this);
  about.exec();
}

// Handle returns when the controller's run is over, and a close request may have been noted in the
// meantime. If this call came in while an outer run was still busy, the controller did nothing and
// the flag is kept for the outer call to act on.
void QLMTForm::ConvertNow() {
  Handle([this] { controller_->ClickConvertNow(); });
  if (close_pending_ && !controller_->Busy()) {
    close_pending_ = false;
    // Posted rather than called, so that the click handler returns before the window closes. The
    // request passes through closeEvent again and QueryClose still has its say.
    QTimer::singleShot(0, this, &QWidget::close);
  }
}

void QLMTForm::closeEvent(QCloseEvent* event) {
  if (controller_->Busy()) {
    // A run is using the definition and this window: close once it has finished.
    close_pending_ = true;
    event->ignore();
    return;
  }
  // The controller may refuse, and the window then stays open with nothing unloaded. Unload must
  // therefore come after this answer.
  if (!controller_->QueryClose()) {
    event->ignore();
    return;
  }
  controller_->Unload();
  Render();
  event->accept();
}

namespace {

// The one local .pdb or .xdf file a drag carries; empty for anything else.
QString DroppedFile(const QMimeData* data) {
  // A drag of two files counts as nothing usable, just like one without any file.
  if (data == nullptr || !data->hasUrls() || data->urls().size() != 1) return {};
  const QUrl url = data->urls().front();
  if (!url.isLocalFile()) return {};
  const QString path = url.toLocalFile();
  // Only the end of the name counts, in either case: GAMES.PDB is taken, games.pdb.txt is not.
  const bool known = path.endsWith(QStringLiteral(".pdb"), Qt::CaseInsensitive) ||
                     path.endsWith(QStringLiteral(".xdf"), Qt::CaseInsensitive);
  return known ? path : QString();
}

}  // namespace

// A drag that is not accepted here brings no dropEvent, and the desktop shows the pointer for a
// refused drop.
void QLMTForm::dragEnterEvent(QDragEnterEvent* event) {
  if (!controller_->Busy() && !DroppedFile(event->mimeData()).isEmpty()) {
    event->acceptProposedAction();
  }
}

// The file is looked up again from the drop's own data. Handle shows the result, such as the newly
// opened definition.
void QLMTForm::dropEvent(QDropEvent* event) {
  const QString path = DroppedFile(event->mimeData());
  if (path.isEmpty()) return;
  Handle([this, &path] { controller_->DropFile(path.toStdString()); });
  event->acceptProposedAction();
}

// Size and position are set at the first showing only; when the window is shown again later, it
// keeps what the user gave it.
void QLMTForm::showEvent(QShowEvent* event) {
  if (!centred_) {
    centred_ = true;
    // The designed size, or more where the fonts need it.
    resize(minimumSizeHint().expandedTo(QSize(TwipsX(this, 9600), TwipsY(this, 5600))));
    if (const QScreen* where = screen()) {
      // Must follow the resize, as it uses the new size. For an available area of 1920 by 1040 and
      // a window of 640 by 400, the centres (959, 519) and (319, 199) give a top left corner of
      // (640, 320).
      move(where->availableGeometry().center() - rect().center());
    }
  }
  QWidget::showEvent(event);
}

}  // namespace quillmate
