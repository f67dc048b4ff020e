#include "tallyboard/engine/recordstore.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>

#include "platform/fs/paths.h"
#include "platform/print/printer.h"
#include "platform/text/codepage.h"
#include "platform/text/number.h"
#include "shared/settings/errorlog.h"
#include "shared/settings/systemini.h"
#include "tallyboard/engine/davuzfolder.h"
#include "tallyboard/engine/totals.h"

namespace tallyboard::Module1 {
namespace {

QString leftTrimmed(const QString& text) {
  qsizetype i = 0;
  while (i < text.size() && text.at(i) == u' ') ++i;
  return text.mid(i);
}

QString blanksToTheRight(const QString& text) {
  const QString trimmed = leftTrimmed(text);
  return trimmed + QString(text.size() - trimmed.size(), u' ');
}

QString rightTrimmed(QString text) {
  while (text.endsWith(u' ')) text.chop(1);
  return text;
}

// Record r (from 1) of the file's bytes. A last record cut short reads as far as it goes;
// its missing texts are blanks and its missing numbers 0, like a record never written.
DavuzRecord recordAt(const QByteArray& data, qsizetype r) {
  const qsizetype offset = (r - 1) * DavuzRecord::kSize;
  QByteArray bytes = data.mid(offset, DavuzRecord::kSize);
  if (bytes.size() < DavuzRecord::kSize) {
    const QByteArray blank = DavuzRecord().toBytes();
    bytes.append(blank.mid(bytes.size()));
  }
  return DavuzRecord::fromBytes(bytes);
}

QString number(float v) { return platform::text::generalText(v); }

}  // namespace

RecordStore& Store() {
  static RecordStore s;
  return s;
}

void ClearRecords() {
  RecordStore& s = Store();
  s.count = 0;
  s.index = 1;
  for (DavuzRecord& r : s.display) r = DavuzRecord{};
}

void ResetStore() { Store() = RecordStore{}; }

bool IsTotalsRecord(const DavuzRecord& record) {
  return record.sequence == 0 && record.test.left(3) == SystemIni::text(12701);
}

LoadResult LoadDavuzFile() {
  RecordStore& s = Store();
  Module2::WriteErrorLog(QStringLiteral("取得成績檔的目錄是>") + s.davuzPath);
  const QString local = s.davuzPath.isEmpty() ? QString() : platform::fs::localPath(s.davuzPath);
  if (local.isEmpty() || !QFileInfo(local).isFile()) {
    Module3::ShowMissingFile(s.davuzPath);
    return LoadResult::Missing;
  }
  // Only the first 100 records are ever used, so a huge file is not read whole.
  QFile file(local);
  if (!file.open(QIODevice::ReadOnly)) return LoadResult::ReadFailed;
  const qint64 length = file.size();
  auto n = static_cast<qsizetype>(platform::text::roundHalfEven(static_cast<double>(length) / DavuzRecord::kSize));
  if (n > kMaxTests) n = kMaxTests;
  const QByteArray data = file.read(static_cast<qint64>(n) * DavuzRecord::kSize);
  if (file.error() != QFileDevice::NoError) return LoadResult::ReadFailed;
  std::int16_t count = s.count;
  for (qsizetype r = 1; r <= n && count < kMaxTests; ++r) {
    const DavuzRecord record = recordAt(data, r);
    if (IsTotalsRecord(record)) continue;
    ++count;
    s.display[count] = record;
    s.working[count] = record;
  }
  s.count = count;
  // The blanks move to the right, so each field keeps the width it was read with.
  for (int i = 1; i <= s.count; ++i) {
    DavuzRecord& d = s.display[static_cast<size_t>(i)];
    for (QString* field : {&d.name, &d.idNumber, &d.dateTime, &d.test}) *field = blanksToTheRight(*field);
  }
  return LoadResult::Loaded;
}

bool GoRecord(int mode) {
  RecordStore& s = Store();
  const std::int16_t before = s.index;
  if (mode == 1) {
    s.index = static_cast<std::int16_t>(std::max<int>(s.index - 1, s.first));
  } else if (mode == 2) {
    s.index = static_cast<std::int16_t>(std::min<int>(s.index + 1, s.last));
  } else if (mode == 3) {
    RecomputeTotals();
    s.index = 0;
  } else {
    s.index = s.first;
  }
  return s.index != before;
}

ReportCardTexts ShowReportCard(const DavuzRecord& record) {
  RecordStore& s = Store();
  ReportCardTexts t;
  t.text1 = record.name;
  t.text2 = record.idNumber;
  t.text3 = record.dateTime;
  t.text12 = record.birthday;
  t.text4 = record.test;
  const QString time = rightTrimmed(leftTrimmed(record.duration));
  if (!time.isEmpty())
    t.text5A = time.startsWith(u'分') || time.startsWith(u':') ? time : time + SystemIni::text(12705);
  t.text6 = number(record.totalCorrect);
  t.text7 = number(record.deduction);
  t.text8 = number(record.netScore);
  t.text9 = number(record.accuracy);
  t.text10 = number(record.errorRate);
  t.text11 = number(record.speed);
  t.text14 = SystemIni::text(12706) + u' ' + QString::number(record.sequence) + u' ' + SystemIni::text(12707);
  t.label15 = SystemIni::text(12708) + u' ' + QString::number(s.count) + u' ' + SystemIni::text(12709);
  s.answerPath = record.answerPath;
  return t;
}

QString GetAnswerName() { return Store().answerPath; }

void PrintAnswerReport() {
  const QString name = rightTrimmed(Store().answerPath);
  if (name.isEmpty()) return;
  QByteArray bytes;
  const QString local = platform::fs::localPath(name);
  if (!platform::fs::readFile(local, bytes).ok) return;
  platform::print::Printer printer;
  printer.setPdfFallback(local + QStringLiteral(".pdf"));
  QString text = platform::text::fromCp950(bytes);
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  if (text.endsWith(u'\n')) text.chop(1);
  for (const QString& line : text.split(u'\n')) {
    if (!printer.print(line)) {
      printer.killDoc();
      return;
    }
  }
  (void)printer.endDoc();
}

QString OptDavuzName(const QString& value) {
  if (!value.isEmpty()) Store().davuzPath = value;
  return Store().davuzPath;
}

QString OptScoName() { return Store().scoPath; }

}  // namespace tallyboard::Module1
