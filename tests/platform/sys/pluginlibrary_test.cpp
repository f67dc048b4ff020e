#include <gtest/gtest.h>

#include "platform/sys/pluginlibrary.h"
#include "testsupport/tempfolder.h"

using platform::sys::loadPluginLibrary;

TEST(PluginLibrary, AFailedLoadNamesTheFileAndGivesNoEntries) {
  testsupport::TempFolder dir;
  const struct {
    QString file;
    const char* entry;
    const char* says;
  } cases[] = {
      {dir.file(QStringLiteral("libhk_gone.so")), "hk_entry", "is missing"},
      {dir.write(QStringLiteral("libhk_broken.so"), "not a library"), "hk_entry", "could not be loaded"},
      // A real library that lacks the entry point.
      {QStringLiteral("libm.so.6"), "hk_no_such_entry", "is not usable"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.says);
    const auto lib = loadPluginLibrary(c.file, QStringLiteral("test"), {"cos", c.entry});
    EXPECT_TRUE(lib.entries.empty());
    EXPECT_TRUE(lib.failure.startsWith(QStringLiteral("The test library ") + c.file)) << lib.failure.toStdString();
    EXPECT_TRUE(lib.failure.contains(QLatin1String(c.says))) << lib.failure.toStdString();
  }
  const auto found = loadPluginLibrary(QStringLiteral("libm.so.6"), QStringLiteral("test"), {"cos", "sin"});
  EXPECT_EQ(2u, found.entries.size());
  EXPECT_TRUE(found.failure.isEmpty());
}
