// The folder list of the Win32 pickers over a real list box: opening an entry, a step up
// the chain or down into a sub-folder, opens that folder and shows its path.
#include "win32/picker_lists.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "support/temp_folder.h"
#include "util/platform/files.h"
#include "util/platform/wide_text_windows.h"

namespace quillmate {
namespace {

using testing::TempFolder;

// A hidden list box of this thread, destroyed with the test.
class ListBox {
 public:
  ListBox()
      : window_(::CreateWindowExW(0, L"LISTBOX", L"", WS_POPUP | LBS_NOTIFY, 0, 0, 200, 200,
                                  nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr)) {}
  ~ListBox() { ::DestroyWindow(window_); }
  HWND Handle() const { return window_; }

 private:
  HWND window_;
};

// The index of the entry shown as `name` (blanks before it mark its depth), or -1.
int IndexOf(HWND list, const std::wstring& name) {
  const auto count = static_cast<int>(::SendMessageW(list, LB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    const auto length = ::SendMessageW(list, LB_GETTEXTLEN, i, 0);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    ::SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(length));
    if (text.substr(text.find_first_not_of(L' ')) == name) return i;
  }
  return -1;
}

TEST(FolderListBox, OpeningAnEntryOpensItsFolderUpOrDown) {
  TempFolder folder;
  CreateFolder(folder.File("日本 データ"));
  CreateFolder(folder.File("日本 データ\\inner"));
  const std::wstring top = ExistingFolder(ToWide(folder.Path()));
  ASSERT_FALSE(top.empty());
  const std::wstring name = top.substr(top.find_last_of(L'\\') + 1);
  ListBox box;
  // Wine makes windows only on a display: scripts/test-windows.sh runs this again on its
  // virtual one.
  if (box.Handle() == nullptr) GTEST_SKIP() << "no window can be made here";
  FolderListBox list;
  list.Attach(box.Handle());
  ASSERT_TRUE(list.SetPath(top));

  // Down, twice: each opened entry's path is read before the list is made anew.
  for (const std::wstring& below : {std::wstring(L"日本 データ"), std::wstring(L"inner")}) {
    const int index = IndexOf(box.Handle(), below);
    ASSERT_GE(index, 0) << FromWide(below);
    ::SendMessageW(box.Handle(), LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    ASSERT_TRUE(list.OpenHighlighted());
  }
  EXPECT_EQ(list.Path(), top + L"\\日本 データ\\inner");
  // Up the chain, to the folder made for the test.
  ::SendMessageW(box.Handle(), LB_SETCURSEL, static_cast<WPARAM>(IndexOf(box.Handle(), name)), 0);
  ASSERT_TRUE(list.OpenHighlighted());
  EXPECT_EQ(list.Path(), top);
  // The opened folder is the highlighted entry.
  EXPECT_EQ(::SendMessageW(box.Handle(), LB_GETCURSEL, 0, 0), IndexOf(box.Handle(), name));
}

}  // namespace
}  // namespace quillmate
