/*
 * Small helpers that end a run's waiting state and show its failure through UserInterface.
 */
#include "app/run_messages.h"

namespace quillmate {

void EndWaiting(UserInterface& ui) {
  ui.SetWaitCursor(false);
  ui.ProcessPendingEvents();
}

void ShowRunError(UserInterface& ui, const std::string& text) {
  ui.MessageBox(text, MsgIcon::kStop, MsgButtons::kOk, kRunErrorTitle);
}

}  // namespace quillmate
