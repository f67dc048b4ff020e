// A code-page conversion the system cannot open is said once on stderr and kept as the
// reason, instead of every text quietly coming out empty.
#include <QtGlobal>

#include <gtest/gtest.h>

#include "platform/text/codepage.h"

namespace {

QStringList& messages() {
  static QStringList m;
  return m;
}

void collect(QtMsgType type, const QMessageLogContext&, const QString& text) {
  if (type == QtCriticalMsg) messages() << text;
}

TEST(CodePageConversion, AFailedOpenIsReportedOnceAndReturned) {
  // The report is once per process and pair of names, so each run asks for a code page no
  // earlier run (a repeat, or another order of the tests) has asked for.
  static int run = 0;
  const QByteArray missing = "NO-SUCH-CODE-PAGE-" + QByteArray::number(++run);
  messages().clear();
  QtMessageHandler before = qInstallMessageHandler(collect);
  const QString first = platform::text::detail::checkConversion("CP950", missing.constData());
  const QString second = platform::text::detail::checkConversion("CP950", missing.constData());
  const QString fine = platform::text::detail::checkConversion("CP950", "UTF-16LE");
  qInstallMessageHandler(before);

  EXPECT_TRUE(first.contains(QString::fromLatin1(missing))) << first.toStdString();
  EXPECT_TRUE(first.contains(QStringLiteral("CP950"))) << first.toStdString();
  EXPECT_EQ(first, second);
  EXPECT_EQ(QString(), fine);
  ASSERT_EQ(1, messages().size()) << messages().join(u'\n').toStdString();
  EXPECT_EQ(first, messages().front());
  // The real conversions open here, so the programs' own check stays quiet.
  EXPECT_EQ(QString(), platform::text::codePageError());
}

}  // namespace
