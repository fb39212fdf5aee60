#include "app/run_messages.h"

#include "util/error.h"
#include "util/platform/user_interface.h"

namespace quillmate {

void EndWaiting() {
  Ui().SetWaitCursor(false);
  Ui().ProcessPendingEvents();
}

void ShowRunError(const std::string& text) {
  Ui().MessageBox(text, MsgIcon::kStop, MsgButtons::kOk, kRunErrorTitle);
}

}  // namespace quillmate
