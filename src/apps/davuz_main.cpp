// davuz: scores one hand-off record against its model text and writes the result files.
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QStringList>

#include "davuz/engine/davuzhooks.h"
#include "davuz/engine/startwindow.h"
#include "davuz/report/formtexts_b.h"
#include "davuz/report/hiddenreport.h"
#include "hearkey/testwindow/backdrop.h"
#include "hearkey/testwindow/credits.h"
#include "platform/fs/paths.h"
#include "platform/sys/prompts.h"
#include "platform/ui/form.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("davuz"));
  QCoreApplication::setApplicationVersion(QStringLiteral("1.0.0"));
  // Standard buttons and dialogs in the user's language, as the texts that name them.
  platform::sys::loadQtTranslations();
  // Names in records and settings without a folder are the program folder's.
  QDir::setCurrent(platform::fs::appPath());

  Davuz::setCommandLine(QCoreApplication::arguments().mid(1).join(u' '));
  B::Install();
  成績單::InstallAsReportHolder();
  using platform::ui::formInstance;
  Davuz::hooks().showCredits = [] { formInstance<我是誰>().show(platform::ui::ShowMode::Modeless); };
  Davuz::hooks().showLimits = [](const QString& lines, const QString& columns) {
    formInstance<我是誰>().Text1.setText(lines);
    formInstance<我是誰>().Text2.setText(columns);
  };
  Davuz::hooks().showBackdrop = [] {
    auto& backdrop = formInstance<全螢幕黑景>();
    backdrop.setEnabled(false);
    backdrop.show();
  };
  Davuz::hooks().pickFile = [](const QString& fileName, const QString& title) -> std::optional<QString> {
    const QString chosen = QFileDialog::getOpenFileName(nullptr, title, fileName);
    if (chosen.isEmpty()) return std::nullopt;
    return chosen;
  };

  formInstance<輸入資料>();
  if (platform::ui::programEnding()) return 0;
  return app.exec();
}
