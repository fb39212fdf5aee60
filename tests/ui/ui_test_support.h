// Shared helpers of the window tests: scripted pickers, a scripted user interface that only
// takes answers for questions, temporary files and widget lookup by object name.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "form/pickers.h"
#include "support/scripted_front_end.h"
#include "util/platform/user_interface.h"

namespace quillmate::testing {

// Answers the window's picker requests from a queue and records them.
class ScriptedPickers : public PickerService {
 public:
  struct Request {
    std::string kind;  // "file" or "folder"
    std::string title;
    std::string path;
    std::string pattern;
  };

  PickResult PickFile(const std::string& Title, const std::string& Path,
                      const std::string& Pattern) override {
    requests.push_back({"file", Title, Path, Pattern});
    return Next();
  }
  PickResult PickFolder(const std::string& DialogTitle, const std::string& Path) override {
    requests.push_back({"folder", DialogTitle, Path, ""});
    return Next();
  }

  void Choose(const std::string& value) { answers.push_back({true, value}); }
  void Cancel() { answers.push_back({false, ""}); }

  std::deque<PickResult> answers;
  std::vector<Request> requests;

 private:
  PickResult Next() {
    if (answers.empty()) return {};
    PickResult next = answers.front();
    answers.pop_front();
    return next;
  }
};

// Boxes with only an OK button are recorded without taking an answer from the queue, so a
// test scripts just the questions (Yes/No, Yes/No/Cancel). Optionally lets Qt events through
// where a run does, as the window's real service does.
class QuestionScriptedUi : public ScriptedFrontEnd {
 public:
  MsgResult MessageBox(const std::string& text, MsgIcon icon, MsgButtons buttons,
                       const std::string& title) override {
    if (buttons == MsgButtons::kOk) {
      messages.push_back({text, icon, buttons, title.empty() ? std::string(kAppTitle) : title});
      return MsgResult::kOk;
    }
    return ScriptedFrontEnd::MessageBox(text, icon, buttons, title);
  }
  void ProcessPendingEvents() override {
    ScriptedFrontEnd::ProcessPendingEvents();
    if (let_events_through) QCoreApplication::processEvents();
    if (during_events) {
      // Once: input that a person gives while a run is busy.
      auto input = std::move(during_events);
      during_events = nullptr;
      input();
    }
  }

  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const Message& m : messages) texts.push_back(m.text);
    return texts;
  }
  int CountButtons(MsgButtons buttons) const {
    int n = 0;
    for (const Message& m : messages) n += m.buttons == buttons ? 1 : 0;
    return n;
  }

  bool let_events_through = false;
  std::function<void()> during_events;
};

// Runs `act` on the next modal dialog once it is shown, trying again on every turn of the
// event loop until one is (a dialog that never appears ends in the test's timeout).
inline void OnModal(std::function<void(QWidget*)> act) {
  QTimer::singleShot(0, [act] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr) {
      OnModal(act);
      return;
    }
    act(modal);
  });
}

inline std::string Join(const QString& folder, const char* name) {
  return QDir(folder).filePath(QString::fromUtf8(name)).toStdString();
}

inline bool WriteFile(const std::string& path, const std::string& bytes) {
  QFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  return file.write(bytes.data(), static_cast<qint64>(bytes.size())) ==
         static_cast<qint64>(bytes.size());
}

inline std::string ReadFile(const std::string& path) {
  QFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll().toStdString();
}

inline bool Exists(const std::string& path) {
  return QFile::exists(QString::fromStdString(path));
}

// A definition file as Save writes it: data file, database, name/type/creator/count, fields.
inline std::string XdfText(const std::string& data, const std::string& pdb,
                           const std::string& fields_line = "\"Name\",0,\"Qty\",4",
                           int num_fields = 2) {
  std::string text = "\"" + data + "\"\r\n\"" + pdb + "\"\r\n\"Orders\",\"DATA\",\"QLMT\"," +
                     std::to_string(num_fields) + "\r\n";
  if (num_fields > 0) text += fields_line + "\r\n";
  return text;
}

// Drags `path` onto `window` and drops it there; returns whether the window took the drag.
inline bool DropOnWindow(QWidget& window, const std::string& path) {
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(QString::fromStdString(path))});
  const QPoint where = window.rect().center();
  QDragEnterEvent enter(where, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&window, &enter);
  if (!enter.isAccepted()) return false;
  QDropEvent drop(QPointF(where), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&window, &drop);
  return drop.isAccepted();
}

template <typename T>
T* Find(QWidget& parent, const char* name) {
  return parent.findChild<T*>(QString::fromLatin1(name));
}

}  // namespace quillmate::testing
