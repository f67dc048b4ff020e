#include "platform/sys/filepicker.h"

#include <QFileDialog>

namespace platform::sys {
namespace {
FilePicker& installed() {
  static FilePicker p;
  return p;
}
}  // namespace

std::optional<QString> pickOpenFile(const QString& fileName, const QString& title) {
  if (installed()) return installed()(fileName, title);
  const QString chosen = QFileDialog::getOpenFileName(nullptr, title, fileName);
  if (chosen.isEmpty()) return std::nullopt;
  return chosen;
}

void setFilePicker(FilePicker picker) { installed() = std::move(picker); }

}  // namespace platform::sys
