// The settings files shipped with the three builds: each build finds its own, and every text
// it sets is the built-in one, so a station that deletes a line sees no change and a slip in
// the file (a lost line, a wrong key, a broken encoding) shows here.
#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>

#include "regdesk/periphery/about.h"
#include "regdesk/registration.h"
#include "regdesk/requestclient.h"
#include "regdeskfixture.h"

namespace regdesk_test {
namespace {

using platform::ui::formInstance;

// Every caption, title and tool tip of a window, by control name.
QStringList textsOf(QWidget& w) {
  QStringList out{w.windowTitle()};
  for (QWidget* c : w.findChildren<QWidget*>()) {
    if (c->objectName().isEmpty() || c->objectName().startsWith(QLatin1String("qt_"))) continue;
    QString t;
    if (auto* l = qobject_cast<QLabel*>(c)) t = l->text();
    if (auto* b = qobject_cast<QAbstractButton*>(c)) t = b->text();
    if (auto* g = qobject_cast<QGroupBox*>(c)) t = g->title();
    out << c->objectName() + u'=' + t + u'|' + c->toolTip();
  }
  return out;
}

class ShippedSettings : public RegdeskFixture {};

TEST_F(ShippedSettings, EachBuildReadsItsOwnFileWithTheBuiltInTexts) {
  for (const char* program : {"regdesk", "regdesk2", "regdesk3"}) {
    SCOPED_TRACE(program);
    PowerIni::ResetStore();
    PowerIni::SetDefaultSettings();
    set(129, QStringLiteral("10"));
    set(130, QStringLiteral("中文看打測驗,Qabrut__,hearkey"));
    const auto texts = [] {
      return textsOf(formInstance<regdesk::frmInput>()) + textsOf(formInstance<regdesk::frmClient>()) +
             textsOf(formInstance<frmAbout>()) + textsOf(formInstance<frmCopyright>());
    };
    const QStringList builtIn = texts();
    platform::ui::resetForms();

    testsupport::copyTree(QStringLiteral(HK_DIST_DIR), dir.path());
    PowerIni::ResetStore();
    PowerIni::ResetPaths();
    PowerIni::AppPath(dir.path());
    PowerIni::AppName(QString::fromLatin1(program));
    PowerIni::LoadSettingsFile(0);
    EXPECT_EQ(dir.path() + QString::fromLatin1(program) + QStringLiteral(".Ini"), PowerIni::GetText(442));
    EXPECT_EQ(builtIn, texts());
    // The mail goes to the shipped placeholders and the control station stays off.
    EXPECT_EQ(QStringList({"mail.example.com", "Registration Desk", "registration@example.com", "0", ""}),
              QStringList({PowerIni::GetText(981), PowerIni::GetText(982), PowerIni::GetText(983),
                           PowerIni::GetText(984), PowerIni::GetText(985)}));
    platform::ui::resetForms();
  }
}

}  // namespace
}  // namespace regdesk_test
