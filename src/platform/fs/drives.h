#pragma once
// The removable disk that settings and records call "A:\" (and "B:\"), the question CD and
// the system folder. Settings and records name these places by drive letter; each maps to
// a folder found on the system or named through the environment.
#include <QString>
#include <QStringList>

namespace platform::fs {

// Folder that stands for drive `letter` ("A" or "B", or another letter a test or a station
// maps), without a trailing separator, or an empty text when there is none. Order: a
// folder set through setDriveFolder, the environment variable HK_DRIVE_<letter>, then (for
// A only) the first mounted removable block device.
QString driveFolder(QChar letter);
void setDriveFolder(QChar letter, const QString& folder);

// The folder that stands for the question CD: $HK_CDROM without trailing separators, or
// an empty text when it is not set. The CD is known only through $HK_CDROM; nothing is
// probed.
QString cdromFolder();
// The system folder the settings name: $HK_WINDOWS_DIR without trailing separators, or an
// empty text when it is not set.
QString windowsFolder();

// Mount points of removable block devices, found through /sys/block/*/removable and
// /proc/self/mounts.
QStringList removableMounts();

}  // namespace platform::fs
