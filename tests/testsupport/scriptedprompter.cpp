/*
 * While it lives, this is the program's prompter: every prompt is recorded. Message boxes and
 * input boxes take their answers from one shared queue in order, so answers must be queued in the
 * order the prompts come.
 */
#include "testsupport/scriptedprompter.h"

#include <gtest/gtest.h>

namespace testsupport {

ScriptedPrompter::ScriptedPrompter() { platform::sys::setPrompter(this); }
ScriptedPrompter::~ScriptedPrompter() { platform::sys::setPrompter(nullptr); }

QStringList ScriptedPrompter::texts() const {
  QStringList out;
  for (const Prompt& p : prompts_) out << p.text;
  return out;
}

int ScriptedPrompter::message(const QString& prompt, int style, const QString& title) {
  prompts_.push_back({prompt, style, title, false});
  if (answers_.empty()) {
    ADD_FAILURE() << "unscripted message box: " << prompt.toStdString();
    // Without a script, a box whose low four style bits equal Msg::Ok gets AnsOk, any other gets
    // AnsCancel.
    return (style & 0x0F) == platform::sys::Msg::Ok ? platform::sys::Msg::AnsOk
                                                    : platform::sys::Msg::AnsCancel;
  }
  Answer a = answers_.front();
  answers_.pop_front();
  // A queued type() or cancel() entry has reply 0, which a message box takes as AnsOk.
  return a.reply ? a.reply : platform::sys::Msg::AnsOk;
}

void ScriptedPrompter::notice(const QString& prompt, int style, const QString& title) {
  prompts_.push_back({prompt, style, title, false, true});
}

std::optional<QString> ScriptedPrompter::input(const QString& prompt, const QString& title,
                                               const QString& /*defaultText*/) {
  prompts_.push_back({prompt, 0, title, true});
  if (answers_.empty()) {
    ADD_FAILURE() << "unscripted input box: " << prompt.toStdString();
    return std::nullopt;
  }
  Answer a = answers_.front();
  answers_.pop_front();
  if (a.cancelled) return std::nullopt;
  // An entry queued by answer() yields its empty text here.
  return a.text;
}

}  // namespace testsupport
