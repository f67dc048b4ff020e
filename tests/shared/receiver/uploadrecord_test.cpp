// The UploadRecord line as every program writes it: the layout's choice, the cleaned
// field values and the join.
#include <gtest/gtest.h>

#include "shared/receiver/uploadrecord.h"

namespace {

// In these cases an empty value, modes 0, 9 and 16 and a non-number give the other layout; 10, 11,
// 15 and "10.6" give the registry layout.
TEST(UploadRecordLayout, ModeOfKey293ChoosesTheLayout) {
  struct Case {
    const char* key293;
    bool registry;
  };
  for (const Case& c : {Case{"", false}, Case{"0,host", false}, Case{"9,host", false}, Case{"10", true},
                        Case{"11,127.0.0.1", true}, Case{"15,h", true}, Case{"16,h", false}, Case{"10.6,h", true},
                        Case{"abc,h", false}}) {
    SCOPED_TRACE(c.key293);
    EXPECT_EQ(c.registry, Module7::RegistryLayout(QString::fromUtf8(c.key293)));
  }
}

TEST(UploadRecordLine, BarsAndLineEndsInsideAValueCannotShiftTheFields) {
  const QStringList fields = {Module7::UploadFieldText(QStringLiteral("王|小明")),
                              Module7::UploadFieldText(QStringLiteral("三年\r\n二班")),
                              Module7::UploadFieldText(QStringLiteral("a\nb\rc")), QString()};
  // Each bar, CR LF, lone LF or lone CR inside a value becomes one full-width bar; the join also
  // closes the line with a bar, so the empty last field shows as "||".
  EXPECT_EQ(QStringLiteral("王｜小明|三年｜二班|a｜b｜c||"), Module7::JoinUploadRecord(fields));
}

}  // namespace
