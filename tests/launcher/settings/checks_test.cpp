/*
 * Tests the launcher's input checks. The ID-number check returns the message of the first rule the
 * text breaks, or an empty string if the number is valid. The e-mail check returns one of three
 * messages or an empty string, and upper-cases the address it is given. The folder and floppy
 * checks test folder existence and the folders mapped to drives A and B. The e-mail and folder
 * tests run on LauncherStoreTest, which supplies the settings store and a temporary folder.
 */
#include "launcher_fixture.h"

#include <QDir>

#include "launcher/settings/launcherchecks.h"
#include "platform/fs/drives.h"

using namespace PowerIni;

namespace {

// The rules run in order: length, first letter, second digit, remaining digits, then the
// last-digit check. So "A3ABCDEFGH" reports only the second-digit message, though its later
// characters fail too.
TEST(LauncherChecks, IdNumberFirstFailingRuleDecides) {
  struct Case {
    const char* id;
    const char* message;  // "" valid
  };
  const Case cases[] = {
      {"A123456789", ""},
      {"a123456789", ""},
      {"B123456780", ""},
      {"A123456788", "輸入身份證號碼錯誤，請再檢查。"},
      {"A12345678", "國民身份證號碼必須是十碼。"},
      {"A1234567890", "國民身份證號碼必須是十碼。"},
      {"1123456789", "國民身份證號碼第一碼必須是英文字母。"},
      {"A3ABCDEFGH", "身份證號碼第二碼只能是數字 1(男) 或 2(女)。"},
      {"A1234 6789", "身份證號碼第三碼至第十碼不是全部為數字。"},
      {"A12345.789", "身份證號碼第三碼至第十碼不是全部為數字。"},
      {"A1+3456789", "身份證號碼第三碼至第十碼不是全部為數字。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    // A space, '.' or '+' among the last eight places each fails the all-digits rule.
    EXPECT_EQ(CheckIdNumber(QString::fromUtf8(c.id)), QString::fromUtf8(c.message));
  }
}

class EmailTest : public LauncherStoreTest {};

TEST_F(EmailTest, EndingsDecide) {
  const QString country = QStringLiteral("E-Mail最後必須是國家代碼");
  const QString domain = QStringLiteral("E-Mail最中必須是網域名稱");
  const QString bad = QStringLiteral("輸入E-Mail錯誤，請再檢查");
  struct Case {
    const char* address;
    const QString* message;  // nullptr accepted
  };
  const Case cases[] = {
      {"abc", &bad},
      {"a.b.com.tw", &bad},             // no "@"
      {"me@school.edu.tw", nullptr},
      {"me@schooledu.tw", nullptr},     // no "." needed before the domain
      {"me@school.xyz.tw", &domain},    // country known, no generic domain
      {"me@school.edu.qq", &country},   // unknown country code
      {"me@example.com", nullptr},
      {"me@example.game", nullptr},
      {"me@example.club", nullptr},
      {"me@example.abcd", &domain},
      {"me@example.anet", nullptr},     // last three letters a domain
      {"me@example.museum", &bad},
      {"@.", &bad},
      {"@.tw", &domain},
      {"a@.com", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    QString address = QString::fromUtf8(c.address);
    // The address is passed as a variable, and after the call it must equal its own upper-case
    // form.
    EXPECT_EQ(CheckEmail(address), c.message ? *c.message : QString());
    EXPECT_EQ(address, address.toUpper());
  }
  // A text from the settings file replaces the built-in one.
  AutoSetTing(13813, QStringLiteral("請再檢查"));
  QString address = QStringLiteral("abc");
  EXPECT_EQ(CheckEmail(address), QStringLiteral("請再檢查"));
}

TEST_F(EmailTest, FolderAndFloppyChecks) {
  // FolderExists is false for an empty path and for a path naming a regular file.
  EXPECT_TRUE(FolderExists(folder.path()));
  EXPECT_FALSE(FolderExists(QString()));
  EXPECT_FALSE(FolderExists(folder.write(QStringLiteral("f.txt"), "x")));

  QDir(folder.path()).mkpath(QStringLiteral("a"));
  QDir(folder.path()).mkpath(QStringLiteral("b"));
  platform::fs::setDriveFolder(u'A', folder.path() + QStringLiteral("a"));
  platform::fs::setDriveFolder(u'B', folder.path() + QStringLiteral("missing"));
  // With A's folder present and B's missing, A is found. Once B's folder also exists, B is
  // returned even though A still exists.
  EXPECT_EQ(FindFloppyDrive(), QStringLiteral("A:\\"));
  platform::fs::setDriveFolder(u'B', folder.path() + QStringLiteral("b"));
  EXPECT_EQ(FindFloppyDrive(), QStringLiteral("B:\\"));
  platform::fs::setDriveFolder(u'A', folder.path() + QStringLiteral("missing"));
  platform::fs::setDriveFolder(u'B', folder.path() + QStringLiteral("missing"));
  EXPECT_EQ(FindFloppyDrive(), QString());
  // Clearing both mappings keeps these drive folders from reaching later tests.
  platform::fs::setDriveFolder(u'A', {});
  platform::fs::setDriveFolder(u'B', {});
}

}  // namespace
