/*
 * Decides the upload layout from key 293's mode, cleans field values of separators and joins
 * fields into one record line.
 */
#include "shared/receiver/uploadrecord.h"

#include "shared/settings/savetargets.h"
#include "shared/settings/textroutines.h"

namespace Module7 {
namespace {

const QString kBar = QStringLiteral("|");
const QString kFullWidthBar = QStringLiteral("｜");

}  // namespace

bool RegistryLayout(const QString& networkValues) {
  const int mode = Module3::SaveTargetMode(networkValues);
  return mode >= 10 && mode <= 15;
}

QString UploadFieldText(const QString& value) {
  QString out = value;
  // CR LF is replaced before lone CR and LF, so the pair becomes one "｜" rather than two.
  out.replace(QStringLiteral("\r\n"), kFullWidthBar);
  out.replace(u'\r', kFullWidthBar);
  out.replace(u'\n', kFullWidthBar);
  out.replace(kBar, kFullWidthBar);
  return out;
}

QString JoinUploadRecord(const QStringList& fields) { return Module3::JoinRecordFields(fields); }

}  // namespace Module7
