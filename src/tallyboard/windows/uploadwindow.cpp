/*
 * Sets up the totals' upload window and its failure window on top of receiver::UploadForm. When
 * frmClient loads, it lists the upload fields in List1 and their joined record in Text1. The
 * fields come from the totals screen's shown values if that window is loaded, and from empty
 * captions otherwise. The base class sends Text1's text. frmClient names Dialog as its failure
 * window, and Dialog names frmClient as its upload window, so each can reach the other.
 */
#include "tallyboard/windows/uploadwindow.h"

#include "shared/receiver/uploadrecord.h"
#include "shared/settings/systemini.h"
#include "shared/settings/textroutines.h"
#include "tallyboard/engine/davuzfolder.h"
#include "tallyboard/engine/totalsrecord.h"
#include "tallyboard/engine/totalssettings.h"
#include "tallyboard/windows/formtexts.h"
#include "tallyboard/windows/reportbrowser.h"
#include "tallyboard/windows/totalsscreen.h"

using namespace platform::ui;

namespace tallyboard {
namespace {

// Both heights go to the base class; Form_Load shrinks the window to kShortHeight.
constexpr int kWidth = 6200;
constexpr int kShortHeight = 1200;
constexpr int kTallHeight = 2800;

}  // namespace

frmClient::frmClient()
    : UploadForm({kWidth, kShortHeight, kTallHeight, kDefaultReceiverHost, kDefaultReceiverPort, true}) {
  // These designed bounds last only until Form_Load resizes the window to 6200 by 1200.
  setBounds(0, 0, 5910, 2820);
  lblMessage.move(120, 80, 5800, 240);
  Command3.move(120, 400, 1700, 330);
  Command4.move(1900, 400, 1000, 330);
  Command1.move(3000, 400, 1605, 330);
  Command2.move(4700, 400, 1200, 330);
  List1.move(120, 900, 5780, 1120);
  Text1.move(120, 2100, 5780, 300);
  Text1.setLocked(true);
  // When the base class reports the record as stored, the report-card browser is shown modeless.
  Stored.connect([] { formInstance<成績單>().show(ShowMode::Modeless); });
}

void frmClient::Form_Load() {
  C::ApplyFormTexts(C::CodeUploadClient);
  // Keeps the window's position and changes only its size.
  setBounds(left(), top(), kWidth, kShortHeight);
  BuildRecord();
}

void frmClient::BuildRecord() {
  // Checking isFormLoaded first means a totals screen that is not loaded is never asked for; empty
  // captions stand in for its values.
  BuildRecord(isFormLoaded<Display>() ? formInstance<Display>().shown() : Module1::TotalsCaptions{});
}

void frmClient::BuildRecord(const Module1::TotalsCaptions& shown) {
  Module1::LocalAddress local{Winsock1.socket().localIp(), platform::net::TcpSocket::localHostName()};
  const bool registry = Module7::RegistryLayout(SystemIni::text(SystemIni::Key::NetworkValues));
  const QStringList f =
      Module1::TotalsUploadFields(shown, Module1::CurrentUploadInputs(12501, local), registry);
  // Cleared first, so a second build replaces the earlier fields instead of adding to them.
  List1.clear();
  for (const QString& field : f) List1.addItem(field);
  Text1.setText(Module3::JoinRecordFields(f));
}

QStringList frmClient::fields() const {
  QStringList out;
  // Read back from List1, so this returns exactly what the last BuildRecord listed.
  for (int i = 0; i < List1.listCount(); ++i) out << List1.list(i);
  return out;
}

QString frmClient::serverHost(const QString& value) { return Module2::OptServerHost(value); }

QString frmClient::appTitle() const { return Module2::GetAppTitle(); }

receiver::UploadFailureForm& frmClient::failureWindow() { return formInstance<Dialog>(); }

void frmClient::portRejected(const QString&) {
  // A rejected port enables Command2 again and puts the option host, followed by settings text
  // 11808, in the message.
  Command2.setEnabled(true);
  lblMessage.setCaption(Module2::OptServerHost() + SystemIni::text(11808));
}

Dialog::Dialog() {
  Label1.move(795, 120, 3855, 1000);
  Text1.move(840, 1200, 3855, 300);
  OKButton.move(2160, 1560, 1215, 375);
  CancelButton.move(3480, 1560, 1215, 375);
}

void Dialog::Form_Load() {
  C::ApplyFormTexts(C::CodeUploadFailure);
  fitExplanation();
}

receiver::UploadForm& Dialog::uploadWindow() { return formInstance<frmClient>(); }

}  // namespace tallyboard
