/*
 * Implements the help window and the two page actions the entry window calls. showHelpPage asks
 * newerHelpHead whether the settings' help address offers a page newer than the stamp file
 * records, and saves that page on the user's OK. It then opens the kept readme.htm in the help
 * window, modal over the entry window, whether or not anything was saved. newsPageToShow hands the
 * news address, the not-found text and the NOTE folder's two page files to refreshNewsPage. Both
 * take the page fetch as a parameter and find files through the program folder kept on the typing
 * window.
 */
#include "keytest/delivery/helpwindow.h"

#include "keytest/entry/entrywindow.h"
#include "keytest/typing/typingscreen.h"
#include "launcher/settings/powerini.h"
#include "launcher/windows/localefont.h"
#include "platform/fs/paths.h"
#include "platform/sys/clock.h"
#include "platform/sys/prompts.h"

namespace keytest {

using namespace platform::ui;
namespace Msg = platform::sys::Msg;

namespace {

using PowerIni::text;

QString programFolder() { return formInstance<frmMain>().nowdir; }

}  // namespace

frmVuredHelp::frmVuredHelp() {
  setBorderStyle(BorderStyle::FixedSingle);
  setMinButton(false);
  setMaxButton(false);
  setStartUpPosition(StartUpPosition::CenterScreen);
  setClientSize(9630, 7920);
  WebBrowser1.move(120, 120, 9375, 7095);
  Command1.move(8175, 7350, 1320, 435);
  Command1.setCancel(true);
  Command1.Click.connect(this, &frmVuredHelp::Command1_Click);
}

void frmVuredHelp::Form_Load() {
  PowerIni::SetLocaleFont(font());
  PowerIni::SetLocaleFont(Command1.font());
  setCaption(text(10400, QStringLiteral("說明")));
  Command1.setCaption(text(10904, QStringLiteral("關閉")));
}

void showHelpPage(const PageFetcher& fetch) {
  const QString folder = programFolder();
  const QString url = PowerIni::GetText(PowerIni::Key::HelpPage);
  const QString page = folder + QStringLiteral("readme.htm");
  const QString stamp = folder + QStringLiteral("readme.htx");
  // An empty head means nothing newer, so no question is asked; Cancel skips the save but still
  // shows the kept page.
  const QString head = newerHelpHead(fetch, url, stamp);
  if (!head.isEmpty() &&
      platform::sys::msgBox(text(10260, QStringLiteral("有比較新的資訊，是否要查閱!!")), Msg::OkCancel | Msg::Question,
                            text(10259, QStringLiteral("最新資訊"))) == Msg::AnsOk) {
    // The page is fetched again from the same address; a failed fetch keeps the saved page
    // and its stamp, so the offer comes again next time.
    saveHelpPage(fetch, url, page, stamp, head, platform::sys::clockService().now().date());
  }
  auto& help = formInstance<frmVuredHelp>();
  // The page is opened from disk as a local path, so the window shows whatever copy is kept,
  // refreshed or not.
  help.WebBrowser1.Navigate(platform::fs::localPath(page));
  help.show(ShowMode::Modal, &formInstance<frmInput>());
}

QString newsPageToShow(const PageFetcher& fetch) {
  const QString folder = programFolder();
  return refreshNewsPage(fetch, PowerIni::GetText(PowerIni::Key::NewsPage),
                         text(14053, QStringLiteral("無法顯示網頁,找不到伺服器")),
                         folder + QStringLiteral("NOTE/AD.HTM"), folder + QStringLiteral("NOTE/TEMP.HTM"));
}

}  // namespace keytest
