/*
 * Builds the run's UploadRecord from the report values and the inputs gathered from the options,
 * the per-user store and the socket layer, keeps it in the run state and, with result files on,
 * writes it to the Sco file. UploadRecordFields takes everything as arguments, so fixed inputs can
 * be fed to it; BuildUploadRecord ties it to CurrentUploadInputs and State().
 */
#include "davuz/engine/uploadrecord.h"

#include "davuz/engine/scoreroptions.h"
#include "platform/net/tcpsocket.h"
#include "platform/sys/usersettings.h"
#include "platform/text/blanks.h"
#include "platform/text/codepage.h"
#include "shared/settings/moduleoptions.h"
#include "shared/settings/systemini.h"

namespace Module7 {

QStringList UploadRecordFields(const ReportValues& r, const UploadInputs& in) {
  const QString subject = in.listening ? QStringLiteral("Qabrul__") : QStringLiteral("Qabrut__");
  const QString duration = r.minutes + u':' + r.seconds;
  QStringList f;
  // Registry layout: subject, title and path (3), registration values 0..8 (9), duration and test
  // number (2), six results (6), then duration, date, address, host, a fixed text and registration
  // value 9 (6): 26 fields.
  if (RegistryLayout(in.networkValues)) {
    f << subject << in.testTitle << r.testPath;
    for (int i = 0; i < 9; ++i) f << in.registration.value(i);
    f << duration << QString::number(in.testNumber);
    for (const QString& result : r.results) f << result;
    f << duration << r.dateTime << in.localIp << in.hostName << QStringLiteral("是否作弊")
      << in.registration.value(9);
    // Only registry fields are blank-trimmed after cleaning; plain fields are only cleaned.
    for (QString& field : f) field = platform::text::trimBlanks(UploadFieldText(field));
    return f;
  }
  // Plain layout: 9 fields up to the duration, with ID and class-seat joined into one, then 6
  // empty ones, then results 3, 4, 2, 1, 0 and four more: 9+6+9 = 24.
  f << subject << in.testTitle << r.testPath << r.name << r.idNumber + r.classSeat << r.birthday << QString()
    << r.results[5] << duration;
  for (int i = 0; i < 6; ++i) f << QString();
  f << r.results[3] << r.results[4] << r.results[2] << r.results[1] << r.results[0] << in.localIp
    << in.hostName << r.dateTime << r.imeMode;
  for (QString& field : f) field = UploadFieldText(field);
  return f;
}

UploadInputs CurrentUploadInputs() {
  UploadInputs in;
  in.listening = Module3::OptAudioMode() > 0;
  in.networkValues = SystemIni::text(SystemIni::Key::NetworkValues);
  in.testTitle = Module3::OptTestTitle();
  in.testNumber = Module3::OptTestNumber();
  for (int i = 1; i <= 10; ++i)
    in.registration << platform::sys::getUserSetting(QStringLiteral("Zelto"), QStringLiteral("Tovk"),
                                                     QStringLiteral("L") + QString::number(i));
  // A closed socket reports this computer's first non-loopback IPv4 address.
  in.localIp = platform::net::TcpSocket().localIp();
  in.hostName = platform::net::TcpSocket::localHostName();
  return in;
}

platform::fs::FileResult BuildUploadRecord() {
  RunState& s = State();
  s.uploadFields = UploadRecordFields(s.report, CurrentUploadInputs());
  s.uploadRecord = JoinUploadRecord(s.uploadFields);
  // The record is already in State() here, so the upload line exists even when no file is written;
  // a default result is returned then.
  if (!ResultFilesOn() || s.scoPath.isEmpty()) return {};
  return platform::fs::writeFileAtomic(platform::fs::localPath(s.scoPath),
                                       platform::text::toCp950(s.uploadRecord) + "\r\n");
}

QString UploadRecordLine() { return State().uploadRecord; }
QStringList UploadRecordItems() { return State().uploadFields; }

}  // namespace Module7
