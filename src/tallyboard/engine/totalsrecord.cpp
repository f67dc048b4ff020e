#include "tallyboard/engine/totalsrecord.h"

#include <QByteArray>
#include <QFileInfo>

#include <cerrno>

#include "platform/net/tcpsocket.h"
#include "platform/sys/clock.h"
#include "platform/sys/usersettings.h"
#include "platform/text/blanks.h"
#include "platform/text/codepage.h"
#include "platform/text/number.h"
#include "shared/receiver/uploadrecord.h"
#include "shared/scorefile/handoffrecord.h"
#include "shared/scorefile/printing.h"
#include "shared/scorefile/scorefile.h"
#include "shared/settings/systemini.h"
#include "tallyboard/engine/davuzfolder.h"
#include "tallyboard/engine/totalssettings.h"

namespace tallyboard::Module1 {
namespace {

// The totals program keeps the delivery folder and the host in its own options.
Module7::DestinationOptions destinationOptions() {
  return {[](const QString& folder) { Module2::OptRemoteFolder(folder); },
          [](const QString& host) { Module2::OptServerHost(host); }};
}

QString numberText(const QString& caption) { return platform::text::generalText(CaptionNumber(caption)); }

float rounded(const QString& caption) {
  return static_cast<float>(platform::text::roundHalfEven(CaptionNumber(caption)));
}

// How many counts past the first a Sco name may be raised before the names of a score file
// and a day count as used up. The count itself has no upper limit: a score file of any size
// gets its name, with as many digits as its count has.
constexpr int kScoNameTries = 1000;

// A file, a folder or a link (even one pointing nowhere) stands at `local`.
bool entryExists(const QString& local) {
  const QFileInfo info(local);
  return info.exists() || info.isSymLink();
}

}  // namespace

void ReadHandoffFile(const QString& path) {
  QStringList lines;
  if (path.isEmpty() || !Module7::readCodePageLines(platform::fs::localPath(path), lines)) return;
  // Read as the scorer reads it: an encoded record (a "T" as the second-to-last character
  // of its name, as the test program names it) is decoded line by line before its headers
  // are looked at, and the headers end at the version line or at the first line that is
  // no header, so typed text that looks like a header never names the score file.
  const Module7::HandoffRecord record = Module7::parseHandoffRecord(lines, Module7::lineDecoderFor(path));
  const Module7::HandoffHeader& h = record.header;
  if (!h.davuzPath.trimmed().isEmpty()) OptDavuzName(h.davuzPath);
  Module7::ApplyDestinationLines(h, destinationOptions());
}

void ApplySystemAttributes(const QString& value) { Module7::ApplySystemAttributes(value, destinationOptions()); }

double CaptionNumber(const QString& caption) { return platform::text::numberOfText(caption); }

DavuzRecord TotalsRecordFromCaptions(const TotalsCaptions& shown) {
  DavuzRecord r;
  r.sequence = 0;
  r.name = DavuzRecord::fixedText(shown.text01, DavuzRecord::kNameWidth);
  r.idNumber = DavuzRecord::fixedText(shown.text02, DavuzRecord::kIdWidth);
  r.birthday = DavuzRecord::fixedText(shown.text03, DavuzRecord::kBirthdayWidth);
  r.dateTime = DavuzRecord::fixedText(shown.text06, DavuzRecord::kDateTimeWidth);
  r.test = DavuzRecord::fixedText(shown.text05, DavuzRecord::kTestWidth);
  r.duration = DavuzRecord::fixedText(QStringLiteral("0"), DavuzRecord::kDurationWidth);
  r.totalCorrect = rounded(shown.text07);
  r.deduction = rounded(shown.text08);
  r.netScore = rounded(shown.text09);
  r.accuracy = static_cast<float>(CaptionNumber(shown.text10));
  r.errorRate = static_cast<float>(CaptionNumber(shown.text11));
  r.speed = static_cast<float>(CaptionNumber(shown.text12));
  r.answerPath = DavuzRecord::fixedText({}, DavuzRecord::kAnswerPathWidth);
  return r;
}

QString ScoFileName(const QString& davuzPath, int recordCount, const QDate& today) {
  return Module7::scoFilePath(davuzPath, davuzPath, today.month(), today.day(), recordCount);
}

platform::fs::FileResult ClaimScoName(const QString& davuzPath, int recordCount, const QDate& today) {
  RecordStore& s = Store();
  if (s.scoClaimed.contains(davuzPath)) return {};
  QString folder = Module2::OptRemoteFolder();
  if (folder.endsWith(u'\\') || folder.endsWith(u'/')) folder.chop(1);
  for (int tries = 0, count = recordCount; tries < kScoNameTries; ++tries, ++count) {
    const QString name = ScoFileName(davuzPath, count, today);
    // The delivery folder gets a copy under the same name, which must not replace another
    // test's file there either.
    if (!folder.isEmpty() && entryExists(platform::fs::localPath(folder + u'\\' + platform::fs::fileName(name))))
      continue;
    bool taken = false;
    auto claimed = platform::fs::createExclusive(platform::fs::localPath(name), &taken);
    if (taken) continue;
    if (!claimed.ok) return claimed;
    s.scoClaimed.insert(davuzPath, name);
    return {};
  }
  return {false, platform::fs::errorNumberForErrno(EEXIST),
          QStringLiteral("no free Sco file name for %1").arg(davuzPath)};
}

QString KindText(int firstKey) {
  const int mode = Module2::SettingByNumber(SystemIni::Key::TotalsMethod).toInt();
  return SystemIni::text(static_cast<std::int16_t>(firstKey + (mode == 1 ? 0 : mode == 2 ? 1 : 2)));
}

QStringList TotalsUploadFields(const TotalsCaptions& c, const TotalsUploadInputs& in, bool registry) {
  QStringList f;
  f << (in.listening ? QStringLiteral("Qabrul__") : QStringLiteral("Qabrut__")) << in.testTitle << in.kindText;
  if (!registry) {
    f << c.text01 << c.text02 << c.text03 << QString() << numberText(c.text12) << c.text13;
    for (int i = 0; i < 6; ++i) f << QString();
    f << numberText(c.text10) << numberText(c.text11) << numberText(c.text09) << numberText(c.text08)
      << numberText(c.text07) << in.local.ip << in.local.hostName << c.text06;
  } else {
    for (int i = 0; i < 9; ++i) f << in.registration.value(i);
    f << c.text13 << numberText(c.text04) << numberText(c.text07) << numberText(c.text08) << numberText(c.text09)
      << numberText(c.text10) << numberText(c.text11) << numberText(c.text12) << c.text13 << c.text06
      << in.local.ip << in.local.hostName << QStringLiteral("是否作弊") << QString();
    for (QString& field : f) field = platform::text::trimBlanks(field);
  }
  for (QString& field : f) field = Module7::UploadFieldText(field);
  return f;
}

TotalsUploadInputs CurrentUploadInputs(int kindFirstKey, const LocalAddress& local) {
  TotalsUploadInputs in;
  in.listening = Module2::SettingByNumber(SystemIni::Key::AudioMode).toInt() > 0;
  in.testTitle = Module2::SettingByNumber(SystemIni::Key::TestTitle).toString();
  in.kindText = KindText(kindFirstKey);
  for (int i = 1; i <= 9; ++i)
    in.registration << platform::sys::getUserSetting(QStringLiteral("Zelto"), QStringLiteral("Tovk"),
                                                     QStringLiteral("L") + QString::number(i));
  in.local = local;
  return in;
}

LocalAddress CurrentLocalAddress() {
  // A closed socket reports this computer's first non-loopback IPv4 address.
  return {platform::net::TcpSocket().localIp(), platform::net::TcpSocket::localHostName()};
}

SaveResult SaveTotals(const TotalsCaptions& shown, const LocalAddress& local) {
  RecordStore& s = Store();
  const DavuzRecord totals = TotalsRecordFromCaptions(shown);
  Module2::WriteErrorLog(QStringLiteral("存到成績檔的目錄是>") + s.davuzPath);
  const QString path = s.davuzPath.isEmpty() ? QString() : platform::fs::localPath(s.davuzPath);
  if (path.isEmpty() || !QFileInfo(path).isFile()) return {SaveOutcome::NoScoreFile, {}};

  long long records = 0;
  bool alreadyThere = false;
  auto appended = Module7::AppendDavuzRecord(s.davuzPath, totals, [&](const Module7::ScoreFileEnd& end) {
    records = end.records;
    // An empty file has no last record: the totals become record 1.
    alreadyThere = end.records >= 1 && IsTotalsRecord(end.last);
    return alreadyThere;
  });
  if (!appended.ok) {
    Module2::WriteErrorLog(QStringLiteral("存到成績檔失敗>") + appended.message);
    Module7::ShowDiskError(appended.errorNumber);
    return {SaveOutcome::Failed, appended};
  }
  const bool claimedBefore = s.scoClaimed.contains(s.davuzPath);
  auto claimed = ClaimScoName(s.davuzPath, static_cast<int>(records), platform::sys::clockService().now().date());
  if (!claimed.ok) {
    Module2::WriteErrorLog(QStringLiteral("存到成績檔失敗>") + claimed.message);
    Module7::ShowDiskError(claimed.errorNumber);
    return {SaveOutcome::Failed, claimed};
  }
  s.scoPath = s.scoClaimed.value(s.davuzPath);
  auto written = WriteScoLine(shown, local);
  if (!written.ok) {
    // A name claimed for nothing is given back, so no empty Sco file is copied or kept.
    if (!claimedBefore) {
      (void)platform::fs::removeFile(platform::fs::localPath(s.scoPath));
      s.scoClaimed.remove(s.davuzPath);
    }
    return {SaveOutcome::Failed, written};
  }
  return {alreadyThere ? SaveOutcome::AlreadyThere : SaveOutcome::Appended, {}};
}

platform::fs::FileResult WriteScoLine(const TotalsCaptions& shown, const LocalAddress& local) {
  const QStringList fields = TotalsUploadFields(shown, CurrentUploadInputs(12702, local), false);
  const QByteArray line = platform::text::toCp950(Module7::JoinUploadRecord(fields)) + "\r\n";
  auto written = platform::fs::writeFileAtomic(platform::fs::localPath(OptScoName()), line);
  if (!written.ok) {
    Module2::WriteErrorLog(QStringLiteral("存到成績檔失敗>") + written.message);
    Module7::ShowDiskError(written.errorNumber);
  }
  return written;
}

}  // namespace tallyboard::Module1
