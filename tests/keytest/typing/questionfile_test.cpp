// Question files: every line a model line, blank lines kept, no extra last line.
#include <gtest/gtest.h>

#include "keytest/typing/questionfile.h"
#include "testsupport/tempfolder.h"

namespace {

TEST(QuestionFile, LinesAsTheFileHoldsThem) {
  testsupport::TempFolder dir;
  const struct {
    const char* name;
    QByteArray bytes;
    QStringList lines;
  } cases[] = {
      {"blank lines kept", "one\r\n\r\nthree\r\n", {"one", "", "three"}},
      {"no line end at the end", "one\r\ntwo", {"one", "two"}},
      {"LF only", "one\ntwo\n", {"one", "two"}},
      {"empty file", "", {}},
      {"a blank last line", "one\r\n\r\n", {"one", ""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // CR LF and LF endings both split lines. A final line end adds no empty entry, but a blank
    // line before it is kept.
    EXPECT_EQ(c.lines, keytest::readQuestionFile(dir.write(QStringLiteral("q.txt"), c.bytes)));
  }
  // A file that does not exist reads as an empty list.
  EXPECT_EQ(QStringList(), keytest::readQuestionFile(dir.file(QStringLiteral("missing.txt"))));
}

}  // namespace
