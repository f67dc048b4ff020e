/*
 * Holds the build selection, parses the question-set reply, and lists and saves the registration
 * record's values in a fixed order.
 */
#include "regdesk/launch.h"

#include "platform/sys/usersettings.h"

namespace regdesk {

namespace {
Build& currentBuild() {
  // The function-local static is set up at first use and defaults to Regdesk.
  static Build b = Build::Regdesk;
  return b;
}
}  // namespace

void setBuild(Build b) { currentBuild() = b; }
Build build() { return currentBuild(); }

std::optional<QString> questionSet(const QString& reply) {
  // mid(7) skips "QUSSET" and one separator of any kind. For example, "QUSSET a.txt" gives
  // "a.txt", while "QUSSET" or "QUSSET," gives nothing.
  if (!reply.startsWith(QLatin1String("QUSSET")) || reply.size() < 8) return std::nullopt;
  return reply.mid(7);
}

QList<QPair<QString, QString>> RegistrationRecord::values() const {
  QList<QPair<QString, QString>> v;
  // L[0] is never written; the keys run from L1 to L11.
  for (int i = 1; i <= 11; ++i) v.append({QStringLiteral("L%1").arg(i), L[i]});
  v.append({QStringLiteral("DriveABSave"), DriveABSave});
  v.append({QStringLiteral("ShareSave"), ShareSave});
  v.append({QStringLiteral("IPSave"), IPSave});
  v.append({QStringLiteral("Subject"), Subject});
  v.append({QStringLiteral("URLSave"), URLSave});
  v.append({QStringLiteral("SysVer"), SysVer});
  return v;
}

bool RegistrationRecord::save(QString* error) const {
  return platform::sys::saveUserSettings(kRecordApp, kRecordSection, values(), error);
}

}  // namespace regdesk
