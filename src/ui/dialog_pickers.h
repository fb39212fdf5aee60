// The window's pickers as modal dialogs owned by the window.
#pragma once

#include "ui/pickers.h"

class QWidget;

namespace quillmate {

class DialogPickers : public PickerService {
 public:
  explicit DialogPickers(QWidget* owner) : owner_(owner) {}
  PickResult PickFile(const std::string& Title, const std::string& Path,
                      const std::string& Pattern) override;
  PickResult PickFolder(const std::string& DialogTitle, const std::string& Path) override;

 private:
  QWidget* owner_;
};

}  // namespace quillmate
