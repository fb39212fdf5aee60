// The pictures of the main window's two large buttons, drawn rather than shipped so they
// stay sharp at any scale.
#pragma once

#include <QIcon>

namespace quillmate {

// Two arrows passing each other: data going one way or the other.
QIcon ConvertPicture();
// An open door.
QIcon ExitPicture();

}  // namespace quillmate
