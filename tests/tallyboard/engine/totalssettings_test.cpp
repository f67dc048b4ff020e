/*
 * Checks how totals settings are read: a single line split into key and value, the per-key rules
 * that turn a value into a byte, short, float or folder, and the start-up read of the settings
 * files. TotalsTest cases work in the fixture's settings folder, where an encoded hearkey.Ixi is
 * preferred to hearkey.Ini and a missing file leaves the defaults after one warning.
 */
#include "shared/settings/encoding6.h"
#include "tallyboard/engine/davuzfolder.h"
#include "totalsfixture.h"

namespace tallytest {
namespace {

TEST(TotalsSettingsLine, LastEqualsOutsideBracketsHolds) {
  struct Case {
    const char* name;
    QString line;
    bool sets;
    std::int16_t key;
    QString value;
  };
  // The line is split at its last '=' outside brackets. A comma in the value outside brackets
  // rejects the line, and brackets are removed. A semicolon ends the value even inside brackets,
  // and a key that does not fit 16 bits rejects the line.
  const Case cases[] = {
      {"comma after the equals sign", QStringLiteral("994,mail=a,b"), false, 0, {}},
      {"comma inside brackets", QStringLiteral("994,mail=[a,b]"), true, 994, QStringLiteral("a,b")},
      {"two equals signs", QStringLiteral("880,key=1=006003002001"), true, 880, QStringLiteral("006003002001")},
      {"semicolon inside brackets ends the line", QStringLiteral("994,m=[x;y]"), true, 994, QStringLiteral("x")},
      {"nothing after the equals sign", QStringLiteral("997,title="), true, 997, QString()},
      {"equals without comma is key 0", QStringLiteral("=5"), true, 0, QStringLiteral("5")},
      {"no equals sign", QStringLiteral("994,mail"), false, 0, {}},
      {"key beyond 16 bits", QStringLiteral("40000,x=1"), false, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto parsed = Module2::ParseTotalsLine(c.line);
    ASSERT_EQ(c.sets, parsed.has_value());
    if (!parsed) continue;
    EXPECT_EQ(c.key, parsed->key);
    EXPECT_EQ(c.value, parsed->value);
  }
}

TEST_F(TotalsTest, OptionRulesOfTheModuleVariables) {
  struct Case {
    const char* name;
    std::int16_t key;
    QString value;
    QVariant expected;
  };
  // The byte rule rounds half to even, 2.5 to 2 and 3.5 to 4, and gives 0 for anything outside 0
  // to 255 or not a number; 800 is read by that rule but answered as a 16-bit value.
  const Case cases[] = {
      {"byte rule: too large", 801, QStringLiteral("300"), QVariant::fromValue<uchar>(0)},
      {"byte rule: negative", 804, QStringLiteral("-1"), QVariant::fromValue<uchar>(0)},
      {"byte rule: half to even down", 802, QStringLiteral("2.5"), QVariant::fromValue<uchar>(2)},
      {"byte rule: half to even up", 932, QStringLiteral("3.5"), QVariant::fromValue<uchar>(4)},
      {"byte rule: no number", 801, QStringLiteral("abc"), QVariant::fromValue<uchar>(0)},
      {"16-bit key by the byte rule", 800, QStringLiteral("2"), QVariant::fromValue<qint16>(2)},
      {"rounded limit", 881, QStringLiteral("9.5"), QVariant::fromValue<qint16>(10)},
      {"single", 301, QStringLiteral("0.5"), QVariant::fromValue<float>(0.5f)},
      {"folder gets its separator", 202, QStringLiteral("C:\\Data"), QStringLiteral("C:\\Data\\")},
      {"folder keeps one separator", 202, QStringLiteral("C:\\Data\\"), QStringLiteral("C:\\Data\\")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.expected, Module2::SettingByNumber(c.key, c.value));
  }
  // The folder already set is read first, so the value after a one-character write can be compared
  // with it.
  const QString folder = Module2::SettingByNumber(202).toString();
  EXPECT_EQ(folder, Module2::SettingByNumber(202, QStringLiteral("X")).toString()) << "one character is ignored";
}

TEST_F(TotalsTest, EmptyLineValueEmptiesTheTitleButNotOtherTexts) {
  // An empty value empties the title but leaves 294 at its default.
  writeSettings({{"997", QString()}, {"294", QString()}});
  EXPECT_EQ(QString(), Module2::GetAppTitle());
  EXPECT_EQ(QStringLiteral("期末考"), Module2::SettingByNumber(294).toString());
  // Reading the title through the option routine leaves it alone.
  Module2::SettingByNumber(998, QStringLiteral("製作者"));
  Module2::SettingByNumber(998);
  EXPECT_EQ(QStringLiteral("製作者"), Module2::GetTitleCredit());
}

TEST_F(TotalsTest, StoreUsesTheTotalsKeyLists) {
  // The option routine answers 0 for a store key; the store itself keeps the default.
  EXPECT_EQ(QVariant::fromValue<qint16>(0), Module2::SettingByNumber(5902));
  EXPECT_EQ(QStringLiteral("5568"), SystemIni::AutoSetTing(5902).toText());
  // 107 is a key of the listening family only; 13977 and 4449 only of the totals lists.
  EXPECT_TRUE(SystemIni::AutoSetTing(107, QStringLiteral("face")).isEmpty());
  EXPECT_EQ(QStringLiteral("x"), SystemIni::AutoSetTing(13977, QStringLiteral("x")).toText());
  EXPECT_TRUE(SystemIni::AutoSetTing(4449, QStringLiteral("3")).isByte());
  EXPECT_TRUE(SystemIni::AutoSetTing(4449, QStringLiteral("300")).isEmpty()) << "no byte: refused";
  // A line of key 0 changes nothing: no totals list names it.
  EXPECT_TRUE(SystemIni::AutoSetTing(0, QStringLiteral("1")).isEmpty());
}

TEST_F(TotalsTest, EncodedFileWinsAndIsDecodedLineByLine) {
  // Each line is encoded on its own, and the first has a comma inside brackets, to show that a
  // decoded line is parsed like a plain one.
  dir.writeCp950(QStringLiteral("hearkey.Ixi"), Module3::EncodeLine6(QStringLiteral("12701,t=[總,成績]")) +
                                                    QStringLiteral("\r\n") +
                                                    Module3::EncodeLine6(QStringLiteral("800,m=2")) + QStringLiteral("\r\n"));
  ASSERT_EQ(Module2::InitResult::Ready, Module2::InitSettings());
  // Store key 4498 is expected to read 1 once the encoded file was used.
  EXPECT_EQ(1, SystemIni::AutoSetTing(4498).toInt());
  EXPECT_EQ(QStringLiteral("總,成績"), SystemIni::text(12701));
  EXPECT_EQ(2, Module2::SettingByNumber(800).toInt());
  EXPECT_EQ(QString(), SystemIni::text(12705)) << "the plain file is not read";
}

TEST_F(TotalsTest, MissingSettingsFileWarnsAndKeepsTheDefaults) {
  // Removing the fixture's hearkey.Ini leaves InitSettings no file to read.
  ASSERT_TRUE(QFile::remove(dir.file(QStringLiteral("hearkey.Ini"))));
  // The queued OK answers the single warning.
  prompter.answer(Msg::AnsOk);
  EXPECT_EQ(Module2::InitResult::NoSettingsFile, Module2::InitSettings());
  ASSERT_EQ(1, prompter.prompts().size());
  EXPECT_EQ(QStringLiteral("無法讀得 hearkey.Ini 檔案,請檢查原因"), prompter.prompts()[0].text);
  EXPECT_EQ(QStringLiteral("警告訊息"), prompter.prompts()[0].title);
  EXPECT_EQ(Msg::Ok | Msg::Exclamation, prompter.prompts()[0].style);
  // Every value below is a default, and the davuz folder falls back to the program's own path.
  EXPECT_EQ(QStringLiteral("006003002002"), Module2::SettingByNumber(880).toString());
  EXPECT_EQ(30, Module2::SettingByNumber(882).toInt());
  EXPECT_EQ(1, Module2::SettingByNumber(804).toInt());
  EXPECT_EQ(platform::fs::appPath(), Module2::OptDavuzFolder());
  EXPECT_EQ(QString(), SystemIni::text(12701));
}

}  // namespace
}  // namespace tallytest
