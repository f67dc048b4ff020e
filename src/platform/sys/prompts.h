#pragma once
// Message and input boxes. Programs show real dialogs; tests install a scripted answerer,
// so every prompt a test triggers is asserted and no test opens a real modal dialog.
#include <QList>
#include <QPair>
#include <QString>

#include <memory>
#include <optional>

class QMessageBox;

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
  // A box that only tells something: it is shown without waiting for its OK, so timers,
  // sockets and transfers under it go on. A prompter without such boxes asks as message().
  virtual void notice(const QString& prompt, int style, const QString& title) { message(prompt, style, title); }
};

// The text a box shows: the line breaks texts are built with ("\r\n", "\n\r", a lone
// "\r" or "\n") each become one line break.
QString boxText(const QString& prompt);

// The dialog the program shows for a message box, not yet shown; `answers` receives the
// answer of each of its standard buttons, in button order.
std::unique_ptr<QMessageBox> makeMessageBox(const QString& prompt, int style, const QString& title,
                                            QList<QPair<int, int>>* answers = nullptr);

// Loads Qt's own translations for the user's locale (LC_ALL, LC_MESSAGES, LANG), so the
// standard buttons and dialogs speak the user's language. Every program calls it once at
// start, after the application object exists. False when no translation was found (an
// English locale needs none).
bool loadQtTranslations();

Prompter& prompter();
// Installs another prompter (tests); nullptr restores the dialog prompter.
void setPrompter(Prompter* p);

inline int msgBox(const QString& prompt, int style = Msg::Ok, const QString& title = {}) {
  return prompter().message(prompt, style, title);
}
inline void noticeBox(const QString& prompt, int style = Msg::Ok, const QString& title = {}) {
  prompter().notice(prompt, style, title);
}
inline std::optional<QString> inputBox(const QString& prompt, const QString& title = {},
                                       const QString& defaultText = {}) {
  return prompter().input(prompt, title, defaultText);
}

}  // namespace platform::sys
