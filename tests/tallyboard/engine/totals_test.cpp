/*
 * Tests ComputeTotals in three modes, chosen by setting 800: 3 sums the tests, 2 averages them,
 * and 1 sorts the working store by a key. Each case writes its settings, loads made-up tests named
 * t1, t2 and so on, computes the totals, and reads the total from display slot 0. The red flags
 * and captions of the totals screen are read through ShownTotals after the same steps.
 */
#include "totalsfixture.h"

namespace tallytest {
namespace {

// One made-up test: its time and its six results in testRecord's order.
struct Test3 {
  const char* time;
  std::array<float, 6> results;
};

class Totals : public TotalsTest {
 protected:
  // Loads through the fixture's load, so a failed load fails the test.
  void loadTests(std::initializer_list<Test3> tests) {
    QByteArray bytes;
    int seq = 0;
    for (const Test3& t : tests) {
      ++seq;
      bytes += testRecord(seq, QStringLiteral("t%1").arg(seq), QString::fromLatin1(t.time), t.results).toBytes();
    }
    load(bytes);
  }
  const DavuzRecord& totals() const { return Module1::Store().display[0]; }
  // (speed, net score) of the working store's tests in order.
  std::vector<std::pair<float, float>> workingOrder() const {
    std::vector<std::pair<float, float>> out;
    for (int i = 1; i <= Module1::Store().count; ++i)
      out.emplace_back(Module1::Store().working[static_cast<size_t>(i)].speed,
                       Module1::Store().working[static_cast<size_t>(i)].netScore);
    return out;
  }
};

TEST_F(Totals, SumMode) {
  struct Case {
    const char* name;
    const char* key301;
    const char* key302;
    std::initializer_list<Test3> tests;
    std::array<float, 6> expected;
    const char* time;
  };
  // Worked example: 300 + 200 = 500 correct, 20 + 30 = 50 deducted, and 450 net. Accuracy is
  // 500/550 = 90.91, error rate 50/550 = 9.09, and speed 450 over 15 minutes = 30. With 10 correct
  // and 40 deducted, accuracy is 10/50 = 20 and error rate 40/50 = 80, while speed stays 0 instead
  // of -3.
  const Case cases[] = {
      {"worked example", "1", "1",
       {{"10:00", {300, 20, 280, 0, 0, 0}}, {"05:30", {200, 30, 170, 0, 0, 0}}},
       {500, 50, 450, 90.91f, 9.09f, 30}, "15"},
      {"no correct characters", "1", "1", {{"10:00", {0, 20, 0, 0, 0, 0}}}, {0, 20, 0, 0, 100, 0}, "10"},
      // Unset units never divide by zero: a quotient by 0 counts as 0.
      {"both units 0", "0", "0", {{"10:00", {300, 20, 280, 0, 0, 0}}}, {300, 20, 280, 0, 100, 28}, "10"},
      {"deduction unit 0", "0", "1", {{"10:00", {300, 20, 280, 0, 0, 0}}}, {300, 20, 280, 100, 0, 28}, "10"},
      {"negative net score gives speed 0", "1", "1", {{"10:00", {10, 40, -30, 0, 0, 0}}},
       {10, 40, -30, 20, 80, 0}, "10"},
  };
  // With both units 0, accuracy falls to 0 and error rate rises to 100, while speed is still
  // 280/10 = 28. With only the deduction unit at 0, accuracy is 100 and error rate 0.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    writeSettings({{"800", QStringLiteral("3")}, {"301", QString::fromLatin1(c.key301)}, {"302", QString::fromLatin1(c.key302)}});
    loadTests(c.tests);
    Module1::ComputeTotals();
    for (size_t k = 0; k < 6; ++k) EXPECT_FLOAT_EQ(c.expected[k], totals().results()[k]) << "result " << k + 1;
    // The total's time is whole minutes: 10:00 plus 05:30 shows as 15, and speed divides by 15,
    // not 15.5.
    EXPECT_EQ(QString::fromLatin1(c.time), totals().duration.trimmed());
    // The total takes its name from the first test.
    EXPECT_EQ(QStringLiteral("t1"), totals().name.trimmed()) << "identity of the first test";
  }
}

TEST_F(Totals, AverageMode) {
  struct Case {
    const char* name;
    const char* first;
    const char* second;
    const char* expected;
  };
  // 10:00 plus 05:31 is 931 s, and the mean of 465.5 rounds to 466, which is 7 minutes 46 seconds.
  // 65:00 plus 05:00 is 4200 s, with a mean of 2100 s, which is 35 minutes; seconds are not
  // zero-padded, hence "35:0".
  const Case cases[] = {
      {"931 seconds, mean 465.5 rounds to even", "10:00", "05:31", "7:46"},
      {"an hour-long test counts in full", "65:00", "05:00", "35:0"},
  };
  writeSettings({{"800", QStringLiteral("2")}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    loadTests({{c.first, {300, 20, 280, 90, 10, 30}}, {c.second, {200, 30, 170, 80, 20, 25}}});
    Module1::ComputeTotals();
    EXPECT_EQ(QString::fromLatin1(c.expected), totals().duration.trimmed());
    // Net score and speed are plain means: (280 + 170)/2 = 225 and (30 + 25)/2 = 27.5.
    EXPECT_FLOAT_EQ(225, totals().netScore);
    EXPECT_FLOAT_EQ(27.5f, totals().speed);
  }
  // 605 s is 10 minutes 5 seconds, shown without a leading zero, and under a minute the minutes
  // part is 0.
  EXPECT_EQ(QStringLiteral("10:5"), Module1::SecondsToTime(605));
  EXPECT_EQ(QStringLiteral("0:59"), Module1::SecondsToTime(59));
}

TEST_F(Totals, SelectionMode) {
  using Order = std::vector<std::pair<float, float>>;
  struct Case {
    const char* name;
    QString key;
    Order tests;  // (speed, net score)
    Order expected;
  };
  // Only 12-character keys sort. In the third case speed alone would order the tests 50, 40, 30,
  // yet the result follows net score, so with the default key net score decides the final order.
  const Case cases[] = {
      {"speed only, descending", QStringLiteral("006000002000"), {{30, 0}, {50, 0}, {40, 0}}, {{50, 0}, {40, 0}, {30, 0}}},
      {"default key, both descending", QStringLiteral("006003002002"), {{30, 80}, {50, 100}, {40, 90}},
       {{50, 100}, {40, 90}, {30, 80}}},
      {"default key, net score decides last", QStringLiteral("006003002002"), {{30, 100}, {50, 80}, {40, 90}},
       {{30, 100}, {40, 90}, {50, 80}}},
      {"key of 11 characters moves nothing", QStringLiteral("00600300200"), {{30, 80}, {50, 100}, {40, 90}},
       {{30, 80}, {50, 100}, {40, 90}}},
      {"key of 13 characters moves nothing", QStringLiteral("0060030020020"), {{30, 80}, {50, 100}, {40, 90}},
       {{30, 80}, {50, 100}, {40, 90}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    writeSettings({{"800", QStringLiteral("1")}, {"880", c.key}});
    QByteArray bytes;
    int seq = 0;
    for (const auto& [speed, net] : c.tests) {
      ++seq;
      // Only net score and speed are set, and the other results stay 0.
      bytes += testRecord(seq, QStringLiteral("t%1").arg(seq), QStringLiteral("10:00"), {0, 0, net, 0, 0, speed}).toBytes();
    }
    load(bytes);
    Module1::ComputeTotals();
    EXPECT_EQ(c.expected, workingOrder());
    EXPECT_EQ(c.expected.back(), std::make_pair(totals().speed, totals().netScore)) << "the last slot is the total";
    EXPECT_EQ(c.tests, (Order{{Module1::Store().display[1].speed, Module1::Store().display[1].netScore},
                              {Module1::Store().display[2].speed, Module1::Store().display[2].netScore},
                              {Module1::Store().display[3].speed, Module1::Store().display[3].netScore}}))
        << "the display store keeps the file order";
  }
}

// Equal values are never exchanged: tests alike in every result keep the file's order, and
// the last of them is the total.
TEST_F(Totals, SelectionKeepsEqualTestsInTheirOrder) {
  // Four keys, each sorting on some part of the results, must all leave identical tests as t1, t2,
  // t3.
  const QString keys[] = {QStringLiteral("006000002000"), QStringLiteral("006000001000"),
                          QStringLiteral("003000002000"), QStringLiteral("006003002002")};
  for (const QString& key : keys) {
    SCOPED_TRACE(key.toStdString());
    writeSettings({{"800", QStringLiteral("1")}, {"880", key}});
    loadTests({{"10:00", {300, 20, 280, 90, 10, 28}}, {"10:00", {300, 20, 280, 90, 10, 28}},
               {"10:00", {300, 20, 280, 90, 10, 28}}});
    Module1::ComputeTotals();
    EXPECT_EQ((QStringList{QStringLiteral("t1"), QStringLiteral("t2"), QStringLiteral("t3")}), names(true));
    EXPECT_EQ(QStringLiteral("t3"), totals().name.trimmed());
  }
}

// Red marks a net score of nothing; a score below 0 is a score and stays blue.
TEST_F(Totals, NetScoreIsRedOnlyWhenItIsZero) {
  struct Case {
    const char* name;
    float netScore;
    bool red;
  };
  const Case cases[] = {{"zero", 0, true}, {"negative", -15, false}, {"a fraction above zero", 0.5f, false}};
  writeSettings({{"800", QStringLiteral("2")}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    loadTests({{"10:00", {100, 115, c.netScore, 50, 50, 10}}});
    Module1::ComputeTotals();
    // A single test averages to itself, so the total's net score is the case's value.
    EXPECT_FLOAT_EQ(c.netScore, totals().netScore);
    EXPECT_EQ(c.red, Module1::ShownTotals().netScoreRed);
  }
}

TEST_F(Totals, ErrorRateCapZeroesTheNetScoreOnly) {
  struct Case {
    const char* name;
    float errorRate;
    float netScore;
    bool red;
  };
  const Case cases[] = {{"at the limit", 10, 0, true}, {"below the limit", 9.99f, 280, false}};
  // With 801 at 1 and 881 at 10, an error rate of 10 reaches the cap and 9.99 does not.
  writeSettings({{"800", QStringLiteral("2")}, {"801", QStringLiteral("1")}, {"881", QStringLiteral("10")}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    loadTests({{"10:00", {300, 20, 280, 90, c.errorRate, 28}}});
    Module1::ComputeTotals();
    EXPECT_FLOAT_EQ(c.netScore, totals().netScore);
    // The cap leaves the speed alone, at 28 in both cases.
    EXPECT_FLOAT_EQ(28, totals().speed);
    EXPECT_EQ(c.red, Module1::ShownTotals().errorRateRed);
    EXPECT_EQ(c.red, Module1::ShownTotals().netScoreRed);
  }
}

TEST_F(Totals, CaptionsOfTheTotalsScreen) {
  // With 882 at 30, a speed of 29.99 is marked red and a speed of 30 is not.
  writeSettings({{"800", QStringLiteral("2")}, {"882", QStringLiteral("30")}});
  loadTests({{"10:00", {300, 20, 280, 93.75f, 6.25f, 29.99f}}});
  Module1::ComputeTotals();
  const auto& c = Module1::ShownTotals();
  EXPECT_EQ(QStringLiteral("1"), c.text04);
  EXPECT_EQ(QStringLiteral("總成績"), c.text05);
  // This caption shows the fixture's fixed clock.
  EXPECT_EQ(QStringLiteral("2026/3/5 10:30:00"), c.text06);
  EXPECT_EQ(QStringLiteral("280 分"), c.text09);
  EXPECT_EQ(QStringLiteral("93.75 %"), c.text10);
  EXPECT_EQ(QStringLiteral("29.99 字/分"), c.text12);
  EXPECT_TRUE(c.speedRed);
  EXPECT_FALSE(c.netScoreRed);

  loadTests({{"10:00", {300, 20, 280, 90, 10, 30}}});
  Module1::ComputeTotals();
  // A whole-number accuracy keeps one decimal, "90.0", while 93.75 keeps two.
  EXPECT_EQ(QStringLiteral("90.0 %"), Module1::ShownTotals().text10);
  EXPECT_FALSE(Module1::ShownTotals().speedRed);
}

}  // namespace
}  // namespace tallytest
