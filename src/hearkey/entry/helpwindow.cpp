/*
 * Shows the operating instructions page, NOTE/readme.htm in the program folder, in an embedded
 * browser. When the check box is ticked, the page is first refreshed from the help address.
 * Form_Load applies the localized texts, makes sure the page's folder exists and calls
 * NetDownload_New. That method compares the one-line version file on the web with the local one
 * and fetches the page only when the two differ. Both version files are named by versionName, from
 * the address and from the page.
 */
#include "hearkey/entry/helpwindow.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <optional>

#include "hearkey/entry/downloadpages.h"
#include "platform/fs/paths.h"
#include "platform/sys/prompts.h"
#include "platform/text/codepage.h"
#include "shared/settings/moduleoptions.h"
#include "shared/settings/settingsfile.h"
#include "shared/settings/systemini.h"
#include "shared/settings/textroutines.h"
#include "shared/windows/formtexts.h"

using namespace platform::ui;
namespace fs = platform::fs;

namespace {

// The first line of a text file, or nothing when there is no such file.
std::optional<QString> firstLine(const QString& path) {
  QByteArray data;
  const QString local = fs::localPath(path);
  if (!fs::exists(local) || !fs::readFile(local, data).ok) return std::nullopt;
  const QString text = platform::text::fromCp950(data);
  // Only the first line counts: the text is cut at the first CR or LF, so "3\r\n..." gives "3". A
  // file with no line break is returned whole.
  const int end = text.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
  return end < 0 ? text : text.left(end);
}

// Registered under the help form code so that A::ApplyFormTexts in Form_Load replaces the built-in
// Chinese captions and sets the locale's fonts for the button and the check box.
const A::FormTextsRow helpTexts{A::CodeHelp, [] {
  auto& f = formInstance<Operation>();
  A::LocaleFonts(f, {&f.Command1, &f.Check1});
  f.setCaption(A::UiText(11011));
  f.Command1.setCaption(A::UiText(11012));
  f.Check1.setCaption(A::UiText(11013));
}};

}  // namespace

Operation::Operation() {
  setCaption(QStringLiteral("操作說明"));
  setBorderStyle(BorderStyle::FixedToolWindow);
  setMinButton(false);
  setMaxButton(false);
  setShowInTaskbar(false);
  setStartUpPosition(StartUpPosition::CenterScreen);
  setClientSize(8115, 5685);
  WebBrowser1.move(0, 0, 8100, 5200);
  Check1.move(120, 5280, 5000, 255);
  Check1.setCaption(QStringLiteral("連線偵測是否更新操作說明"));
  Check1.setValue(1);
  Command1.move(6800, 5280, 1200, 375);
  Command1.setCaption(QStringLiteral("關閉"));
  Command1.Click.connect(this, &Operation::Command1_Click);
}

QString Operation::versionName(const QString& name) {
  if (name.isEmpty()) return name;
  // Example: "readme.htm" gives "readme.htx", and an address gets its last character replaced the
  // same way. An empty name comes back empty.
  return name.left(name.size() - 1) + QLatin1Char('x');
}

void Operation::Form_Load() {
  A::ApplyFormTexts(A::CodeHelp);
  const QString page = Module3::AppPath() + QStringLiteral("NOTE/readme.htm");
  const QString address = Module3::OptHelpUrl();
  QDir().mkpath(fs::localPath(Module3::PathPart(2, page)));
  // Mode 1 when the page already exists, so the user is asked before it is replaced; with no local
  // page it is fetched without asking. Unticked, whatever is on disk is shown.
  if (Check1.value() == 1) NetDownload_New(fs::exists(fs::localPath(page)) ? 1 : 0, address, page);
  WebBrowser1.Navigate(fs::localPath(page));
}

void Operation::NetDownload_New(std::uint8_t mode, const QString& address, const QString& page) {
  // The version stamp is fetched into the private folder; without one the page stays as it is.
  const auto tmp = fs::tmpFolder();
  if (!tmp) return;
  const QString temp = *tmp + QStringLiteral("/CopyFil.tmp");
  fs::removeFile(temp);
  const QString webVersionAddress = versionName(address);
  hearkey::pages::WriteFile(webVersionAddress, temp);
  // The two defaults differ ("1" and "2"), so a missing web or local version file always counts as
  // a difference and a fetch is considered.
  const QString webVersion = firstLine(temp).value_or(QStringLiteral("1"));
  const QString localVersion = firstLine(versionName(page)).value_or(QStringLiteral("2"));
  if (webVersion != localVersion) {
    // Mode 0 fetches without asking and mode 1 fetches only on Yes; any other mode never fetches.
    bool fetch = mode == 0;
    if (mode == 1) {
      fetch = platform::sys::msgBox(SystemIni::text(11014), platform::sys::Msg::YesNo | platform::sys::Msg::Question,
                                    Module3::GetAppTitle()) == platform::sys::Msg::AnsYes;
    }
    // The local version follows only a page that really came, so a failed fetch is tried
    // again next time.
    if (fetch && hearkey::pages::WriteFile(address, page))
      hearkey::pages::WriteFile(webVersionAddress, versionName(page));
  }
  // The temporary stamp is removed both before the fetch and after the comparison, so a stale
  // stamp is never read as the web version.
  fs::removeFile(temp);
}

void Operation::Command1_Click() { hide(); }
