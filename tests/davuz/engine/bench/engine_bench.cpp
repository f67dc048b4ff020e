// Timing of one scoring: loading the tables, the comparison passes and the computation (the
// loading is a small part; pausing the timer around it costs more than it saves), on
// 60-character lines with about one typing error in ten characters and some lines moved.
#include <benchmark/benchmark.h>

#include <QString>
#include <QStringList>

#include <memory>
#include <random>

#include "davuz/engine/scoringengine.h"

namespace {

struct Test {
  QStringList key;
  QStringList typed;
};

Test makeTest(int lines) {
  std::mt19937 rng(12345u + static_cast<unsigned>(lines));
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  // A few hundred common ideographs, as in a real passage.
  auto ideograph = [&] { return QChar(static_cast<char16_t>(0x4E00 + pick(400) * 7)); };
  Test t;
  for (int i = 0; i < lines; ++i) {
    QString line;
    if (i % 8 == 0) line = QStringLiteral("　　");
    while (line.size() < 60) line += pick(12) == 0 ? QChar(u'，') : ideograph();
    t.key << line;
  }
  for (int i = 0; i < lines; ++i) {
    QString line = t.key[i];
    for (int c = 0; c < line.size(); ++c) {
      if (pick(10) != 0) continue;
      switch (pick(3)) {
        case 0: line[c] = ideograph(); break;           // wrong character
        case 1: line.remove(c, 1); break;               // left out
        default: line.insert(c, ideograph()); break;    // extra
      }
    }
    t.typed << line.left(60);
  }
  // Some lines typed out of their place.
  for (int i = 5; i + 1 < lines; i += 17) t.typed.swapItemsAt(i, i + 1);
  return t;
}

// A typed text that has nothing to do with its model: the same ideographs, drawn anew.
Test makeUnrelatedTest(int lines) {
  Test t = makeTest(lines);
  std::mt19937 rng(777u + static_cast<unsigned>(lines));
  for (QString& line : t.typed)
    for (QChar& c : line)
      if (c != u'\u3000') c = QChar(static_cast<char16_t>(0x4E00 + static_cast<int>(rng() % 400u) * 7));
  return t;
}

void score(benchmark::State& state, const Test& test) {
  auto engine = std::make_unique<Module7::ScoringEngine>();
  engine->setTestTimes(0, 600);
  for (auto _ : state) {
    engine->load(test.typed, test.key);
    engine->ComparePasses();
    benchmark::DoNotOptimize(engine->record().netScore);
  }
  state.counters["net"] = engine->record().netScore;
  state.counters["accuracy"] = engine->record().accuracy;
}

void BM_Scoring(benchmark::State& state) { score(state, makeTest(static_cast<int>(state.range(0)))); }
BENCHMARK(BM_Scoring)->Arg(40)->Arg(80)->Arg(160)->Unit(benchmark::kMillisecond);

void BM_ScoringUnrelated(benchmark::State& state) {
  score(state, makeUnrelatedTest(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_ScoringUnrelated)->Arg(160)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
