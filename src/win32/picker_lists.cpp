/*
 * Keeps each list or combo box in step with a vector of what it shows, so that the selected index
 * in the control leads back to the full path or name. The control holds only display text, such as
 * "C:" or an indented folder name. Attach must come first, since the methods talk to the control
 * by messages, and a box's items must stay in the order of its vector.
 */
#include "win32/picker_lists.h"

#include <algorithm>

namespace quillmate {
namespace {

// The highlighted item of a list box, or -1.
int Highlighted(HWND list) {
  // LB_GETCURSEL itself answers LB_ERR, which is -1, when nothing is selected.
  return static_cast<int>(::SendMessageW(list, LB_GETCURSEL, 0, 0));
}

}  // namespace

void DriveComboBox::Attach(HWND box) {
  box_ = box;
  Refresh();
}

void DriveComboBox::Refresh() {
  // Read before roots_ is replaced, because the selected index only has meaning against the old
  // drives; resetting the box then drops the selection.
  const std::wstring chosen = Drive();
  roots_ = DriveRoots();
  ::SendMessageW(box_, CB_RESETCONTENT, 0, 0);
  for (const std::wstring& root : roots_) {
    // "C:" as Windows users know their drives.
    const std::wstring label = root.substr(0, 2);
    ::SendMessageW(box_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(label.c_str()));
  }
  if (!chosen.empty()) SetDriveOf(chosen);
}

std::wstring DriveComboBox::Drive() const {
  const auto index = static_cast<int>(::SendMessageW(box_, CB_GETCURSEL, 0, 0));
  // Covers both no selection (CB_ERR, -1) and an index beyond the known drives.
  if (index < 0 || index >= static_cast<int>(roots_.size())) return {};
  return roots_[static_cast<std::size_t>(index)];
}

bool DriveComboBox::SetDriveOf(const std::wstring& path) {
  // The position in roots_ serves as the index in the box. Setting the selection by message sends
  // no CBN_SELCHANGE, so the dialogs can call this while handling one.
  const std::wstring root = DriveOf(path);
  const auto found = std::find(roots_.begin(), roots_.end(), root);
  if (root.empty() || found == roots_.end()) return false;
  ::SendMessageW(box_, CB_SETCURSEL, static_cast<WPARAM>(found - roots_.begin()), 0);
  return true;
}

bool FolderListBox::SetPath(const std::wstring& folder) {
  // `folder` may be one of entries_ (an opened entry's path): everything is read from it
  // before entries_ is replaced.
  std::vector<FolderEntry> entries = FolderEntries(folder);
  // Leaves before any member or the control is touched, so a failed opening keeps the old list
  // usable.
  if (entries.empty()) return false;
  // The same full form that FolderEntries gives its paths, so the comparison in the loop finds the
  // open folder.
  path_ = ExistingFolder(folder);
  entries_ = std::move(entries);
  ::SendMessageW(list_, WM_SETREDRAW, FALSE, 0);
  ::SendMessageW(list_, LB_RESETCONTENT, 0, 0);
  int current = 0;
  // For "C:\Temp" the list reads "C:\", then "Temp" after two spaces, then its sub-folders after
  // four; index 1 is highlighted. Redrawing is off meanwhile to avoid flicker.
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    // Each entry shifted right by its depth in the folder tree.
    const std::wstring shown =
        std::wstring(static_cast<std::size_t>(entries_[i].depth) * 2, L' ') + entries_[i].name;
    ::SendMessageW(list_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(shown.c_str()));
    if (entries_[i].path == path_) current = static_cast<int>(i);
  }
  ::SendMessageW(list_, LB_SETCURSEL, static_cast<WPARAM>(current), 0);
  ::SendMessageW(list_, WM_SETREDRAW, TRUE, 0);
  ::InvalidateRect(list_, nullptr, TRUE);
  return true;
}

bool FolderListBox::OpenHighlighted() {
  const int index = Highlighted(list_);
  if (index < 0 || index >= static_cast<int>(entries_.size())) return false;
  const std::wstring opened = entries_[static_cast<std::size_t>(index)].path;
  // Fails when the folder has disappeared since it was listed, and the list then stays as it was.
  return SetPath(opened);
}

void FileListBox::SetFolder(const std::wstring& folder) {
  // Kept in the order shown, since SelectedName uses the highlighted index to look the name up
  // here.
  names_ = MatchingFiles(folder, pattern_);
  ::SendMessageW(list_, LB_RESETCONTENT, 0, 0);
  for (const std::wstring& name : names_) {
    ::SendMessageW(list_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
  }
}

std::wstring FileListBox::SelectedName() const {
  const int index = Highlighted(list_);
  if (index < 0 || index >= static_cast<int>(names_.size())) return {};
  return names_[static_cast<std::size_t>(index)];
}

}  // namespace quillmate
