/*
 * Shows the Open dialog, or hands the request to a picker installed for tests. An empty result
 * from the real dialog means the user cancelled.
 */
#include "platform/sys/filepicker.h"

#include <QFileDialog>

namespace platform::sys {
namespace {
FilePicker& installed() {
  static FilePicker p;
  return p;
}
}  // namespace

std::optional<QString> pickOpenFile(const QString& fileName, const QString& title, const QString& filter,
                                    QWidget* parent) {
  // An installed picker replaces the dialog completely, and parent is not passed to it.
  if (installed()) return installed()(fileName, title, filter);
  const QString chosen = QFileDialog::getOpenFileName(parent, title, fileName, filter);
  // QFileDialog returns an empty string on cancel, which becomes nullopt.
  if (chosen.isEmpty()) return std::nullopt;
  return chosen;
}

void setFilePicker(FilePicker picker) { installed() = std::move(picker); }

}  // namespace platform::sys
