/*
 * Records each question first, then answers it from the front of the queue for its kind, so a
 * queued Yes never serves an input box; a message is only recorded.
 */
#include "toolkit/prompter.h"

namespace corvane::toolkit {

void ScriptedPrompter::message(const std::string& text, const std::string& title, MessageIcon) {
  asked_.push_back({Asked::Kind::Message, text, title, ""});
}

bool ScriptedPrompter::yesNo(const std::string& text, const std::string& title, MessageIcon) {
  asked_.push_back({Asked::Kind::YesNo, text, title, ""});
  if (yesNo_.empty()) return false;
  bool a = yesNo_.front();
  yesNo_.pop_front();
  return a;
}

std::string ScriptedPrompter::input(const std::string& prompt, const std::string& title,
                                    const std::string& defaultAnswer) {
  asked_.push_back({Asked::Kind::Input, prompt, title, defaultAnswer});
  // The default stands in only when the queue is empty: a queued "" is returned as it is, which
  // reads as a cancelled box.
  if (inputs_.empty()) return defaultAnswer;
  std::string a = inputs_.front();
  inputs_.pop_front();
  return a;
}

SaveChoice ScriptedPrompter::saveDiscardCancel(const std::string& text, const std::string& title, MessageIcon) {
  asked_.push_back({Asked::Kind::SaveDiscardCancel, text, title, ""});
  if (saveChoices_.empty()) return SaveChoice::Cancel;
  const SaveChoice a = saveChoices_.front();
  saveChoices_.pop_front();
  return a;
}

}  // namespace corvane::toolkit
