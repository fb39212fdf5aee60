/*
 * Runs the main window as a modeless dialog that mirrors the controller's state. WM_INITDIALOG
 * leads to Load; after that Handle turns messages into controller calls, and Render copies the
 * resulting state back into the controls, while ShowStatus refreshes the log box separately.
 * window_ is set from Load until WM_DESTROY, and both display methods do nothing outside that
 * span. A close during a conversion is put off: Close sets close_pending_, and ConvertNow posts
 * WM_CLOSE again once the run is over.
 */
#include "win32/qlmt_form.h"

#include <windows.h>
// windows.h comes first.
#include <shellapi.h>

#include <vector>

#include "form/help_manual.h"
#include "util/platform/files.h"
#include "util/platform/wide_text_windows.h"
#include "win32/control_ids.h"
#include "win32/small_dialogs.h"

namespace quillmate {
namespace {

constexpr COLORREF kPaleYellow = RGB(254, 255, 215);
// Posted to itself after a move to a monitor of another DPI: the bold captions again.
constexpr UINT kApplyBold = WM_APP + 1;
constexpr int kBold[] = {ID_LABEL2, ID_LABEL1, ID_FRMXDF, ID_FRMCONVERT, 0};

HICON ProgramIcon(int size_metric) {
  const int side = ::GetSystemMetrics(size_metric);
  return static_cast<HICON>(::LoadImageW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_PROGRAM),
                                         IMAGE_ICON, side, side, LR_DEFAULTCOLOR));
}

// Puts the picture `icon_id` above the caption of a large button, half as high as the
// button; the image list it returns is the caller's to destroy.
HIMAGELIST ShowPicture(HWND dialog, int button_id, int icon_id) {
  const HWND button = ::GetDlgItem(dialog, button_id);
  RECT area;
  ::GetClientRect(button, &area);
  // A client height of 60 gives a 30-pixel picture and, with side / 6 below, a top margin of 5.
  const int side = (area.bottom - area.top) / 2;
  const auto icon =
      static_cast<HICON>(::LoadImageW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(icon_id),
                                      IMAGE_ICON, side, side, LR_DEFAULTCOLOR));
  // The list keeps its own copy of the image, so the icon can be destroyed at once. The button
  // does not take over the list, which must stay alive as long as the button shows it.
  const HIMAGELIST pictures = ::ImageList_Create(side, side, ILC_COLOR32 | ILC_MASK, 1, 0);
  ::ImageList_AddIcon(pictures, icon);
  ::DestroyIcon(icon);
  BUTTON_IMAGELIST shown{pictures, {0, side / 6, 0, 0}, BUTTON_IMAGELIST_ALIGN_TOP};
  ::SendMessageW(button, BCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(&shown));
  return pictures;
}

void ShowEnabled(HWND dialog, int id, const ControlState& state) {
  ::EnableWindow(::GetDlgItem(dialog, id), state.enabled ? TRUE : FALSE);
}

void ShowLabel(HWND dialog, int id, const ControlState& state) {
  ShowText(dialog, id, state.text);
  ShowEnabled(dialog, id, state);
}

void ShowTick(HWND dialog, int id, const ControlState& state) {
  ::CheckDlgButton(dialog, id, state.checked ? BST_CHECKED : BST_UNCHECKED);
  ShowEnabled(dialog, id, state);
}

// The shell's "open" verb, owned by the window; a result above 32 means a program took the
// document.
bool OpenWithShell(HWND owner, const std::string& path) {
  const HINSTANCE result =
      ::ShellExecuteW(owner, L"open", ToWide(path).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
  return reinterpret_cast<INT_PTR>(result) > 32;
}

}  // namespace

// pickers_ is declared before controller_, so it is already built when the controller receives it.
// Both callbacks capture this, which stays valid because the form cannot be copied or moved.
QLMTForm::QLMTForm(const Settings& settings, Win32UserInterface& ui)
    : ui_(ui), pickers_(ui), controller_(pickers_, settings, ui) {
  controller_.on_status_changed = [this] { ShowStatus(); };
  controller_.on_state_changed = [this] { Render(); };
}

// The window goes first, while the brush, icons and image lists it uses still exist. Its
// WM_DESTROY is handled from inside this destructor and still needs ui_. After a normal close
// window_ is already null and the step is skipped.
QLMTForm::~QLMTForm() {
  if (window_ != nullptr) ::DestroyWindow(window_);
  if (yellow_ != nullptr) ::DeleteObject(yellow_);
  if (large_icon_ != nullptr) ::DestroyIcon(large_icon_);
  if (small_icon_ != nullptr) ::DestroyIcon(small_icon_);
  if (convert_picture_ != nullptr) ::ImageList_Destroy(convert_picture_);
  if (exit_picture_ != nullptr) ::ImageList_Destroy(exit_picture_);
}

bool QLMTForm::Create(int show) {
  const HWND made =
      ::CreateDialogParamW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_QLMTFORM), nullptr,
                           ForwardingDialogProc<QLMTForm>, reinterpret_cast<LPARAM>(this));
  if (made == nullptr) return false;
  ::ShowWindow(made, show);
  ::UpdateWindow(made);
  return true;
}

void QLMTForm::Load(HWND dialog) {
  // Must come before the controller loads: Render and ShowStatus return at once while window_ is
  // null.
  window_ = dialog;
  ui_.SetMainWindow(dialog);
  pickers_.SetOwner(dialog);
  yellow_ = ::CreateSolidBrush(kPaleYellow);
  large_icon_ = ProgramIcon(SM_CXICON);
  small_icon_ = ProgramIcon(SM_CXSMICON);
  ::SendMessageW(dialog, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(large_icon_));
  ::SendMessageW(dialog, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small_icon_));
  bold_.Apply(dialog, kBold);
  convert_picture_ = ShowPicture(dialog, ID_COMCONVERT, IDI_CONVERT);
  exit_picture_ = ShowPicture(dialog, ID_CMDEND, IDI_EXIT);
  controller_.Load();
  Render();
  ShowStatus();
}

void QLMTForm::OpenFile(const std::string& path) {
  controller_.DropFile(path);
  Render();
}

void QLMTForm::Render() {
  if (window_ == nullptr) return;
  const MainFormState& s = controller_.State();
  const HWND w = window_;
  ShowText(w, ID_TXTINSTRUCTIONS, s.txtInstructions.text);
  ShowText(w, ID_TXTXDFFILENAME, s.txtXdfFilename.text);
  ShowEnabled(w, ID_CMDXDFSELECT, s.cmdXdfSelect);
  ShowEnabled(w, ID_LABEL3, s.Label3);
  ShowEnabled(w, ID_LABEL4, s.Label4);
  ShowEnabled(w, ID_LABEL5, s.Label5);
  ShowEnabled(w, ID_LABEL6, s.Label6);
  ShowLabel(w, ID_LABDBNAME, s.LabDBName);
  ShowLabel(w, ID_LABCREATORID, s.LabCreatorID);
  ShowLabel(w, ID_LABTYPE, s.LabType);
  ShowLabel(w, ID_LABNUMFIELDS, s.LabNumFields);
  ShowEnabled(w, ID_CMDVIEWFIELDS, s.CmdViewFields);
  ShowTick(w, ID_OPTIMPORT, s.OptImport);
  ShowTick(w, ID_OPTEXP, s.OptExp);
  ShowTick(w, ID_CHKCSV, s.chkCSV);
  ShowTick(w, ID_CHKUTF8, s.chkUtf8);
  ShowLabel(w, ID_LBLSOURCE, s.lblSource);
  ShowText(w, ID_TXTINPUTFILENAME, s.txtInputFilename.text);
  ShowEnabled(w, ID_CMDINPUTSELECT, s.cmdInputSelect);
  ShowLabel(w, ID_LBLDEST, s.lblDest);
  ShowText(w, ID_TXTDESTFILENAME, s.txtDestFilename.text);
  ShowEnabled(w, ID_CMDDESTSELECT, s.cmdDestSelect);
}

void QLMTForm::ShowStatus() {
  if (window_ == nullptr) return;
  // The log keeps its scroll position: new lines never move the view.
  const HWND box = ::GetDlgItem(window_, ID_TXTSTATUS);
  const auto first = ::SendMessageW(box, EM_GETFIRSTVISIBLELINE, 0, 0);
  ::SetWindowTextW(box, ControlText(controller_.State().TxtStatus).c_str());
  ::SendMessageW(box, EM_LINESCROLL, 0, first);
  ::UpdateWindow(box);
}

void QLMTForm::ShowHelp() {
  const HWND owner = window_;
  ShowHelpDocument(
      ProgramFolder(), [owner](const std::string& path) { return OpenWithShell(owner, path); },
      ui_);
}

void QLMTForm::ConvertNow() {
  controller_.ClickConvertNow();
  Render();
  // A close asked for during the run is carried out now, through the message queue, so that it
  // passes Close and QueryClose in the usual way. The Busy() test leaves it pending while a run is
  // still going on.
  if (close_pending_ && !controller_.Busy()) {
    close_pending_ = false;
    ::PostMessageW(window_, WM_CLOSE, 0, 0);
  }
}

void QLMTForm::Close() {
  if (controller_.Busy()) {
    // A run is using the definition and this window: close once it has finished.
    close_pending_ = true;
    return;
  }
  // When QueryClose returns false the window stays open. Unload comes before DestroyWindow, while
  // window_ and the controls still exist.
  if (!controller_.QueryClose()) return;
  controller_.Unload();
  ::DestroyWindow(window_);
}

void QLMTForm::Drop(HDROP drop) {
  // One file only, as the Qt window takes it; the controller refuses other kinds.
  if (::DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0) == 1) {
    // The length leaves out the terminating NUL, so C:\a.pdb gives 8 and needs a buffer of 9.
    const UINT length = ::DragQueryFileW(drop, 0, nullptr, 0);
    std::vector<wchar_t> name(length + 1, L'\0');
    ::DragQueryFileW(drop, 0, name.data(), length + 1);
    controller_.DropFile(FromWide(name.data()));
    Render();
  }
  ::DragFinish(drop);
}

void QLMTForm::Command(int id) {
  switch (id) {
    case ID_OPTIMPORT:
      controller_.ClickImport();
      break;
    case ID_OPTEXP:
      controller_.ClickExport();
      break;
    case ID_CHKCSV:
      controller_.ClickCsv();
      break;
    case ID_CHKUTF8:
      controller_.ClickUtf8();
      break;
    case ID_CMDXDFSELECT:
      controller_.ClickXdfSelect();
      break;
    case ID_CMDINPUTSELECT:
      controller_.ClickInputSelect();
      break;
    case ID_CMDDESTSELECT:
      controller_.ClickDestSelect();
      break;
    case ID_CMDVIEWFIELDS:
      // The list works on a reference to the controller's definition, so it is not opened during a
      // run or when there is no definition.
      if (!controller_.Busy() && controller_.CurrentXDF() != nullptr) {
        ShowFieldList(window_, *controller_.CurrentXDF());
      }
      return;
    case ID_CMDABOUT:
      ShowAboutBox(window_);
      return;
    case ID_CMDHELP:
      ShowHelp();
      return;
    case ID_COMCONVERT:
      ConvertNow();
      return;
    // Goes through WM_CLOSE so that this button gets the same busy check and QueryClose as the
    // title bar's close button.
    case ID_CMDEND:
      ::PostMessageW(window_, WM_CLOSE, 0, 0);
      return;
    default:
      return;
  }
  Render();
}

// For the colour messages Windows takes the dialog procedure's return value itself as the brush.
// The brush fills the control and SetBkColor the cells behind the letters, so both need the same
// colour. FALSE leaves a control its default colours.
INT_PTR QLMTForm::PaleYellow(HDC context, HWND control) {
  const int id = ::GetDlgCtrlID(control);
  if (id != ID_PICTURE1 && id != ID_LABEL2 && id != ID_TXTINSTRUCTIONS) return FALSE;
  ::SetBkColor(context, kPaleYellow);
  ::SetTextColor(context, RGB(0, 0, 0));
  return reinterpret_cast<INT_PTR>(yellow_);
}

INT_PTR QLMTForm::Handle(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_INITDIALOG:
      Load(dialog);
      return TRUE;
    case WM_COMMAND:
      // BN_CLICKED is 0; notifications with another code, such as an edit box's EN_CHANGE, are
      // dropped here.
      if (HIWORD(wparam) == BN_CLICKED) Command(LOWORD(wparam));
      return TRUE;
    case WM_HELP:
      // F1: the manual, as the Help button.
      ShowHelp();
      return TRUE;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
      return PaleYellow(reinterpret_cast<HDC>(wparam), reinterpret_cast<HWND>(lparam));
    case WM_SETCURSOR:
      // Outside a wait, FALSE lets Windows choose the cursor. During one, the TRUE stored in
      // DWLP_MSGRESULT is the message's real result and stops Windows from setting the cursor
      // again.
      if (!ui_.Waiting()) return FALSE;
      ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
      ::SetWindowLongPtrW(dialog, DWLP_MSGRESULT, TRUE);
      return TRUE;
    case WM_DPICHANGED:
      // Windows scales the dialog and gives every control its new font; the captions are
      // made bold again once it has.
      ::PostMessageW(dialog, kApplyBold, 0, 0);
      return FALSE;
    case kApplyBold:
      bold_.Reset();
      bold_.Apply(dialog, kBold);
      return TRUE;
    case WM_DROPFILES:
      Drop(reinterpret_cast<HDROP>(wparam));
      return TRUE;
    case WM_CLOSE:
      Close();
      return TRUE;
    case WM_DESTROY:
      // From here on Render and ShowStatus do nothing, and the destructor does not destroy the
      // window a second time. PostQuitMessage then ends the program's message loop.
      window_ = nullptr;
      ui_.SetMainWindow(nullptr);
      ::PostQuitMessage(0);
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace quillmate
