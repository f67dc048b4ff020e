// Timing of one run's scoring on a full ten-minute answer: 60 model lines of 70 characters,
// about one typing error in twenty characters, two model lines run together on one typed
// line and one model line broken over two typed lines.
#include <benchmark/benchmark.h>

#include <QString>
#include <QStringList>

#include <random>

#include "keytest/scoring/scoringrun.h"
#include "keytest/scoring/scoringsettings.h"

namespace {

// The two inputs that calscore takes: the model lines, and the whole typed box text with its lines
// joined by CR LF.
struct Answer {
  QStringList model;
  QString typed;
};

// The generator has a fixed seed, so every run of the benchmark times the same answer.
Answer makeAnswer() {
  std::mt19937 rng(2026u);
  // Returns rng() modulo n, a value from 0 to n-1. n must be positive.
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  const QStringList vocabulary = QStringLiteral(
      "the of and to in is was that for it with as his on be at by had are but from or have an they which "
      "one you were her all she there would their we him been has when who will more no if out so said what "
      "up its about into than them can only other new some could time these two may then do first any my "
      "now such like our over man me even most made after also did many before must through back years where "
      "much your way well down should because each just those people how too little state good very make world")
                                     .split(u' ');
  Answer a;
  // Words and their spaces are appended until the line reaches at least 70 characters. The line is
  // then cut to exactly 70.
  for (int i = 0; i < 60; ++i) {
    QString line;
    while (line.size() < 70) line += vocabulary.at(pick(static_cast<int>(vocabulary.size()))) + QStringLiteral(" ");
    line.truncate(70);
    // If the cut lands just after a word, the last character is a space. The space becomes a full
    // stop, so no model line ends in a space.
    if (line.endsWith(u' ')) line[69] = u'.';
    a.model << line;
  }
  QStringList typed;
  for (int i = 0; i < 60; ++i) {
    QString line = a.model.at(i);
    for (int c = 0; c < line.size(); ++c) {
      // About one position in twenty gets an error. The loop reads line.size() on each pass, so
      // after a delete or an insert it goes on over the changed line.
      if (pick(20) != 0) continue;
      // The three kinds of error are equally likely: a wrong lowercase letter, a lost character,
      // or an extra lowercase letter.
      switch (pick(3)) {
        case 0: line[c] = QChar(u'a' + pick(26)); break;
        case 1: line.remove(c, 1); break;
        default: line.insert(c, QChar(u'a' + pick(26))); break;
      }
    }
    typed << line;
  }
  typed[20] = typed[20] + QStringLiteral(" ") + typed[21];  // Enter forgotten
  // After the join and this removal there are 59 typed lines. Index 40 below therefore holds the
  // line typed from model line index 41.
  typed.removeAt(21);
  typed.insert(40, typed[40].left(30));                       // Enter pressed mid-line
  typed[41] = typed[41].mid(30);
  a.typed = typed.join(QStringLiteral("\r\n"));
  return a;
}

void BM_ScoreTenMinuteAnswer(benchmark::State& state) {
  // The answer is built outside the timing loop, so only calscore is timed.
  const Answer a = makeAnswer();
  KeyScoring::MapScoringSettings settings;
  KeyScoring::RunResult run;
  for (auto _ : state) {
    run = KeyScoring::calscore(a.typed, a.model, 10, 0, settings);
    benchmark::DoNotOptimize(run.figures.tstDavuz);
  }
  // These counters come from the last iteration. Every iteration scores the same input.
  state.counters["ticks"] = run.counters.tstTick;
  state.counters["errorWords"] = run.counters.errWordNum;
  state.counters["lines"] = run.scan.tstLineNum;
}
BENCHMARK(BM_ScoreTenMinuteAnswer)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
