/*
 * Builds the web score query and checks typed destinations: a save folder, a receiver host and a
 * web address. The folder and web checks add a final separator to the value they are given.
 * startChk runs the host and web checks on copies and warns once for each one that fails.
 */
#include "keytest/results/delivery.h"

#include "platform/fs/paths.h"
#include "platform/sys/prompts.h"
#include "platform/text/codepage.h"
#include "platform/text/number.h"

namespace keytest {

namespace {

// Converts to code page 950 bytes first, then percent-encodes those bytes, so the result holds
// only ASCII and Latin-1 reads it unchanged.
QString encoded(const QString& value) {
  return QString::fromLatin1(platform::text::toCp950(value).toPercentEncoding());
}

}  // namespace

QString webScoreQuery(const QString& base, const RunValues& run, const Examinee& who) {
  QString q = base + QStringLiteral("PhysicExm.asp?exmID=Wexlot__&exmSubject=") + encoded(QStringLiteral("英文打字檢定"));
  q += QStringLiteral("&TestFile=") + encoded(run.questionFile);
  q += QStringLiteral("&YourName=") + encoded(who.name);
  // YourNo carries the birthday and YourID the ID number: the score pages read them so.
  q += QStringLiteral("&YourNo=") + encoded(who.birthday);
  q += QStringLiteral("&YourID=") + encoded(who.idNumber);
  // The score uses the pattern "#0.00", so 87.5 is sent as "87.50"; totDavuz is always 0.
  q += QStringLiteral("&totDavuz=0&CDavuz=") + encoded(platform::text::format(run.score, QStringLiteral("#0.00")));
  q += QStringLiteral("&useTime=") + encoded(run.usedTime);
  q += QStringLiteral("&TestTime=") + encoded(run.answerMinutes);
  q += QStringLiteral("&isFraud=") + encoded(QStringLiteral("否")) + QStringLiteral("&stTimes=") +
       QString::number(run.runNumber);
  q += QStringLiteral("&TotTick=") + QString::number(run.ticks);
  q += QStringLiteral("&TotErr=") + QString::number(run.errors);
  q += QStringLiteral("&TotErrW=") + QString::number(run.errorWords);
  q += QStringLiteral("&RRate=") + encoded(percentText(run.accuracy));
  q += QStringLiteral("&LName=") + encoded(who.hostName);
  return q;
}

bool checkSaveFolder(QString& folder) {
  // Either separator counts as final; "D:\Scores" becomes "D:\Scores\", and the caller sees this
  // because folder is a reference.
  if (!folder.endsWith(u'\\') && !folder.endsWith(u'/')) folder += u'\\';
  // A listing of a folder always holds its "." entry, so any folder that exists is taken,
  // a new and empty score share too.
  const QString local = platform::fs::localPath(folder);
  return !local.isEmpty() && platform::fs::isFolder(local);
}

bool checkReceiverHost(const QString& host) {
  if (host.isEmpty()) return false;
  // A host without dots passes as a name with no further check, e.g. "server1".
  if (!host.contains(u'.')) return true;
  const QStringList parts = host.split(u'.');
  if (parts.size() != 4) return false;
  for (const QString& part : parts) {
    const double v = platform::text::numberOfText(part);
    if (v < 0 || v >= 255) return false;
  }
  return true;
}

bool checkWebAddress(QString& address) {
  if (address.isEmpty() || address.left(7).toLower() != QStringLiteral("http://")) return false;
  if (!address.endsWith(u'/')) address += u'/';
  return true;
}

bool startChk(bool hostTicked, const QString& host, bool webTicked, const QString& webAddress,
              const TextSource& text) {
  namespace Msg = platform::sys::Msg;
  const auto tell = [&text] {
    platform::sys::msgBox(text(10303, QStringLiteral("路徑不存在!")), Msg::Ok | Msg::Exclamation,
                          text(10098, QString()));
  };
  bool ok = true;
  if (hostTicked && !checkReceiverHost(host)) {
    tell();
    ok = false;
  }
  // The check runs on a copy, so the slash that checkWebAddress adds never reaches the caller's
  // address.
  QString web = webAddress;
  if (webTicked && !checkWebAddress(web)) {
    tell();
    ok = false;
  }
  return ok;
}

}  // namespace keytest
