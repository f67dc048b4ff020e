#pragma once
// The Open dialog for an existing file. Programs show the real dialog; tests install a
// picker of their own, so no test opens a real modal dialog.
#include <QString>

#include <functional>
#include <optional>

namespace platform::sys {

// The chosen path, or nothing when cancelled. `fileName` is where the dialog opens.
using FilePicker = std::function<std::optional<QString>(const QString& fileName, const QString& title)>;

std::optional<QString> pickOpenFile(const QString& fileName, const QString& title);
// Installs another picker (tests); an empty one restores the dialog.
void setFilePicker(FilePicker picker);

}  // namespace platform::sys
