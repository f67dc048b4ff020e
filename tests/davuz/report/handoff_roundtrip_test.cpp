// The hand-off record from the test program's writer through the scorer's reader to the
// result files, in one process: examinee data that tries to add header lines, a model line
// far longer than a typing row, and an ID too long for a file name.
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include "shared/scorefile/davuzrecord.h"
#include "davuz/engine/scoringrun.h"
#include "hearkey/testwindow/entrylink.h"
#include "hearkey/testwindow/imecounter.h"
#include "hearkey/testwindow/testrun.h"
#include "reportfixture.h"
#include "shared/settings/numberednames.h"

using hearkey::EntryBox;

namespace davuz_report_test {
namespace {

class Roundtrip : public ReportFixture {
 protected:
  testsupport::TempFolder tmp;
  hearkey::EntryFieldStore& e = hearkey::entryFieldStore();
  QByteArray savedTmp;
  QString savedCurrent;
  Module2::HandoffNames names;

  void SetUp() override {
    ReportFixture::SetUp();
    savedTmp = qgetenv("TMP");
    qputenv("TMP", tmp.path().toLocal8Bit());
    // Result files without a score folder go to the current folder, as at a station.
    savedCurrent = QDir::currentPath();
    QDir::setCurrent(dir.path());
    // Result files on; no clean-up of work files, which would take the files looked at.
    settings({{"7999", "1"}, {"149", "0"}});
    Module2::Reset();
    hearkey::imeCounter().reset();
    e = hearkey::EntryFieldStore();
    e.setText(EntryBox::Text1, QStringLiteral("王小明"));
    e.setText(EntryBox::Text2, QStringLiteral("A123456789"));
    e.setText(EntryBox::Text4, QStringLiteral("10"));
    e.setText(EntryBox::Text5, QStringLiteral("1"));
    Module2::StoreTestTimes(32000, 32600);  // ten minutes
    question({QStringLiteral("　第一段的文字"), QStringLiteral("ABCDEFGHIJ")});
    typed({QStringLiteral("　第一段的文字"), QStringLiteral("ABCDEFGHIJ")});
  }
  void TearDown() override {
    QDir::setCurrent(savedCurrent);
    qputenv("TMP", savedTmp);
    ReportFixture::TearDown();
  }

  void question(const QStringList& lines) {
    QString text;
    for (const QString& l : lines) text += l + QStringLiteral("\r\n");
    e.setText(EntryBox::Text3, dir.writeCp950(QStringLiteral("T1.TXT"), text));
  }
  void typed(const QStringList& lines) {
    for (int i = 0; i < hearkey::QuestionBook::kSlots; ++i) Module2::Book().setAnswerLine(i, lines.value(i));
  }

  // The record written as the save sequence writes it, its answer report named as Start
  // names it after `reportBase`; then the scorer reads and scores it.
  bool handOffAndScore(const QString& reportBase) {
    names = {tmp.file(QStringLiteral("~T032600.txt")), Module3::MakeAnswerFileName(reportBase)};
    if (!Module2::WriteHandoffRecord(names.recordPath, names).ok) return false;
    if (!Module7::xJex_LoadData(names.recordPath).ok) return false;
    Module7::RunScoring();
    return QFileInfo(Module7::State().answerPath).isFile() && QFileInfo(Module7::State().davuzPath).isFile();
  }

  Module7::DavuzRecord scoreRecord() const {
    QFile f(Module7::State().davuzPath);
    return f.open(QIODevice::ReadOnly) ? Module7::DavuzRecord::fromBytes(f.readAll()) : Module7::DavuzRecord{};
  }
};

TEST_F(Roundtrip, LineBreaksInTheExamineeDataNeverRedirectTheResultFiles) {
  QDir().mkpath(dir.file(QStringLiteral("evil")));
  const QString injected = QStringLiteral("\r\n[DTATNAME]=") + dir.file(QStringLiteral("evil/x.S01")) +
                           QStringLiteral("\n[SCORNAME]=") + dir.file(QStringLiteral("evil/x.R01"));
  e.setText(EntryBox::Text1, QStringLiteral("王小明") + injected);
  e.setText(EntryBox::Text2, QStringLiteral("[A123456789\r[TESTNAME]=/etc/passwd"));
  ASSERT_TRUE(handOffAndScore(QStringLiteral("A123456789")));

  EXPECT_EQ(names.reportPath, Module7::State().answerPath);
  EXPECT_EQ(dir.file(QStringLiteral("A123456789.R01")), Module7::State().davuzPath);
  EXPECT_EQ(dir.file(QStringLiteral("T1.TXT")), Module7::State().keyFilePath);
  EXPECT_TRUE(QDir(dir.file(QStringLiteral("evil"))).isEmpty());
  const QString name = Module7::State().report.name;
  EXPECT_TRUE(name.startsWith(QStringLiteral("王小明  [DTATNAME]="))) << name.toStdString();
  EXPECT_FALSE(name.contains(u'\r') || name.contains(u'\n'));
  EXPECT_EQ(QStringLiteral("A123456789 [TESTNAME]=/etc/passwd"), Module7::State().report.idNumber);
  EXPECT_EQ(16.0f, scoreRecord().totalCorrect);  // both lines typed as given
}

TEST_F(Roundtrip, ParagraphLineOf302CharactersIsScored) {
  QString paragraph = QStringLiteral("　");
  const QString verse = QStringLiteral("天地玄黃宇宙洪荒日月盈昃辰宿列張寒來暑往秋收冬藏");
  for (int i = 0; paragraph.size() < 302; ++i) paragraph += verse.at(i % verse.size());
  ASSERT_EQ(302, paragraph.size());
  question({paragraph});
  // One typing row of 60 characters: all that the comparison takes of a line.
  typed({paragraph.left(60)});
  ASSERT_TRUE(handOffAndScore(QStringLiteral("A123456789")));
  // 60 characters linked, less the one indent blank; ten minutes.
  const auto rec = scoreRecord();
  EXPECT_EQ(59.0f, rec.totalCorrect);
  EXPECT_EQ(0.0f, rec.deduction);
  EXPECT_EQ(59.0f, rec.netScore);
  EXPECT_EQ(100.0f, rec.accuracy);
  EXPECT_EQ(0.0f, rec.errorRate);
  EXPECT_EQ(5.9f, rec.speed);
  // The listing shows the model line whole.
  const QStringList listing = Module7::Engine().listing();
  EXPECT_TRUE(std::any_of(listing.cbegin(), listing.cend(), [&](const QString& l) {
    return l.endsWith(QStringLiteral("001") + SystemIni::text(13952) + paragraph);
  }));
}

TEST_F(Roundtrip, IdOf300CharactersStillNamesTheResultFiles) {
  const QString id = QStringLiteral("A") + QString(299, u'9');
  e.setText(EntryBox::Text2, id);
  ASSERT_TRUE(handOffAndScore(id));
  for (const QString& path : {Module7::State().answerPath, Module7::State().davuzPath}) {
    const QString fileName = QFileInfo(path).fileName();
    EXPECT_TRUE(fileName.startsWith(QStringLiteral("A999"))) << fileName.toStdString();
    EXPECT_LE(QFile::encodeName(fileName).size(), 255);
  }
  // The score file keeps the ID as far as its field holds it.
  EXPECT_EQ(id.left(Module7::DavuzRecord::kIdWidth), scoreRecord().idNumber);
  EXPECT_EQ(16.0f, scoreRecord().totalCorrect);
}

TEST_F(Roundtrip, ResultTextsComeFromTheUnroundedComputation) {
  // 7 correct, 1 error: net 6.5 in ten minutes is a speed of 0.65, shown 0.7.
  question({QStringLiteral("　　天地玄黃宇宙洪荒")});
  typed({QStringLiteral("　　天地玄黃宇宙洪水")});
  ASSERT_TRUE(handOffAndScore(QStringLiteral("A123456789")));
  const std::array<QString, 6> shown = {QStringLiteral("7"), QStringLiteral("0.5"), QStringLiteral("6.5"),
                                        QStringLiteral("87.5"), QStringLiteral("12.5"), QStringLiteral("0.7")};
  EXPECT_EQ(shown, Module7::State().report.results);
  const QStringList report = dir.readCp950(QFileInfo(Module7::State().answerPath).fileName()).split(QStringLiteral("\r\n"));
  const qsizetype at = report.indexOf(QStringLiteral("7"));
  ASSERT_GE(at, 0);
  EXPECT_EQ((QStringList{"7", "0.5", "6.5", "87.5％", "12.5％", "0.7"}), report.mid(at, 6));
  EXPECT_EQ(0.7f, scoreRecord().speed);
}

}  // namespace
}  // namespace davuz_report_test
