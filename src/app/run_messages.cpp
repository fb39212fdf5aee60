#include "app/run_messages.h"

#include <exception>
#include <new>

#include "util/error.h"
#include "util/platform/user_interface.h"

namespace quillmate {

CaughtError DescribeCurrentException() {
  try {
    throw;
  } catch (const QmError& error) {
    return {error.Number(), error.Description()};
  } catch (const std::bad_alloc&) {
    return {7, "Out of memory"};
  } catch (const std::exception& error) {
    return {51, std::string("Internal error: ") + error.what()};
  } catch (...) {
    return {51, "Internal error"};
  }
}

void EndWaiting() {
  Ui().SetWaitCursor(false);
  Ui().ProcessPendingEvents();
}

void ShowRunError(const std::string& text) {
  Ui().MessageBox(text, MsgIcon::kStop, MsgButtons::kOk, kRunErrorTitle);
}

}  // namespace quillmate
