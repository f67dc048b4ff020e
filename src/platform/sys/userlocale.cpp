/*
 * Takes the first locale variable that is set, cuts off its encoding or modifier, and compares
 * language and territory ignoring case.
 */
#include "platform/sys/userlocale.h"

#include <QByteArray>
#include <QList>
#include <QtGlobal>

namespace platform::sys {

int userDefaultLcid() {
  QByteArray name;
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    name = qgetenv(var);
    if (!name.isEmpty()) break;
  }
  // "zh_TW.UTF-8@variant" -> language "zh", territory "TW"
  const int cut = name.indexOf('.') >= 0 ? name.indexOf('.') : name.indexOf('@');
  if (cut >= 0) name.truncate(cut);
  const QList<QByteArray> parts = name.split('_');
  const QByteArray language = parts.value(0).toLower();
  const QByteArray territory = parts.value(1).toUpper();
  // Chinese needs its territory: "zh" alone or "zh_HK" gives 0, while "ja" or "ja_JP" gives 1041.
  if (language == "zh" && territory == "TW") return 1028;
  if (language == "zh" && territory == "CN") return 2052;
  if (language == "ja") return 1041;
  if (language == "ko") return 1042;
  return 0;
}

}  // namespace platform::sys
