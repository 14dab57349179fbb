// Every message box and input box of the program goes through a Prompter, so tests answer
// them and the headless commands run without a display.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace corvane::toolkit {

enum class MessageIcon { None, Information, Question, Warning, Critical };

class Prompter {
 public:
  virtual ~Prompter() = default;
  // A message with an OK button.
  virtual void message(const std::string& text, const std::string& title = "",
                       MessageIcon icon = MessageIcon::None) = 0;
  // A Yes/No question; true for Yes.
  virtual bool yesNo(const std::string& text, const std::string& title,
                     MessageIcon icon = MessageIcon::Question) = 0;
  // An input box; a cancelled box gives "".
  virtual std::string input(const std::string& prompt, const std::string& title,
                            const std::string& defaultAnswer) = 0;
};

// Answers from a script and records what was asked, for tests and headless runs.
class ScriptedPrompter : public Prompter {
 public:
  struct Asked {
    enum class Kind { Message, YesNo, Input } kind;
    std::string text, title, defaultAnswer;
  };

  void message(const std::string& text, const std::string& title, MessageIcon icon) override;
  bool yesNo(const std::string& text, const std::string& title, MessageIcon icon) override;
  std::string input(const std::string& prompt, const std::string& title,
                    const std::string& defaultAnswer) override;

  // Answers are taken in order; with none left a question gets No and an input box its
  // default answer.
  void answerYesNo(bool yes) { yesNo_.push_back(yes); }
  void answerInput(std::string text) { inputs_.push_back(std::move(text)); }

  const std::vector<Asked>& asked() const { return asked_; }
  void forget() { asked_.clear(); }

 private:
  std::deque<bool> yesNo_;
  std::deque<std::string> inputs_;
  std::vector<Asked> asked_;
};

}  // namespace corvane::toolkit
