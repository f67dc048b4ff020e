#include "platform/sys/inputmethods.h"

#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

namespace platform::sys {
namespace {
InputMethods* installed = nullptr;

// The daemons answer in a few milliseconds; a tool that hangs must not freeze the window
// that polls it every second.
constexpr int kToolTimeoutMs = 700;
// Listing every IBus engine reads all engine descriptions; it runs once per service.
constexpr int kSlowToolTimeoutMs = 2000;

std::optional<QString> runTool(const QString& program, const QStringList& args) {
  const QString path = QStandardPaths::findExecutable(program);
  if (path.isEmpty()) return std::nullopt;
  QProcess p;
  p.setProcessChannelMode(QProcess::SeparateChannels);
  p.start(path, args, QIODevice::ReadOnly);
  const bool slow = args.value(0) == QLatin1String("list-engine");
  if (!p.waitForFinished(slow ? kSlowToolTimeoutMs : kToolTimeoutMs)) {
    p.kill();
    p.waitForFinished(100);
    return std::nullopt;
  }
  if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return std::nullopt;
  return QString::fromUtf8(p.readAllStandardOutput());
}

// A small INI reader for fcitx5's files: "[section]", "key=value", "#" comments.
// QSettings would treat the "/" in fcitx5's section names as nesting.
QHash<QString, QHash<QString, QString>> readIni(const QString& path) {
  QHash<QString, QHash<QString, QString>> out;
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return out;
  QString section;
  const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
  for (QString line : lines) {
    line = line.trimmed();
    if (line.isEmpty() || line.startsWith(QLatin1Char('#')) || line.startsWith(QLatin1Char(';'))) continue;
    if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
      section = line.mid(1, line.size() - 2);
      continue;
    }
    const int eq = line.indexOf(QLatin1Char('='));
    if (eq > 0) out[section].insert(line.left(eq).trimmed(), line.mid(eq + 1).trimmed());
  }
  return out;
}

void markCurrent(QList<InputMethod>& list, const QString& current) {
  for (auto& m : list) m.isCurrent = m.id == current;
}
}  // namespace

InputMethods& inputMethods() {
  static DesktopInputMethods desktop;
  return installed ? *installed : desktop;
}

void setInputMethods(InputMethods* service) { installed = service; }

DesktopInputMethods::DesktopInputMethods(Runner runner, QString fcitxConfigDir, QStringList dataDirs)
    : run_(runner ? std::move(runner) : Runner(runTool)),
      fcitxConfigDir_(std::move(fcitxConfigDir)),
      dataDirs_(std::move(dataDirs)) {
  if (fcitxConfigDir_.isEmpty()) {
    fcitxConfigDir_ = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/fcitx5");
  }
  if (dataDirs_.isEmpty()) dataDirs_ = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
}

QList<InputMethod> DesktopInputMethods::list() {
  if (auto l = fromFcitx()) {
    source_ = Source::Fcitx;
    last_ = *l;
  } else if (auto l = fromIbus()) {
    source_ = Source::Ibus;
    last_ = *l;
  } else {
    source_ = Source::None;
    last_ = {InputMethod{QString(), kPlainKeyboardName, false, true}};
  }
  return last_;
}

bool DesktopInputMethods::activate(int index) {
  if (index < 0 || index >= last_.size()) return false;
  const QString id = last_[index].id;
  bool ok = false;
  if (source_ == Source::Fcitx) {
    ok = run_(QStringLiteral("fcitx5-remote"), {QStringLiteral("-s"), id}).has_value();
  } else if (source_ == Source::Ibus) {
    ok = run_(QStringLiteral("ibus"), {QStringLiteral("engine"), id}).has_value();
  } else {
    return index == 0;  // the one plain keyboard is always active
  }
  if (ok) markCurrent(last_, id);
  return ok;
}

std::optional<QList<InputMethod>> DesktopInputMethods::fromFcitx() {
  auto out = run_(QStringLiteral("fcitx5-remote"), {QStringLiteral("-n")});
  if (!out) return std::nullopt;
  const QString current = out->trimmed();
  if (current.isEmpty()) return std::nullopt;

  // The group that holds the active method, in the profile's order; the first group
  // when none holds it.
  const auto ini = readIni(fcitxConfigDir_ + QStringLiteral("/profile"));
  QList<QStringList> groups;
  for (int g = 0; ini.contains(QStringLiteral("Groups/%1").arg(g)); ++g) {
    QStringList ids;
    for (int i = 0;; ++i) {
      auto it = ini.constFind(QStringLiteral("Groups/%1/Items/%2").arg(g).arg(i));
      if (it == ini.cend()) break;
      const QString id = it->value(QStringLiteral("Name"));
      if (!id.isEmpty()) ids << id;
    }
    groups << ids;
  }
  QStringList ids;
  for (const auto& g : groups) {
    if (g.contains(current)) {
      ids = g;
      break;
    }
  }
  if (ids.isEmpty()) ids = groups.value(0);
  if (ids.isEmpty()) ids << current;

  QList<InputMethod> list;
  for (const QString& id : ids) {
    const bool ime = !id.startsWith(QLatin1String("keyboard-"));
    list << InputMethod{id, ime ? fcitxDescription(id) : kPlainKeyboardName, ime, false};
  }
  markCurrent(list, current);
  return list;
}

// The method's own name from its add-on file, in the user's language when it has one.
QString DesktopInputMethods::fcitxDescription(const QString& id) const {
  for (const QString& dir : dataDirs_) {
    const QString path = dir + QStringLiteral("/fcitx5/inputmethod/") + id + QStringLiteral(".conf");
    if (!QFile::exists(path)) continue;
    const auto section = readIni(path).value(QStringLiteral("InputMethod"));
    const QString locale = QLocale().name();  // e.g. "zh_TW"
    for (const QString& key : {QStringLiteral("Name[%1]").arg(locale),
                               QStringLiteral("Name[%1]").arg(locale.section(QLatin1Char('_'), 0, 0)),
                               QStringLiteral("Name")}) {
      const QString name = section.value(key);
      if (!name.isEmpty()) return name;
    }
  }
  return id;
}

std::optional<QList<InputMethod>> DesktopInputMethods::fromIbus() {
  auto out = run_(QStringLiteral("ibus"), {QStringLiteral("engine")});
  if (!out) return std::nullopt;
  const QString current = out->trimmed();
  if (current.isEmpty()) return std::nullopt;

  if (ibusDescriptions_.isEmpty()) {
    // "language: Chinese" headings, then "  chewing - Chewing" lines.
    if (auto all = run_(QStringLiteral("ibus"), {QStringLiteral("list-engine")})) {
      for (const QString& line : all->split(QLatin1Char('\n'))) {
        if (!line.startsWith(QLatin1Char(' '))) continue;
        const int dash = line.indexOf(QLatin1String(" - "));
        if (dash > 0) ibusDescriptions_.insert(line.left(dash).trimmed(), line.mid(dash + 3).trimmed());
      }
    }
  }

  // The engines set up by the user: "['xkb:us::eng', 'chewing']" (or "@as []").
  QStringList ids;
  if (auto pre = run_(QStringLiteral("gsettings"),
                      {QStringLiteral("get"), QStringLiteral("org.freedesktop.ibus.general"), QStringLiteral("preload-engines")})) {
    static const QRegularExpression quoted(QStringLiteral("'([^']*)'"));
    for (auto it = quoted.globalMatch(*pre); it.hasNext();) {
      const QString id = it.next().captured(1);
      if (!id.isEmpty()) ids << id;
    }
  }
  if (ids.isEmpty()) ids << current;

  QList<InputMethod> list;
  for (const QString& id : ids) {
    const bool ime = !id.startsWith(QLatin1String("xkb:"));
    list << InputMethod{id, ime ? ibusDescriptions_.value(id, id) : kPlainKeyboardName, ime, false};
  }
  markCurrent(list, current);
  return list;
}

}  // namespace platform::sys
