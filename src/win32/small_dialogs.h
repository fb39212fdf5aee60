// The field list (frmFields) and the About box (frmAbout) of the Win32 window.
#pragma once

#include <windows.h>

#include "format/qm_xdf.h"

namespace quillmate {

// Lists the number, name and type of each field of `xdf`; modal, owned by `owner`.
void ShowFieldList(HWND owner, const qmXDF& xdf);
// The program's name, icon and version; modal, owned by `owner`.
void ShowAboutBox(HWND owner);

}  // namespace quillmate
