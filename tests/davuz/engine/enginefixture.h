#pragma once
// A scoring engine with listing texts whose lead parts are five characters, so marks stand
// under their characters, and every log line kept for the test to read.
#include <QStringList>

#include <memory>

#include "davuz/engine/scoringengine.h"

namespace davuztest {

struct Position {
  int keyLine = 0;
  int typedLine = 0;
  QStringList counters;  // the run-log numbers: p C D A B ... F noPartner
  int caseNumber = 0;
  QString keyMarks;      // empty for a whole-line match
  QString typedMarks;
  QString summary;
};

struct EngineRun {
  std::unique_ptr<Module7::ScoringEngine> engine = std::make_unique<Module7::ScoringEngine>();
  QStringList errorLog;
  QStringList runLog;
  QList<int> progress;

  EngineRun() {
    Module7::ScoringOptions o;
    o.texts.lineLead = QStringLiteral("L");
    o.texts.lineSeparator = QStringLiteral(":");
    o.texts.keyMarkLead = QStringLiteral("KEY :");
    o.texts.typedMarkLead = QStringLiteral("TYP :");
    o.texts.missingLine = QStringLiteral("(none)");
    o.texts.correctLead = QStringLiteral("ok ");
    o.texts.errorLead = QStringLiteral(" err ");
    o.texts.netLead = QStringLiteral(" net ");
    engine->setOptions(o);
    engine->setTestTimes(0, 600);
    Module7::EngineHooks h;
    h.errorLog = [this](const QString& s) { errorLog << s; };
    h.runLog = [this](const QString& s) { runLog << s; };
    h.progressValue = [this](int v) { progress << v; };
    engine->setHooks(h);
  }

  Module7::LoadReport load(const QStringList& typed, const QStringList& key) {
    return engine->load(typed, key);
  }

  // Links model (k, c) with typed (t, d) on both sides, as the passes record a link.
  void link(int k, int c, int t, int d) {
    engine->keyCellRef(k, c, Module7::LayerLinkColumn) = static_cast<std::uint8_t>(d);
    engine->keyCellRef(k, c, Module7::LayerLinkLine) = static_cast<std::uint8_t>(t);
    engine->typedCellRef(t, d, Module7::LayerLinkColumn) = static_cast<std::uint8_t>(c);
    engine->typedCellRef(t, d, Module7::LayerLinkLine) = static_cast<std::uint8_t>(k);
  }
  void lineLink(int k, int t) {
    if (k) engine->keyCellRef(k, 0, Module7::LayerLinkColumn) = static_cast<std::uint8_t>(t);
    if (t) engine->typedCellRef(t, 0, Module7::LayerLinkColumn) = static_cast<std::uint8_t>(k);
  }
  void status(int k, int t, int s) {
    if (k) engine->keyCellRef(k, Module7::kStatusColumn, 0) = static_cast<std::uint8_t>(s);
    if (t) engine->typedCellRef(t, Module7::kStatusColumn, 0) = static_cast<std::uint8_t>(s);
  }

  bool passFailed() const {
    for (const QString& s : errorLog)
      if (s.startsWith(QStringLiteral("內部錯誤"))) return true;
    return false;
  }

  // The listing and the run log read back per position.
  QList<Position> positions() const {
    QList<Position> out;
    const QStringList& l = engine->listing();
    int r = 0;
    for (int i = 0; i < l.size();) {
      Position p;
      p.keyLine = l.at(i + 1).mid(1, 3).toInt();
      p.typedLine = l.at(i + 2).mid(1, 3).toInt();
      i += 3;
      if (l.at(i).startsWith(QStringLiteral("KEY :"))) {
        p.keyMarks = l.at(i);
        p.typedMarks = l.at(i + 1);
        i += 2;
      }
      p.summary = l.at(i++);
      const QString log = runLog.value(r++);
      const auto bar = log.indexOf(u'|');
      p.counters = log.left(bar).trimmed().split(u' ');
      p.caseNumber = log.mid(log.lastIndexOf(u'>') + 1).toInt();
      out << p;
    }
    return out;
  }
};

}  // namespace davuztest
