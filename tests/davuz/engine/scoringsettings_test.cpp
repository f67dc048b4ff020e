// The settings-store side of reading a record.
#include <gtest/gtest.h>

#include "davuz/engine/scoringsettings.h"
#include "platform/fs/paths.h"
#include "platform/text/codepage.h"
#include "shared/settings/encoding6.h"
#include "shared/settings/moduleoptions.h"
#include "shared/settings/systemini.h"
#include "testsupport/tempfolder.h"

using namespace Module7;

namespace {

// Each line is encoded with EncodeLine6, converted to CP950 and ended by CR LF. The three
// bracketed lines are read as the header, and only the last line comes back as typed text.
TEST(ScoringSettings, EncodedRecordIsDecodedAndItsDestinationsApplied) {
  testsupport::TempFolder dir;
  const QString path = dir.path() + QStringLiteral("/~T123456.ttt");
  QByteArray bytes;
  for (const QString& l : {QStringLiteral("[PATHFILE]=3,D:\\Share"), QStringLiteral("[SYST_ATT]=1,0,0"),
                           QStringLiteral("[SYST_VER]=v"), QStringLiteral("天地玄黃")})
    bytes += platform::text::toCp950(Module3::EncodeLine6(l)) + "\r\n";
  ASSERT_TRUE(platform::fs::writeFileAtomic(path, bytes).ok);

  QStringList raw;
  ASSERT_TRUE(readCodePageLines(path, raw));
  const HandoffRecord r = parseHandoffRecord(preparedFileLines(path, raw));
  EXPECT_EQ(r.typedLines, QStringList{QStringLiteral("天地玄黃")});

  // The store is reset so that values from earlier tests cannot satisfy the checks below.
  SystemIni::ResetStore();
  applyHeaderSettings(r.header);
  // The [PATHFILE] value lands whole in entry 292, while only the first field of [SYST_ATT] lands
  // in 291.
  EXPECT_EQ(SystemIni::text(292), QStringLiteral("3,D:\\Share"));
  EXPECT_EQ(SystemIni::text(291), QStringLiteral("1"));
  EXPECT_EQ(Module3::OptRemoteFolder(), QStringLiteral("D:\\Share"));
  EXPECT_FALSE(isEncodedName(QStringLiteral("~T1.txt")));
}

}  // namespace
