// What a run tells the person using the program, and asks them: one interface for the
// console, the window and the tests. A run reaches the person through the front end it is
// given and no other way.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "format/pdb_reader.h"
#include "util/platform/user_interface.h"

namespace quillmate {

class FrontEnd : public UserInterface {
 public:
  // A line for the status log.
  virtual void Status(const std::string& line) = 0;
  // `done` of `total` records are through (total 0: not known ahead); told once per record,
  // so a window stays alive during a long run.
  virtual void Progress(std::int64_t done, std::int64_t total) = 0;
  // A damaged place a salvaging run found, told as it is found.
  virtual void Damage(const ReadDamage& damage) = 0;
  // A value the run could not carry across as it stood, with its place and what became of
  // it.
  virtual void NotCarried(const std::string& message) = 0;
};

// The command line's front end: messages and boxes on standard error ("duvoduvo: ..." and
// "title: text"), boxes answered at once as nobody is there to press a button; no status
// log, progress or cursor.
class ConsoleFrontEnd : public FrontEnd {
 public:
  MsgResult MessageBox(const std::string& text, MsgIcon icon, MsgButtons buttons,
                       const std::string& title) override;
  std::string Prompt(const std::string& prompt, const std::string& title) override;
  void SetWaitCursor(bool) override {}
  void ProcessPendingEvents() override {}
  void Status(const std::string&) override {}
  void Progress(std::int64_t, std::int64_t) override {}
  void Damage(const ReadDamage& damage) override;
  void NotCarried(const std::string& message) override;

 private:
  ConsoleUserInterface console_;
};

// For a run nobody watches (a batch job, a test): tells nothing and answers boxes as the
// console does.
class SilentFrontEnd : public FrontEnd {
 public:
  MsgResult MessageBox(const std::string&, MsgIcon, MsgButtons buttons,
                       const std::string&) override {
    return UnattendedAnswer(buttons);
  }
  std::string Prompt(const std::string&, const std::string&) override { return {}; }
  void SetWaitCursor(bool) override {}
  void ProcessPendingEvents() override {}
  void Status(const std::string&) override {}
  void Progress(std::int64_t, std::int64_t) override {}
  void Damage(const ReadDamage&) override {}
  void NotCarried(const std::string&) override {}
};

// Passes everything on to another front end; a front end that changes one thing derives
// from it.
class ForwardingFrontEnd : public FrontEnd {
 public:
  explicit ForwardingFrontEnd(FrontEnd& inner) : inner_(inner) {}
  MsgResult MessageBox(const std::string& text, MsgIcon icon, MsgButtons buttons,
                       const std::string& title) override {
    return inner_.MessageBox(text, icon, buttons, title);
  }
  std::string Prompt(const std::string& prompt, const std::string& title) override {
    return inner_.Prompt(prompt, title);
  }
  void SetWaitCursor(bool waiting) override { inner_.SetWaitCursor(waiting); }
  void ProcessPendingEvents() override { inner_.ProcessPendingEvents(); }
  void Status(const std::string& line) override { inner_.Status(line); }
  void Progress(std::int64_t done, std::int64_t total) override { inner_.Progress(done, total); }
  void Damage(const ReadDamage& damage) override { inner_.Damage(damage); }
  void NotCarried(const std::string& message) override { inner_.NotCarried(message); }

 private:
  FrontEnd& inner_;
};

// Another front end without its status lines: a run that shows no progress still tells
// everything else.
class WithoutStatusLines : public ForwardingFrontEnd {
 public:
  using ForwardingFrontEnd::ForwardingFrontEnd;
  void Status(const std::string&) override {}
};

// Another front end, counting the damaged places and the values not carried across it is
// told: a run that went on past one (a picture that cannot be drawn, left empty; a date
// that does not read, left out) ends partial.
class LossCount : public ForwardingFrontEnd {
 public:
  using ForwardingFrontEnd::ForwardingFrontEnd;
  void Damage(const ReadDamage& damage) override {
    ++told;
    ForwardingFrontEnd::Damage(damage);
  }
  void NotCarried(const std::string& message) override {
    ++told;
    ForwardingFrontEnd::NotCarried(message);
  }
  int told = 0;
};

// Another front end, keeping each value not carried across it is told in `list`: the
// outcome of a run holds them.
class NotCarriedList : public ForwardingFrontEnd {
 public:
  NotCarriedList(FrontEnd& inner, std::vector<std::string>& list)
      : ForwardingFrontEnd(inner), list_(list) {}
  void NotCarried(const std::string& message) override {
    list_.push_back(message);
    ForwardingFrontEnd::NotCarried(message);
  }

 private:
  std::vector<std::string>& list_;
};

// Another front end for a run that may lose nothing (--strict): a damaged place or a value
// not carried across fails the run there (error 5 naming it), before anything is written.
class LossFails : public ForwardingFrontEnd {
 public:
  using ForwardingFrontEnd::ForwardingFrontEnd;
  void Damage(const ReadDamage& damage) override;
  void NotCarried(const std::string& message) override;
};

}  // namespace quillmate
