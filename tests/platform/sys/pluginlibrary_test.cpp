/*
 * Checks how PluginLibrary loads a file and hands out its entry points. A missing file, a file
 * that is not a library, or a real library lacking one asked-for entry leaves every entry null,
 * and the failure text names the file and how it failed. A loaded library gives its entries by
 * their index in the list of names. setFileForTesting swaps the file to load, and an empty name
 * turns it back to the one the constructor named.
 */
#include <gtest/gtest.h>

#include "platform/sys/pluginlibrary.h"
#include "testsupport/tempfolder.h"

using platform::sys::PluginLibrary;

using Cosine = double (*)(double);

// In each case the failing entry is asked for second, so index 0 ("cos") is null even where the
// library has it.
TEST(PluginLibrary, AFailedLoadNamesTheFileAndGivesNoEntries) {
  testsupport::TempFolder dir;
  const struct {
    QString file;
    const char* entry;
    const char* says;
  } cases[] = {
      {dir.file(QStringLiteral("libhk_gone.so")), "hk_entry", "is missing"},
      {dir.write(QStringLiteral("libhk_broken.so"), "not a library"), "hk_entry", "could not be loaded"},
      // A real library that lacks the second entry point.
      {QStringLiteral("libm.so.6"), "hk_no_such_entry", "is not usable"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.says);
    PluginLibrary lib("libhk_unused.so", QStringLiteral("test"), {"cos", c.entry});
    lib.setFileForTesting(c.file);
    // In the libm case, one missing entry makes the whole library unusable, so even cos comes back
    // null.
    EXPECT_EQ(nullptr, lib.entry<Cosine>(0));
    EXPECT_TRUE(lib.failure().startsWith(QStringLiteral("The test library ") + c.file)) << lib.failure().toStdString();
    EXPECT_TRUE(lib.failure().contains(QLatin1String(c.says))) << lib.failure().toStdString();
  }
}

TEST(PluginLibrary, EntriesComeInTheOrderAskedAndFollowTheFile) {
  PluginLibrary lib("libhk_unused.so", QStringLiteral("test"), {"sin", "cos"});
  lib.setFileForTesting(QStringLiteral("libm.so.6"));
  // Index 1 is "cos" in the list asked for, so cos(0) = 1.0. Index 0 is "sin", so sin(0) = 0.0.
  // Index 2 lies past the two names.
  ASSERT_NE(nullptr, lib.entry<Cosine>(1));
  EXPECT_DOUBLE_EQ(1.0, lib.entry<Cosine>(1)(0.0));
  EXPECT_DOUBLE_EQ(0.0, lib.entry<Cosine>(0)(0.0));
  EXPECT_EQ(nullptr, lib.entry<Cosine>(2));
  // Another file is loaded when a test names it, and the one beside the program after that.
  lib.setFileForTesting(QStringLiteral("libhk_nowhere.so"));
  // Changing the file drops libm's entries, and a file that is not there gives null again.
  EXPECT_EQ(nullptr, lib.entry<Cosine>(0));
  lib.setFileForTesting({});
  EXPECT_EQ(nullptr, lib.entry<Cosine>(0));
  // After an empty name, the failure names the constructor's file following a slash.
  EXPECT_TRUE(lib.failure().contains(QStringLiteral("/libhk_unused.so is missing"))) << lib.failure().toStdString();
}
