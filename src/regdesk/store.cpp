#include "regdesk/store.h"

#include <QDir>
#include <QHash>

#include "platform/fs/drives.h"
#include "platform/fs/paths.h"
#include "platform/ui/font.h"
#include "shared/settings/idcheck.h"

namespace regdesk::store {
namespace {
QHash<int, QString>& keys() {
  static QHash<int, QString> k;
  return k;
}
void defaults() {
  auto& k = keys();
  k.clear();
  for (auto [key, v] : std::initializer_list<std::pair<int, const char*>>{
           {129, "99"}, {921, "1"}, {922, "1"}, {923, "1"}, {929, "11100"}, {990, "1"}, {901, "1"}, {902, "1"},
           {903, "1"}, {904, "1"}, {905, "1"}, {906, "1"}, {907, "0"}, {910, "0"}, {899, "0"}, {924, "3"},
           {900, "123456789A"}})
    k.insert(key, QString::fromLatin1(v));
}
}  // namespace

void loadSettings() { defaults(); }
QString value(int key) { return keys().value(key); }
int number(int key) { return keys().value(key).toInt(); }
void setValue(int key, const QString& v) { keys().insert(key, v); }
QString text(int key, const QString& builtIn) {
  const QString t = keys().value(key);
  return t.isEmpty() ? builtIn : t;
}
void setLocaleFont(platform::ui::Font&) {}
QString appPath() { return platform::fs::appPath(); }
QString appTitle() { return QStringLiteral("regdesk"); }
void writeErrorLog(const QString&, int) {}
QString field(int n, const QString& text, const QString& sep) {
  const QStringList f = text.split(sep);
  return n < f.size() ? f[n] : QString();
}
QString fillPlaceholders(const QString& text) {
  QString t = text;
  return t.replace(QStringLiteral("[]"), QStringLiteral("\r\n"));
}
QString checkIdNumber(const QString& id) {
  QString message;
  return Module3::CheckIdNumber(id, message) ? QString() : message;
}
QString checkEmail(const QString& address) {
  return address.contains(u'@') && address.contains(u'.') ? QString() : QStringLiteral("E-Mail");
}
QString findFloppyDrive() {
  for (QChar d : {u'A', u'B'})
    if (!platform::fs::driveFolder(d).isEmpty()) return QString(d) + QStringLiteral(":\\");
  return {};
}
bool folderExists(const QString& path) { return !path.isEmpty() && platform::fs::isFolder(path); }

}  // namespace regdesk::store
