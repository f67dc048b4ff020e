// keytest_score MODEL TYPED SECONDS [KEY=VALUE ...]
// Scores a model file against a typed box text (both code page 950, lines joined by CR LF)
// for a run that used SECONDS seconds, with the given settings keys, and prints one JSON
// object with the line map, the counts, the score and accuracy texts and the report lines.
#include <QByteArray>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <cstdio>

#include "keytest/scoring/scoringrun.h"
#include "keytest/scoring/scoringsettings.h"
#include "platform/text/codepage.h"

namespace {

bool readText(const char* path, QString& out) {
  QFile f(QString::fromLocal8Bit(path));
  if (!f.open(QIODevice::ReadOnly)) {
    std::fprintf(stderr, "keytest_score: cannot read %s\n", path);
    return false;
  }
  out = platform::text::fromCp950(f.readAll());
  return true;
}

// Model lines as the question loader reads them: a final line end adds no empty line.
QStringList modelLines(QString text) {
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(u'\r', u'\n');
  if (text.endsWith(u'\n')) text.chop(1);
  return text.isEmpty() ? QStringList() : text.split(u'\n');
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: keytest_score MODEL TYPED SECONDS [KEY=VALUE ...]\n");
    return 2;
  }
  QString cpError = platform::text::codePageError();
  if (!cpError.isEmpty()) {
    std::fprintf(stderr, "keytest_score: %s\n", qPrintable(cpError));
    return 1;
  }
  QString model, typed;
  if (!readText(argv[1], model) || !readText(argv[2], typed)) return 1;
  bool ok = false;
  int seconds = QString::fromLocal8Bit(argv[3]).toInt(&ok);
  if (!ok || seconds < 0) {
    std::fprintf(stderr, "keytest_score: SECONDS must be a whole number of seconds\n");
    return 2;
  }
  KeyScoring::MapScoringSettings settings;
  for (int i = 4; i < argc; ++i) {
    QString arg = QString::fromLocal8Bit(argv[i]);
    qsizetype eq = arg.indexOf(u'=');
    int key = eq > 0 ? arg.left(eq).toInt(&ok) : 0;
    if (eq <= 0 || !ok) {
      std::fprintf(stderr, "keytest_score: not KEY=VALUE: %s\n", argv[i]);
      return 2;
    }
    settings.set(key, arg.mid(eq + 1));
  }

  KeyScoring::RunResult run = KeyScoring::calscore(typed, modelLines(model), seconds / 60, seconds % 60, settings);
  QJsonArray lineMap, reportLines;
  for (int i = 1; i <= run.scan.tstLineNum; ++i) lineMap.append(run.lineMap[static_cast<size_t>(i)]);
  for (const QString& line : run.reportLines) reportLines.append(line);
  QJsonObject out{
      {QStringLiteral("tstLineNum"), run.scan.tstLineNum},
      {QStringLiteral("lineMap"), lineMap},
      {QStringLiteral("tstTick"), run.counters.tstTick},
      {QStringLiteral("ansTick"), run.counters.ansTick},
      {QStringLiteral("errWordNum"), run.counters.errWordNum},
      {QStringLiteral("errLineNum"), run.counters.errLineNum},
      {QStringLiteral("net"), static_cast<qint64>(run.figures.net)},
      {QStringLiteral("score"), KeyScoring::scoreText(run.figures.tstDavuz)},
      {QStringLiteral("accuracy"), KeyScoring::accuracyText(run.figures.rate)},
      {QStringLiteral("reportLines"), reportLines},
  };
  QByteArray json = QJsonDocument(out).toJson(QJsonDocument::Compact);
  std::fwrite(json.constData(), 1, static_cast<size_t>(json.size()), stdout);
  std::fputc('\n', stdout);
  return 0;
}
