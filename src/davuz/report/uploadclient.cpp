/*
 * Builds the scorer's upload window frmClient and its failure window Dialog on top of
 * receiver::UploadForm and receiver::UploadFailureForm, giving them layout, locale texts and the
 * hooks those bases call. Two FormTextsRow entries register, under their form codes, routines that
 * set each window's fonts and captions from UI texts, and each Form_Load applies its row through
 * B::ApplyFormTexts. frmClient fills its list and line from Module7's upload record when it loads.
 * The two windows reach each other through formInstance. InstallUploadClient registers a deliverer
 * with Module7 that shows the upload window and connects its Stored signal once per window
 * instance, so that SeeDavuz2 comes back to the front.
 */
#include "davuz/report/uploadclient.h"

#include <QPointer>

#include "davuz/engine/uploadrecord.h"
#include "davuz/report/formtexts.h"
#include "davuz/report/reportcard.h"
#include "davuz/report/reportexit.h"
#include "shared/settings/errorlog.h"
#include "shared/settings/moduleoptions.h"
#include "shared/settings/savetargets.h"
#include "shared/settings/systemini.h"
#include "shared/settings/textroutines.h"
#include "shared/windows/formtexts.h"

using namespace platform::ui;

namespace Davuz {
namespace {

// Width and the two heights handed to the UploadForm base; Form_Load sets the short height itself.
constexpr int kWidth = 6000;
constexpr int kShortHeight = 1400;
constexpr int kTallHeight = 3200;

// Runs when ApplyFormTexts gets B::CodeUploadClient: fonts first, then the window and its four
// buttons take UI texts 11800 to 11804.
const B::FormTextsRow kClientTexts{B::CodeUploadClient, [] {
  frmClient& f = formInstance<frmClient>();
  A::LocaleFonts(f, {&f.Command1, &f.Command2, &f.Command3, &f.Command4, &f.lblMessage, &f.List1, &f.TEXT1});
  f.setCaption(A::UiText(11800));
  f.Command1.setCaption(A::UiText(11801));
  f.Command2.setCaption(A::UiText(11802));
  f.Command3.setCaption(A::UiText(11803));
  f.Command4.setCaption(A::UiText(11804));
}};

const B::FormTextsRow kDialogTexts{B::CodeUploadFailure, [] {
  Dialog& d = formInstance<Dialog>();
  A::LocaleFonts(d, {&d.Label1, &d.OKButton, &d.CancelButton});
  d.setCaption(A::UiText(11600));
  d.Label1.setCaption(A::UiText(11601));
  d.OKButton.setCaption(A::UiText(11602));
  d.CancelButton.setCaption(A::UiText(11603));
}};

}  // namespace

// Two steps: the network values give a save-target mode, and that mode decides whether upload is
// chosen.
bool UploadWanted(const QString& networkValues) { return Module3::UploadChosen(Module3::SaveTargetMode(networkValues)); }

frmClient::frmClient()
    : receiver::UploadForm({kWidth, kShortHeight, kTallHeight, kDefaultReceiverHost, QString(), true}) {
  // Every control fits inside kWidth (6000); the widest, lblMessage, runs from 120 to 5820.
  lblMessage.move(120, 120, 5700, 200);
  Command3.move(100, 430, 1700, 315);
  Command3.setEnabled(false);
  Command4.move(1900, 430, 1000, 315);
  Command1.move(3000, 430, 1605, 315);
  Command2.move(4700, 430, 1100, 315);
  List1.move(100, 1005, 5700, 1500);
  List1.setEnabled(false);
  TEXT1.move(120, 2760, 5655, 255);
  TEXT1.setBorderStyle(1);
}

// Texts first, then the short height at the current left and top, then a fresh copy of the record
// from Module7 on each load.
void frmClient::Form_Load() {
  std::int16_t code = B::CodeUploadClient;
  B::ApplyFormTexts(code);
  setBounds(left(), top(), kWidth, kShortHeight);
  setRecord(Module7::UploadRecordItems(), Module7::UploadRecordLine());
}

// Clearing first makes a second call replace the list instead of appending to it. TEXT1's caption
// is what recordLine returns, so the line set here is the line the base sends.
void frmClient::setRecord(const QStringList& fields, const QString& line) {
  List1.clear();
  for (const QString& f : fields) List1.addItem(f);
  TEXT1.setCaption(line);
}

QString frmClient::serverHost(const QString& value) { return Module3::OptServerHost(value); }

QString frmClient::appTitle() const { return Module3::GetAppTitle(); }

// The base's failure window is the single Dialog, and Dialog::uploadWindow points back here.
receiver::UploadFailureForm& frmClient::failureWindow() { return formInstance<Dialog>(); }

// Only a CipherDownloadRequests value of exactly 1 means enciphered; 0 or any other number means
// plain.
bool frmClient::enciphered() const { return SystemIni::number(SystemIni::Key::CipherDownloadRequests) == 1; }

// Reported as error 13, with the rejected port text appended.
void frmClient::portRejected(const QString& portText) {
  Module3::ShowErrorBox(13, QStringLiteral("Type mismatch: port ") + portText);
}

// Built-in caption; Form_Load replaces it with UI text 11601 through the registered row.
Dialog::Dialog() {
  Label1.move(795, 120, 3855, 900);
  Label1.setCaption(QStringLiteral("您指定的遠端主機或IP位址目前無法儲存成績,\r\n"
                                   "請告知考場負責人查明原因,待伺服器可正常連線運作之後再按下[確定]鈕重新傳遞您的成績。"));
  Text1.move(840, 1200, 3855, 270);
  OKButton.move(2160, 1550, 1215, 375);
  CancelButton.move(3480, 1550, 1215, 375);
}

// fitExplanation runs after the texts, so it sees the locale caption and font and not the built-in
// ones.
void Dialog::Form_Load() {
  std::int16_t code = B::CodeUploadFailure;
  B::ApplyFormTexts(code);
  fitExplanation();
}

receiver::UploadForm& Dialog::uploadWindow() { return formInstance<frmClient>(); }

void InstallUploadClient() {
  Module7::SetUploadDeliverer([] {
    auto& client = platform::ui::formInstance<frmClient>();
    // Once per window: a window unloaded and made again needs its handler again.
    static QPointer<frmClient> wired;
    // A QPointer turns null when its window is destroyed, so a newly made instance compares
    // unequal and gets wired, while the same instance is never connected twice.
    if (wired != &client) {
      wired = &client;
      client.Stored.connect([] {
        // Only a report card that is already loaded is brought forward.
        if (platform::ui::isFormLoaded<SeeDavuz2>()) platform::ui::formInstance<SeeDavuz2>().show();
      });
    }
    // Shown on every delivery, whether or not it was just wired.
    client.show();
  });
}

}  // namespace Davuz
