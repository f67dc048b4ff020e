#pragma once
// What keytest keeps of a scored run (or of the settled runs) and the two record layouts
// it writes and delivers: the launcher-mode record (26 fields, each followed by "|") and
// the stand-alone record (19 fields joined by "|").
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace keytest {

// The values a record carries; for a settlement they are the settled ones.
struct RunValues {
  QString questionFile;   // question file of the run, or the settled test name
  QString usedTime;       // "mm:ss"
  int runNumber = 1;      // the run, or the number of settled runs
  int ticks = 0;
  int errors = 0;
  int errorWords = 0;
  float accuracy = 0;     // 0 to 1
  float score = 0;
  QString answerMinutes;  // the entry window's minutes box as typed
};

// Who took the test and from where.
struct Examinee {
  QString name;
  QString idNumber;
  QString birthday;        // year/month/day
  QStringList registration;  // "L1".."L9" of the registration record; missing ones read empty
  QString localIp;
  QString hostName;
};

// "0.00%" of a fraction: 0.9512 -> "95.12%", 1 -> "100.00%".
QString percentText(double fraction);
// The score as the launcher-mode record writes it: shortest text of the single value.
QString shortScoreText(float score);
// The record's date and time: short date, a blank, the time.
QString recordDateTime(const QDateTime& when);

QStringList launcherRecordFields(const RunValues& run, const Examinee& who, const QDateTime& when);
QString launcherRecord(const RunValues& run, const Examinee& who, const QDateTime& when);
QString standaloneRecord(const RunValues& run, const Examinee& who, const QDateTime& when);

}  // namespace keytest
