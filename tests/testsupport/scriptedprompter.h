#pragma once
// Answers message and input boxes from a queue, records every prompt, and fails the
// test on a prompt nobody scripted.
#include <QString>
#include <QStringList>

#include <deque>

#include "platform/sys/prompts.h"

namespace testsupport {

struct Prompt {
  QString text;
  int style = 0;
  QString title;
  bool isInput = false;
  bool isNotice = false;  // shown without waiting for an answer
};

class ScriptedPrompter : public platform::sys::Prompter {
 public:
  ScriptedPrompter();  // installs itself
  ~ScriptedPrompter() override;

  // The answer for the next message box (Msg::AnsOk etc.).
  void answer(int reply) { answers_.push_back({reply, {}, false}); }
  // The text for the next input box; cancel() makes it a cancel.
  void type(const QString& text) { answers_.push_back({0, text, false}); }
  void cancel() { answers_.push_back({0, {}, true}); }

  int message(const QString& prompt, int style, const QString& title) override;
  std::optional<QString> input(const QString& prompt, const QString& title,
                               const QString& defaultText) override;
  // Recorded; needs no scripted answer, since the program does not wait for one.
  void notice(const QString& prompt, int style, const QString& title) override;

  const QList<Prompt>& prompts() const { return prompts_; }
  QStringList texts() const;
  int unanswered() const { return static_cast<int>(answers_.size()); }
  void clear() { prompts_.clear(); answers_.clear(); }

 private:
  struct Answer {
    int reply;
    QString text;
    bool cancelled;
  };
  std::deque<Answer> answers_;
  QList<Prompt> prompts_;
};

}  // namespace testsupport
