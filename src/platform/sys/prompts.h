#pragma once
// Message and input boxes. Programs show real dialogs; tests install a scripted answerer,
// so every prompt a test triggers is asserted and no test opens a real modal dialog.
#include <QString>

#include <optional>

namespace platform::sys {

// Button sets, icons and answers keep the numbers the message rules are written in, so a
// style is "buttons + icon" as in OkCancel | Question.
namespace Msg {
enum Style : int {
  Ok = 0,
  OkCancel = 1,
  AbortRetryIgnore = 2,
  YesNoCancel = 3,
  YesNo = 4,
  RetryCancel = 5,
  Critical = 16,
  Question = 32,
  Exclamation = 48,
  Information = 64,
  DefaultButton2 = 256,
  DefaultButton3 = 512,
};
enum Answer : int { AnsOk = 1, AnsCancel = 2, AnsAbort = 3, AnsRetry = 4, AnsIgnore = 5, AnsYes = 6, AnsNo = 7 };
}  // namespace Msg

class Prompter {
 public:
  virtual ~Prompter() = default;
  // Returns one of Msg::Answer.
  virtual int message(const QString& prompt, int style, const QString& title) = 0;
  // The typed text, or nothing when cancelled.
  virtual std::optional<QString> input(const QString& prompt, const QString& title,
                                       const QString& defaultText) = 0;
};

Prompter& prompter();
// Installs another prompter (tests); nullptr restores the dialog prompter.
void setPrompter(Prompter* p);

inline int msgBox(const QString& prompt, int style = Msg::Ok, const QString& title = {}) {
  return prompter().message(prompt, style, title);
}
inline std::optional<QString> inputBox(const QString& prompt, const QString& title = {},
                                       const QString& defaultText = {}) {
  return prompter().input(prompt, title, defaultText);
}

}  // namespace platform::sys
