// Every message box and input box of the program goes through a Prompter, so tests answer
// them and the headless commands run without a display.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace corvane::toolkit {

enum class MessageIcon { None, Information, Question, Warning, Critical };

// The answers to a question about changes that would otherwise be lost.
enum class SaveChoice { Save, Discard, Cancel };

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
  // Whether to save changes before they are lost, with the buttons Save, Discard and Cancel;
  // a box closed without a choice is Cancel.
  virtual SaveChoice saveDiscardCancel(const std::string& text, const std::string& title,
                                       MessageIcon icon = MessageIcon::Warning) = 0;
};

// Answers from a script and records what was asked, for tests and headless runs.
class ScriptedPrompter : public Prompter {
 public:
  struct Asked {
    enum class Kind { Message, YesNo, Input, SaveDiscardCancel } kind;
    std::string text, title, defaultAnswer;
  };

  void message(const std::string& text, const std::string& title, MessageIcon icon) override;
  bool yesNo(const std::string& text, const std::string& title, MessageIcon icon) override;
  std::string input(const std::string& prompt, const std::string& title,
                    const std::string& defaultAnswer) override;
  SaveChoice saveDiscardCancel(const std::string& text, const std::string& title, MessageIcon icon) override;

  // Answers are taken in order; with none left a question gets No, an input box its default
  // answer and a save question Cancel (nothing is lost, nothing is written).
  void answerYesNo(bool yes) { yesNo_.push_back(yes); }
  void answerInput(std::string text) { inputs_.push_back(std::move(text)); }
  void answerSaveChoice(SaveChoice choice) { saveChoices_.push_back(choice); }

  const std::vector<Asked>& asked() const { return asked_; }
  void forget() { asked_.clear(); }

 private:
  std::deque<bool> yesNo_;
  std::deque<std::string> inputs_;
  std::deque<SaveChoice> saveChoices_;
  std::vector<Asked> asked_;
};

}  // namespace corvane::toolkit
