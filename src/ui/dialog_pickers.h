// The window's pickers as modal dialogs owned by the window.
#pragma once

#include "form/pickers.h"
#include "util/platform/user_interface.h"

class QWidget;

namespace quillmate {

class DialogPickers : public PickerService {
 public:
  // The dialogs ask `ui` their questions.
  DialogPickers(QWidget* owner, UserInterface& ui) : owner_(owner), ui_(ui) {}
  PickResult PickFile(const std::string& Title, const std::string& Path,
                      const std::string& Pattern) override;
  PickResult PickFolder(const std::string& DialogTitle, const std::string& Path) override;

 private:
  QWidget* owner_;
  UserInterface& ui_;
};

}  // namespace quillmate
