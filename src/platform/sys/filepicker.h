#pragma once
// The Open dialog for an existing file. Programs show the real dialog; tests install a
// picker of their own, so no test opens a real modal dialog.
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace platform::sys {

// The chosen path, or nothing when cancelled. `fileName` is where the dialog opens;
// `filter` names the kinds of file offered, in Qt's form ("Texts (*.txt);;All (*)"), and
// an empty one offers every file.
using FilePicker =
    std::function<std::optional<QString>(const QString& fileName, const QString& title, const QString& filter)>;

// The dialog stays above `parent` when one is given.
std::optional<QString> pickOpenFile(const QString& fileName, const QString& title, const QString& filter = {},
                                    QWidget* parent = nullptr);
// Installs another picker (tests); an empty one restores the dialog.
void setFilePicker(FilePicker picker);

}  // namespace platform::sys
