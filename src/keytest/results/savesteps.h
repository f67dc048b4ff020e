#pragma once
// The disk-error rule of keytest's saving: each step (one file written, one copy, one
// remembered value) reports its error number; a disk error asks OK or Cancel, OK runs the
// step again while the retries of the whole save last (two) and skips it after that,
// Cancel leaves the save at once; any other error is told and the save goes on.
#include <QString>

#include <functional>
#include <vector>

#include "platform/fs/paths.h"

namespace keytest {

// UI text N, or the given default when the settings leave it empty.
using TextSource = std::function<QString(int key, const QString& fallback)>;

enum class SaveOutcome { Done, Cancelled };

using SaveStep = std::function<platform::fs::FileResult()>;

// Runs `steps` in order. `retries` counts the OKs given for the whole save; the caller
// keeps it when several parts of one save share the allowance.
SaveOutcome runSaveSteps(const std::vector<SaveStep>& steps, const TextSource& text, int& retries);

// A file of keytest's own: the text in code page 950, replacing an older file.
platform::fs::FileResult writeTextFile(const QString& path, const QString& text);
// True for "A:\..." or "B:\..." when no folder stands for that drive.
bool removableDiskMissing(const QString& path);
// A copy to a place settings name ("A:\..." or a folder); a removable disk that is not
// there is "not ready".
platform::fs::FileResult copyTo(const QString& from, const QString& to);

}  // namespace keytest
