// The UploadRecord: both layouts field by field, the cleaning of field values, and the Sco
// file a scoring run leaves.
#include "davuz/engine/uploadrecord.h"
#include "davuz_run_fixture.h"
#include "platform/sys/usersettings.h"

namespace davuz_run_test {
namespace {

// The fixed report values. Their results appear in different orders in the two layouts checked
// below.
Module7::ReportValues sampleReport() {
  Module7::ReportValues r;
  r.name = QStringLiteral("王小明");
  r.idNumber = QStringLiteral("A123456789");
  r.birthday = QStringLiteral("1990/1/2");
  r.classSeat = QStringLiteral("301");
  r.imeMode = QStringLiteral("注音");
  r.testPath = QStringLiteral("Data\\T1.TXT");
  r.dateTime = QStringLiteral("2026/12/12 09:00:00");
  r.minutes = QStringLiteral("05");
  r.seconds = QStringLiteral("07");
  r.results = {QStringLiteral("120"), QStringLiteral("3"), QStringLiteral("117"),
               QStringLiteral("97.5"), QStringLiteral("2.5"), QStringLiteral("23.4")};
  return r;
}

// The registration values are v1 to v10, so each registered field can be traced to its position.
Module7::UploadInputs sampleInputs(const QString& networkValues) {
  Module7::UploadInputs in;
  in.listening = true;
  in.networkValues = networkValues;
  in.testTitle = QStringLiteral("聽打測驗");
  in.testNumber = 2;
  for (int i = 1; i <= 10; ++i) in.registration << QStringLiteral("v%1").arg(i);
  in.localIp = QStringLiteral("10.1.2.3");
  in.hostName = QStringLiteral("station7");
  return in;
}

// With networkValues "1,h" and listening on, the record takes the plain layout. The ID number and
// class/seat are joined in field 5. Field 8 holds results[5], and fields 16 to 20 hold results[3],
// [4], [2], [1] and [0].
TEST(UploadRecordLayout, PlainLayoutFieldByField) {
  const QStringList f = Module7::UploadRecordFields(sampleReport(), sampleInputs(QStringLiteral("1,h")));
  const QStringList expected = {
      "Qabrul__", "聽打測驗", "Data\\T1.TXT", "王小明", "A123456789301", "1990/1/2", "",
      "23.4", "05:07", "", "", "", "", "", "", "97.5", "2.5", "117", "3", "120",
      "10.1.2.3", "station7", "2026/12/12 09:00:00", "注音"};
  ASSERT_EQ(Module7::kPlainFieldCount, f.size());
  for (int i = 0; i < f.size(); ++i) EXPECT_EQ(expected[i], f[i]) << "field " << i + 1;
  const QString line = Module7::JoinUploadRecord(f);
  // Every field is followed by a bar, so 24 fields give 24 bars and the line ends with one.
  EXPECT_EQ(24, line.count(u'|'));
  EXPECT_TRUE(line.startsWith(QStringLiteral("Qabrul__|聽打測驗|")));
  EXPECT_TRUE(line.endsWith(QStringLiteral("|注音|")));
}

// With "11,h" and listening off, the record takes the registry layout. Registered values v1 to v9
// fill the name and fields 5 to 12, and v10 comes last. The minutes:seconds text appears twice,
// and the results keep their own order.
TEST(UploadRecordLayout, RegistryLayoutFieldByField) {
  Module7::UploadInputs in = sampleInputs(QStringLiteral("11,h"));
  in.listening = false;
  in.registration[0] = QStringLiteral("  林大同 ");  // blanks around a registered value go
  const QStringList f = Module7::UploadRecordFields(sampleReport(), in);
  const QStringList expected = {
      "Qabrut__", "聽打測驗", "Data\\T1.TXT", "林大同", "v2", "v3", "v4", "v5", "v6", "v7", "v8", "v9",
      "05:07", "2", "120", "3", "117", "97.5", "2.5", "23.4", "05:07", "2026/12/12 09:00:00",
      "10.1.2.3", "station7", "是否作弊", "v10"};
  ASSERT_EQ(Module7::kRegistryFieldCount, f.size());
  for (int i = 0; i < f.size(); ++i) EXPECT_EQ(expected[i], f[i]) << "field " << i + 1;
  EXPECT_EQ(26, Module7::JoinUploadRecord(f).count(u'|'));
}

TEST(UploadRecordLayout, BarsAndLineEndsInsideAValueCannotShiftTheFields) {
  struct Case {
    const char* name;
    const char* value;
    const char* cleaned;
  };
  // A bar and each line end become a full-width bar. CR LF together becomes a single one.
  const Case cases[] = {
      {"bar", "王|小明", "王｜小明"},
      {"CR LF", "三年\r\n二班", "三年｜二班"},
      {"lone LF and CR", "a\nb\rc", "a｜b｜c"},
      {"plain", "王小明", "王小明"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Module7::ReportValues r = sampleReport();
    r.name = QString::fromUtf8(c.value);
    r.classSeat = QString::fromUtf8(c.value);
    const QStringList plain = Module7::UploadRecordFields(r, sampleInputs(QString()));
    const QString line = Module7::JoinUploadRecord(plain);
    EXPECT_EQ(24, line.count(u'|'));
    EXPECT_FALSE(line.contains(u'\r') || line.contains(u'\n'));
    // Index 3 is the name field. Its cleaned value shows that the field count stayed the same.
    EXPECT_EQ(QString::fromUtf8(c.cleaned), line.split(u'|')[3]);

    // The registry layout gets the same value through the registered class/seat slot and must
    // still keep 26 fields.
    Module7::UploadInputs in = sampleInputs(QStringLiteral("13"));
    in.registration[3] = QString::fromUtf8(c.value);  // class and seat as registered
    EXPECT_EQ(26, Module7::JoinUploadRecord(Module7::UploadRecordFields(r, in)).count(u'|'));
  }
}

class UploadRecordRun : public RunFixture {};

TEST_F(UploadRecordRun, ScoringWritesTheScoFileWhenResultFilesAreOn) {
  writeSettings({{"7999", "1"}, {"149", "0"}, {"293", "1,127.0.0.1"}, {"294", "第一回"}, {"701", "1"}});
  score(writeRecord(QStringLiteral("~T0001.txt"), {QStringLiteral("ABC")}, {},
                    QStringLiteral("A123456789")));
  const QString sco = Module7::OptScoName();
  // The score file's name less ".R01", month, day, test number, answer-report number.
  EXPECT_EQ(dir.file(QStringLiteral("A123456789_12120101.Sco")), sco);
  const QString line = Module7::UploadRecordLine();
  EXPECT_TRUE(line.startsWith(QStringLiteral("Qabrul__|第一回|")));
  EXPECT_EQ(24, line.count(u'|'));
  EXPECT_EQ(QStringLiteral("王小明"), Module7::UploadRecordItems().value(3));
  // Field 8 (index 7) carries the last result, as in the plain layout.
  EXPECT_EQ(Module7::State().report.results[5], Module7::UploadRecordItems().value(7));
  // The file holds exactly the record line in CP950 followed by CR LF.
  EXPECT_EQ(platform::text::toCp950(line) + "\r\n", file(QStringLiteral("A123456789_12120101.Sco")));
}

TEST_F(UploadRecordRun, RegisteredValuesComeFromThePerUserStore) {
  writeSettings({{"7999", "1"}, {"149", "0"}, {"293", "11,127.0.0.1"}});
  platform::sys::saveUserSetting(QStringLiteral("Zelto"), QStringLiteral("Tovk"), QStringLiteral("L1"),
                                 QStringLiteral(" 王|小明 "));
  platform::sys::saveUserSetting(QStringLiteral("Zelto"), QStringLiteral("Tovk"), QStringLiteral("L10"),
                                 QStringLiteral("倉頡"));
  score(writeRecord(QStringLiteral("~T0001.txt"), {QStringLiteral("ABC")}));
  const QStringList items = Module7::UploadRecordItems();
  ASSERT_EQ(26, items.size());
  // The stored L1 value is trimmed and its bar replaced, like a value passed in directly. A value
  // never stored gives an empty field.
  EXPECT_EQ(QStringLiteral("王｜小明"), items[3]);
  EXPECT_EQ(QString(), items[4]);  // L2 was never stored
  EXPECT_EQ(QStringLiteral("倉頡"), items[25]);
  // Both minutes:seconds fields carry the same text.
  EXPECT_EQ(items[12], items[20]);
  EXPECT_EQ(platform::text::toCp950(Module7::UploadRecordLine()) + "\r\n",
            file(QFileInfo(Module7::OptScoName()).fileName()));
  // The per-user entries are removed so that later tests do not read them.
  platform::sys::deleteUserSetting(QStringLiteral("Zelto"), QStringLiteral("Tovk"));
}

// With result files off, the file name is still worked out and the record still built, but no file
// is written.
TEST_F(UploadRecordRun, NoScoFileWithResultFilesOffButTheRecordIsBuilt) {
  writeSettings({{"7999", "0"}, {"149", "0"}});
  score(writeRecord(QStringLiteral("~T0001.txt"), {QStringLiteral("ABC")}));
  EXPECT_FALSE(Module7::OptScoName().isEmpty());
  EXPECT_FALSE(QFileInfo::exists(Module7::OptScoName()));
  EXPECT_EQ(24, Module7::UploadRecordLine().count(u'|'));
}

}  // namespace
}  // namespace davuz_run_test
