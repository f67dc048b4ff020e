#include <gtest/gtest.h>

#include <QDir>
#include <QMap>

#include "platform/sys/inputmethods.h"
#include "testsupport/fakeinputmethods.h"
#include "testsupport/tempfolder.h"

using namespace platform::sys;

namespace {

// Answers tool calls from a table keyed "program arg arg"; anything else is a missing tool.
struct ScriptedTools {
  QMap<QString, QString> answers;
  QStringList calls;
  DesktopInputMethods::Runner runner() {
    return [this](const QString& program, const QStringList& args) -> std::optional<QString> {
      const QString key = (QStringList{program} + args).join(QLatin1Char(' '));
      calls << key;
      auto it = answers.constFind(key);
      if (it == answers.cend()) return std::nullopt;
      return *it;
    };
  }
};

QString describe(const QList<InputMethod>& list) {
  QStringList out;
  for (const auto& m : list) {
    out << QStringLiteral("%1|%2|%3%4").arg(m.id, m.name, m.isIme ? QStringLiteral("ime") : QStringLiteral("plain"),
                                           m.isCurrent ? QStringLiteral("*") : QString());
  }
  return out.join(QStringLiteral(", "));
}

const char kProfile[] =
    "[Groups/0/Items/0]\n# Name\nName=keyboard-us\nLayout=\n\n"
    "[Groups/0/Items/1]\nName=chewing\nLayout=\n\n"
    "[Groups/0/Items/2]\nName=boshiamy\nLayout=\n\n"
    "[Groups/0]\nName=Default\nDefault Layout=us\nDefaultIM=chewing\n\n"
    "[Groups/1/Items/0]\nName=keyboard-jp\n\n[Groups/1]\nName=Other\n\n"
    "[GroupOrder]\n0=Default\n1=Other\n";

struct DesktopFixture : ::testing::Test {
  testsupport::TempFolder dir;
  ScriptedTools tools;
  DesktopFixture() {
    QDir().mkpath(dir.file(QStringLiteral("config")));
    QDir().mkpath(dir.file(QStringLiteral("data/fcitx5/inputmethod")));
    dir.write(QStringLiteral("config/profile"), kProfile);
    dir.write(QStringLiteral("data/fcitx5/inputmethod/chewing.conf"),
              "[InputMethod]\nName=Chewing\nIcon=fcitx-chewing\nLangCode=zh_TW\n");
  }
  DesktopInputMethods service() {
    return DesktopInputMethods(tools.runner(), dir.file(QStringLiteral("config")), {dir.file(QStringLiteral("data"))});
  }
};

}  // namespace

TEST_F(DesktopFixture, ReadsTheDesktopsMethodsFromWhicheverDaemonAnswers) {
  struct Case {
    const char* name;
    QMap<QString, QString> answers;
    QString expected;
  } cases[] = {
      {"fcitx5 with a Chinese method active",
       {{"fcitx5-remote -n", "chewing\n"}},
       "keyboard-us|English (American)|plain, chewing|Chewing|ime*, boshiamy|boshiamy|ime"},
      {"fcitx5 with the method of the second group active",
       {{"fcitx5-remote -n", "keyboard-jp\n"}},
       "keyboard-jp|English (American)|plain*"},
      {"fcitx5 not running, IBus with its engines set up",
       {{"fcitx5-remote -n", ""},
        {"ibus engine", "xkb:us::eng\n"},
        {"ibus list-engine", "language: Chinese\n  chewing - Chewing\n  rime - Rime\nlanguage: English\n  xkb:us::eng - English (US)\n"},
        {"gsettings get org.freedesktop.ibus.general preload-engines", "['xkb:us::eng', 'chewing']\n"}},
       "xkb:us::eng|English (American)|plain*, chewing|Chewing|ime"},
      {"IBus without a preload list",
       {{"ibus engine", "rime\n"}, {"gsettings get org.freedesktop.ibus.general preload-engines", "@as []\n"}},
       "rime|rime|ime*"},
      {"no daemon at all", {}, "|English (American)|plain*"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    tools.answers = c.answers;
    auto s = service();
    EXPECT_EQ(c.expected, describe(s.list()));
  }
}

TEST_F(DesktopFixture, ActivatesThroughTheDaemonThatListedTheMethods) {
  tools.answers = {{"fcitx5-remote -n", "keyboard-us\n"}, {"fcitx5-remote -s chewing", ""}};
  auto s = service();
  auto list = s.list();
  ASSERT_EQ(3, list.size());
  EXPECT_TRUE(s.activate(1));
  EXPECT_EQ(QStringLiteral("fcitx5-remote -s chewing"), tools.calls.last());
  EXPECT_FALSE(s.activate(2));  // the daemon refused
  EXPECT_FALSE(s.activate(7));

  tools.answers = {{"ibus engine", "xkb:us::eng\n"},
                   {"gsettings get org.freedesktop.ibus.general preload-engines", "['xkb:us::eng', 'chewing']"},
                   {"ibus engine chewing", ""}};
  s.list();
  EXPECT_TRUE(s.activate(1));
  EXPECT_EQ(QStringLiteral("ibus engine chewing"), tools.calls.last());
}

TEST(InputMethodsService, TestsInstallTheirOwnList) {
  {
    testsupport::FakeInputMethods fake;
    fake.set({testsupport::plainKeyboard(), testsupport::ime(QStringLiteral("中文 (繁體) - 新注音"))}, 1);
    auto list = inputMethods().list();
    ASSERT_EQ(2, list.size());
    EXPECT_TRUE(list[1].isCurrent && list[1].isIme);
    EXPECT_TRUE(inputMethods().activate(0));
    EXPECT_EQ(QList<int>({0}), fake.activations());
    EXPECT_TRUE(inputMethods().list()[0].isCurrent);
  }
  EXPECT_NE(nullptr, dynamic_cast<DesktopInputMethods*>(&inputMethods()));
}
