/*
 * Reads drives, folders and files from the disk for the picker lists. Paths are first made full
 * and plain by ExistingFolder, whose empty result stands for "no such folder"; DriveOf and
 * FolderEntries build on it. EachEntry walks one folder, and its callers filter and sort what it
 * finds. Nothing is cached, so each call shows the disk as it is at that moment.
 */
#include "win32/folder_entries.h"

#include <windows.h>
// windows.h comes first.
#include <shlwapi.h>

#include <algorithm>
#include <cwctype>
#include <functional>

namespace quillmate {
namespace {

constexpr DWORD kHidden = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;

// True for exactly a letter position, colon and separator, as in "C:\"; neither "C:" nor a share
// path counts.
bool IsRoot(const std::wstring& path) {
  return path.size() == 3 && path[1] == L':' && path[2] == L'\\';
}

std::wstring Join(const std::wstring& folder, const std::wstring& name) {
  // A root already ends in a separator: "C:\" and "Temp" give "C:\Temp", as do "C:" plus a
  // separator for other folders such as "C:\A" giving "C:\A\Temp".
  if (!folder.empty() && folder.back() == L'\\') return folder + name;
  return folder + L"\\" + name;
}

bool LessIgnoringCase(const std::wstring& a, const std::wstring& b) {
  // Compares ordinally, so the order does not depend on the user's locale; -1 says that the texts
  // end at their NUL. Equal names give false, as std::sort requires.
  return ::CompareStringOrdinal(a.c_str(), -1, b.c_str(), -1, TRUE) == CSTR_LESS_THAN;
}

// Calls `take` with each entry of `folder` but "." and "..".
void EachEntry(const std::wstring& folder,
               const std::function<void(const WIN32_FIND_DATAW&)>& take) {
  WIN32_FIND_DATAW found;
  const HANDLE search = ::FindFirstFileW(Join(folder, L"*").c_str(), &found);
  // A folder that cannot be searched counts as having no entries, and there is no handle to close.
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    const std::wstring name = found.cFileName;
    if (name != L"." && name != L"..") take(found);
  } while (::FindNextFileW(search, &found));
  ::FindClose(search);
}

}  // namespace

std::vector<std::wstring> DriveRoots() {
  std::vector<std::wstring> roots;
  const DWORD drives = ::GetLogicalDrives();
  for (int letter = 0; letter < 26; ++letter) {
    // Bit 0 stands for A, so a mask of binary 1100 gives "C:\" and "D:\".
    if ((drives & (1u << letter)) != 0) roots.push_back(std::wstring(1, L'A' + letter) + L":\\");
  }
  return roots;
}

std::wstring DriveOf(const std::wstring& path) {
  // A relative path is resolved to find its drive. When the folder does not exist, the text itself
  // is used, so "d:\gone" still gives "D:\". The upper-case letter matters because
  // DriveComboBox::SetDriveOf looks for an exact match among the DriveRoots.
  const std::wstring full = ExistingFolder(path);
  const std::wstring& source = full.empty() ? path : full;
  if (source.size() < 2 || source[1] != L':' || !std::iswalpha(source[0])) return {};
  return std::wstring(1, static_cast<wchar_t>(std::towupper(source[0]))) + L":\\";
}

std::wstring DriveCurrentFolder(const std::wstring& root) {
  return root.substr(0, 2);
}

std::wstring ExistingFolder(const std::wstring& folder) {
  if (folder.empty()) return {};
  // Asked with no buffer, the call returns the size including the terminating NUL; the second call
  // returns the length without it. A length that reaches the size therefore means the text did not
  // fit.
  const DWORD size = ::GetFullPathNameW(folder.c_str(), 0, nullptr, nullptr);
  if (size == 0) return {};
  std::wstring full(size, L'\0');
  const DWORD length = ::GetFullPathNameW(folder.c_str(), size, full.data(), nullptr);
  if (length == 0 || length >= size) return {};
  // Separators at the end are cut next, so "C:\Temp\" becomes "C:\Temp", but three characters are
  // kept so that "C:\" stays a root.
  full.resize(length);
  while (full.size() > 3 && full.back() == L'\\') full.pop_back();
  const DWORD attributes = ::GetFileAttributesW(full.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    return {};
  }
  return full;
}

std::vector<FolderEntry> FolderEntries(const std::wstring& folder) {
  std::vector<FolderEntry> entries;
  const std::wstring current = ExistingFolder(folder);
  // An empty result tells the caller that the folder does not exist; an existing one lists at
  // least itself.
  if (current.empty()) return entries;
  // The chain: each step up cuts the last name until the root ("C:\") or a share's top.
  std::vector<std::wstring> chain{current};
  while (!IsRoot(chain.back())) {
    const std::size_t cut = chain.back().find_last_of(L'\\');
    if (cut == std::wstring::npos || cut == 0) break;
    std::wstring parent = chain.back().substr(0, cut);
    // Cutting "C:\A" leaves "C:", which would mean the drive's current folder; the separator makes
    // it the root again and lets IsRoot end the loop.
    if (parent.size() == 2 && parent[1] == L':') parent += L'\\';
    chain.push_back(parent);
  }
  std::reverse(chain.begin(), chain.end());
  // After this loop depth is the length of the chain, one more than the current folder's depth.
  // For "C:\A" the chain gets 0 and 1, and the sub-folders get 2.
  int depth = 0;
  for (const std::wstring& step : chain) {
    const std::size_t cut = step.find_last_of(L'\\');
    const std::wstring name =
        IsRoot(step) || cut == std::wstring::npos ? step : step.substr(cut + 1);
    entries.push_back({step, name, depth++});
  }
  std::vector<std::wstring> below;
  EachEntry(current, [&below](const WIN32_FIND_DATAW& found) {
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 &&
        (found.dwFileAttributes & kHidden) == 0) {
      below.push_back(found.cFileName);
    }
  });
  std::sort(below.begin(), below.end(), LessIgnoringCase);
  for (const std::wstring& name : below) entries.push_back({Join(current, name), name, depth});
  return entries;
}

std::vector<std::wstring> MatchingFiles(const std::wstring& folder, const std::wstring& patterns) {
  std::vector<std::wstring> names;
  EachEntry(folder, [&](const WIN32_FIND_DATAW& found) {
    if ((found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | kHidden)) != 0) return;
    // PathMatchSpecW reads ';' as a separator of patterns and ignores letter case.
    if (::PathMatchSpecW(found.cFileName, patterns.c_str())) names.push_back(found.cFileName);
  });
  std::sort(names.begin(), names.end(), LessIgnoringCase);
  return names;
}

}  // namespace quillmate
