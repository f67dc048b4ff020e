/*
 * Builds the two record layouts from a run's values and the examinee. The launcher-mode fields are
 * joined by `Module3::JoinRecordFields`, and the stand-alone ones by "|". Both pass each field,
 * the fixed ones included, through `Module7::UploadFieldText` before joining. `percentText`,
 * `shortScoreText` and `recordDateTime` give the shared field formats.
 */
#include "keytest/results/runrecord.h"

#include "platform/text/number.h"
#include "shared/receiver/uploadrecord.h"
#include "shared/settings/textroutines.h"

namespace keytest {

namespace {

const QString kSubjectCode = QStringLiteral("Wexlot__");
const QString kTestName = QStringLiteral("英文打字檢定");
const QString kNotFraud = QStringLiteral("否");
const QString kInputMethod = QStringLiteral("English (American)");

// `n` counts from 1. A registration list shorter than `n` gives an empty field, so with five
// entries L6 to L9 are empty.
QString registrationValue(const Examinee& who, int n) {
  return n - 1 < who.registration.size() ? who.registration.at(n - 1) : QString();
}

}  // namespace

QString percentText(double fraction) {
  // The fraction is narrowed to float first, so the percent shows the single value the run keeps:
  // 0.9512 gives "95.12%".
  return platform::text::format(static_cast<double>(static_cast<float>(fraction)) * 100.0, QStringLiteral("0.00")) +
         u'%';
}

QString shortScoreText(float score) { return platform::text::generalText(static_cast<double>(score), 7); }

QString recordDateTime(const QDateTime& when) {
  // The date has no leading zeros, and the time is 24-hour with two digits each.
  return when.date().toString(QStringLiteral("yyyy/M/d")) + u' ' + when.time().toString(QStringLiteral("HH:mm:ss"));
}

QStringList launcherRecordFields(const RunValues& run, const Examinee& who, const QDateTime& when) {
  QStringList f;
  f << kSubjectCode << kTestName << run.questionFile;
  // Exactly nine registration fields are written, L1 to L9 in order, whatever the list's length;
  // entries past the ninth are left out.
  for (int n = 1; n <= 9; ++n) f << registrationValue(who, n);
  f << run.usedTime << QString::number(run.runNumber) << QString::number(run.ticks) << QString::number(run.errors)
    << QString::number(run.errorWords) << percentText(run.accuracy) << percentText(1.0f - run.accuracy)
    << shortScoreText(run.score) << run.answerMinutes << recordDateTime(when) << who.localIp << who.hostName
    << kNotFraud << kInputMethod;
  for (QString& field : f) field = Module7::UploadFieldText(field);
  return f;
}

QString launcherRecord(const RunValues& run, const Examinee& who, const QDateTime& when) {
  return Module3::JoinRecordFields(launcherRecordFields(run, who, when));
}

QString standaloneRecord(const RunValues& run, const Examinee& who, const QDateTime& when) {
  QStringList f;
  // The seventh field is the fixed "0". Here the score uses "#0.00", unlike the launcher record's
  // shortest text. The 19 fields end with the date and time.
  f << kSubjectCode << kTestName << run.questionFile << who.name << who.idNumber << who.birthday
    << QStringLiteral("0") << platform::text::format(run.score, QStringLiteral("#0.00")) << run.usedTime
    << run.answerMinutes << kNotFraud << QString::number(run.runNumber) << QString::number(run.ticks)
    << QString::number(run.errors) << QString::number(run.errorWords) << percentText(run.accuracy) << who.localIp
    << who.hostName << recordDateTime(when);
  for (QString& field : f) field = Module7::UploadFieldText(field);
  return f.join(u'|');
}

}  // namespace keytest
