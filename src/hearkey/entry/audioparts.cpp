/*
 * Builds the remote names and local places of a question's numbered audio parts, and checks which
 * parts have arrived. A name is the question name without its extension, a dash and a two-digit
 * part number. Presence is tested by a wildcard listing in the question's folder. firstMissingPart
 * probes in order from part 1, so a gap ends the count even when later parts exist.
 */
#include "hearkey/entry/audioparts.h"

#include "platform/fs/paths.h"
#include "shared/settings/textroutines.h"

namespace hearkey::audio {
namespace {

// Pads with zeros to two digits: 7 gives "07" and 12 gives "12"; a number past 99 is not cut.
QString twoDigits(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

}  // namespace

QString partRemoteName(const QString& questionName, int n) {
  return platform::fs::withoutExtension(questionName) + QLatin1Char('-') + twoDigits(n) + QStringLiteral(".wma");
}

QString partLocalTarget(const QString& localQuestion, const QString& remoteName) {
  return Module3::PathPart(2, localQuestion) + remoteName;
}

bool partPresent(const QString& localQuestion, int n) {
  const QString base =
      platform::fs::withoutExtension(localQuestion) + QLatin1Char('-') + twoDigits(n) + QStringLiteral(".*");
  const QString folder = Module3::PathPart(2, base);
  // The pattern is whatever follows the folder prefix: base "C:/Q/T001-03.*" with folder "C:/Q/"
  // gives "T001-03.*".
  const QString pattern = base.mid(folder.size());
  // A question name with no folder part is searched in the current folder.
  return !platform::fs::listFiles(platform::fs::localPath(folder.isEmpty() ? QStringLiteral(".") : folder), pattern)
              .isEmpty();
}

int firstMissingPart(const QString& localQuestion) {
  for (int n = 1; n <= kMaxParts; ++n) {
    if (!partPresent(localQuestion, n)) return n;
  }
  return kMaxParts + 1;
}

}  // namespace hearkey::audio
