// The prompter of the desktop program: Qt message boxes and input dialogs.
#pragma once

#include "toolkit/prompter.h"

// Declares the prompter that answers the toolkit's questions with Qt dialogs, each opened over the
// one parent widget given at construction.
class QWidget;

namespace corvane::widgets {

class QtPrompter : public toolkit::Prompter {
 public:
  explicit QtPrompter(QWidget* parent = nullptr) : parent_(parent) {}
  void message(const std::string& text, const std::string& title, toolkit::MessageIcon icon) override;
  bool yesNo(const std::string& text, const std::string& title, toolkit::MessageIcon icon) override;
  std::string input(const std::string& prompt, const std::string& title,
                    const std::string& defaultAnswer) override;
  toolkit::SaveChoice saveDiscardCancel(const std::string& text, const std::string& title,
                                        toolkit::MessageIcon icon) override;

 private:
  // Not owned and possibly null, which gives dialogs without a parent; otherwise it must outlive
  // the calls made here.
  QWidget* parent_;
};

}  // namespace corvane::widgets
