// The dialog behind message boxes: the line breaks texts are built with, and the standard
// buttons in the language of the user's locale.
#include <QMessageBox>
#include <QPushButton>

#include <gtest/gtest.h>

#include "platform/sys/prompts.h"

using namespace platform::sys;

namespace {

// CR LF, LF CR, a lone CR and a lone LF each become one LF. A pair is read as a unit, so
// "\r\n\r\n" gives two breaks, not three, and a trailing LF CR leaves one LF.
TEST(MessageBox, EveryKindOfLineBreakIsOneBreak) {
  const struct {
    const char* prompt;
    const char* shown;
  } cases[] = {
      {"one\r\ntwo", "one\ntwo"},       {"one\n\rtwo\n\rthree", "one\ntwo\nthree"},
      {"one\rtwo", "one\ntwo"},         {"one\ntwo", "one\ntwo"},
      {"one\r\n\r\ntwo", "one\n\ntwo"}, {"one\n\r\n\rtwo", "one\n\ntwo"},
      {"end\n\r", "end\n"},
  };
  for (const auto& c : cases) {
    const auto box = makeMessageBox(QString::fromLatin1(c.prompt), Msg::Ok, QStringLiteral("t"));
    // The prompt is percent-encoded so its CR and LF show as %0D and %0A in a failure.
    EXPECT_EQ(box->text(), QString::fromLatin1(c.shown)) << QString::fromLatin1(c.prompt).toUtf8().toPercentEncoding().constData();
  }
}

// Saves the three locale variables before each test and restores them afterwards, unsetting any
// that were unset. It then reloads Qt's translations so later tests see the session's language
// again.
class LocaleVariables : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* v : kNames) saved_ << qgetenv(v);
  }
  void TearDown() override {
    // saved_ is filled in the order of kNames, so index i restores kNames[i].
    for (int i = 0; i < 3; ++i) {
      if (saved_[i].isNull()) qunsetenv(kNames[i]);
      else qputenv(kNames[i], saved_[i]);
    }
    loadQtTranslations();
  }
  static constexpr const char* kNames[3] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  QList<QByteArray> saved_;
};

// Button labels may carry an & that marks the shortcut key. It is removed so the label compares
// with the plain word, and a missing button gives an empty string.
QString buttonText(const QMessageBox& box, QMessageBox::StandardButton b) {
  return box.button(b) ? box.button(b)->text().remove(u'&') : QString();
}

TEST_F(LocaleVariables, StandardButtonsSpeakTheUsersLanguage) {
  // LC_MESSAGES is cleared so a session value takes no part; only LANG and LC_ALL decide.
  qunsetenv("LC_MESSAGES");
  qputenv("LANG", "zh_TW.UTF-8");
  qputenv("LC_ALL", "zh_TW.UTF-8");
  ASSERT_TRUE(loadQtTranslations()) << "Qt's translations (qt6-translations-l10n) are not installed";
  const auto box = makeMessageBox(QStringLiteral("請按「確定」或「取消」"), Msg::OkCancel, QStringLiteral("t"));
  EXPECT_EQ(buttonText(*box, QMessageBox::Ok), QStringLiteral("確定"));
  EXPECT_EQ(buttonText(*box, QMessageBox::Cancel), QStringLiteral("取消"));
  const auto yesNo = makeMessageBox(QStringLiteral("?"), Msg::YesNo, QStringLiteral("t"));
  // Yes only has to differ from the English word, not match a given translation.
  EXPECT_NE(buttonText(*yesNo, QMessageBox::Yes), QStringLiteral("Yes"));

  // An English or C locale keeps Qt's own words.
  qputenv("LC_ALL", "C.UTF-8");
  // With a C locale nothing is loaded and false comes back. The box made afterwards shows OK, so
  // the Chinese translation loaded earlier no longer applies.
  EXPECT_FALSE(loadQtTranslations());
  const auto plain = makeMessageBox(QStringLiteral("x"), Msg::OkCancel, QStringLiteral("t"));
  EXPECT_EQ(buttonText(*plain, QMessageBox::Ok), QStringLiteral("OK"));
}

}  // namespace
