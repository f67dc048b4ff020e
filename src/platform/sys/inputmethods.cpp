/*
 * Reports and switches the desktop's keyboard input methods by talking D-Bus to fcitx5 on the
 * session bus or to IBus on its own bus. The first list or listNow call connects lazily; refresh
 * then reads fcitx first, then IBus, and otherwise falls back to one plain keyboard entry. The
 * result is cached in last_, and source_ records which daemon answered. Daemon signals mark the
 * cache stale or move the current flag. For fcitx, list also starts a background poll, and
 * finishPoll merges its two replies. listNow asks synchronously and rereads everything when the
 * answer names an unknown method. changed is emitted when the described list differs.
 */
#include "platform/sys/inputmethods.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <atomic>

namespace platform::sys {
namespace {
// Set by setInputMethods; while null, inputMethods() returns the desktop service.
InputMethods* installed = nullptr;

// The daemons answer in a few milliseconds; one that hangs must not freeze the window that
// polls it every second.
constexpr int kCallTimeoutMs = 250;
// The full list of methods (hundreds of keyboard layouts) is asked for only when a method
// without a name turns up; the daemon may load an add-on to answer.
constexpr int kListTimeoutMs = 1000;

const QString kFcitxService = QStringLiteral("org.fcitx.Fcitx5");
const QString kFcitxPath = QStringLiteral("/controller");
const QString kFcitxInterface = QStringLiteral("org.fcitx.Fcitx.Controller1");
const QString kIbusService = QStringLiteral("org.freedesktop.IBus");
const QString kIbusPath = QStringLiteral("/org/freedesktop/IBus");
const QString kIbusInterface = QStringLiteral("org.freedesktop.IBus");

QDBusMessage methodCall(const QString& service, const QString& path, const QString& interface, const QString& method,
                        const QVariantList& args = {}) {
  QDBusMessage m = QDBusMessage::createMethodCall(service, path, interface, method);
  // Every call built here goes through this function, so none of them can autostart a service.
  m.setArguments(args);
  // A desktop that has the other framework installed would otherwise start it just
  // because we asked.
  m.setAutoStartService(false);
  return m;
}

// Blocks for at most timeoutMs; error replies and timeouts both become nullopt, so callers only
// test for a value.
std::optional<QDBusMessage> call(const QDBusConnection& bus, const QDBusMessage& m, int timeoutMs = kCallTimeoutMs) {
  QDBusMessage reply = bus.call(m, QDBus::Block, timeoutMs);
  if (reply.type() != QDBusMessage::ReplyMessage) return std::nullopt;
  return reply;
}

// Asks the bus daemon itself whether the name has an owner. Returns false when there is no
// connection, the call fails or there is no owner.
bool hasOwner(const QDBusConnection& bus, const QString& service) {
  if (!bus.isConnected()) return false;
  auto reply = call(bus, methodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                    QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameHasOwner"), {service}));
  return reply && reply->arguments().value(0).toBool();
}

// IBus wraps each engine description in variants, sometimes twice.
QDBusArgument unwrap(QVariant v) {
  // Peels off any number of QDBusVariant layers before the structure is read.
  while (v.userType() == qMetaTypeId<QDBusVariant>()) {
    v = qvariant_cast<QDBusVariant>(v).variant();
  }
  return qvariant_cast<QDBusArgument>(v);
}

// An IBus engine description: ("IBusEngineDesc", attachments, name, long name, ...).
std::optional<std::pair<QString, QString>> engineDesc(const QVariant& v) {
  const QDBusArgument arg = unwrap(v);
  // Anything other than a structure gives nullopt.
  if (arg.currentType() != QDBusArgument::StructureType) return std::nullopt;
  arg.beginStructure();
  QString type, name, longName;
  QVariantMap attachments;
  arg >> type >> attachments >> name >> longName;
  arg.endStructure();
  // Descriptions of another type, or without a name, are rejected.
  if (type != QLatin1String("IBusEngineDesc") || name.isEmpty()) return std::nullopt;
  return std::make_pair(name, longName);
}

// An fcitx5 group's entries: a(ss) of method and layout.
QStringList groupIds(const QVariant& v) {
  // A non-array value gives an empty list, and entries with an empty id are skipped; the layout
  // half is read and discarded.
  QStringList ids;
  const QDBusArgument items = qvariant_cast<QDBusArgument>(v);
  if (items.currentType() != QDBusArgument::ArrayType) return ids;
  items.beginArray();
  while (!items.atEnd()) {
    QString id, layout;
    items.beginStructure();
    items >> id >> layout;
    items.endStructure();
    if (!id.isEmpty()) ids << id;
  }
  items.endArray();
  return ids;
}

// Flattens the list into text for comparing snapshots; for example, two methods with the second
// current give "a|A;b|B*;". Only the ids, names and current flags take part.
QString describeAll(const QList<InputMethod>& list) {
  QString out;
  for (const auto& m : list) out += m.id + QLatin1Char('|') + m.name + (m.isCurrent ? QStringLiteral("*;") : QStringLiteral(";"));
  return out;
}

// An empty result means no session bus connection is attempted.
QString sessionBusAddress() {
  const QString env = qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
  if (!env.isEmpty()) return env;
  // Never the library's own fallback: it may start a helper program to find a bus.
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  if (!runtime.isEmpty() && QFileInfo::exists(runtime + QStringLiteral("/bus"))) {
    return QStringLiteral("unix:path=") + runtime + QStringLiteral("/bus");
  }
  return {};
}

// Returns the first of the two files that is readable and not blank.
QString machineId() {
  for (const char* path : {"/var/lib/dbus/machine-id", "/etc/machine-id"}) {
    QFile f(QString::fromLatin1(path));
    if (f.open(QIODevice::ReadOnly)) {
      const QString id = QString::fromLatin1(f.readAll()).trimmed();
      if (!id.isEmpty()) return id;
    }
  }
  return {};
}

QString ibusAddress() {
  const QString env = qEnvironmentVariable("IBUS_ADDRESS");
  if (!env.isEmpty()) return env;
  QString configHome = qEnvironmentVariable("XDG_CONFIG_HOME");
  if (configHome.isEmpty()) configHome = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  QFile f(DesktopInputMethods::ibusAddressFile(configHome, machineId(), qEnvironmentVariable("DISPLAY"),
                                               qEnvironmentVariable("WAYLAND_DISPLAY")));
  if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
  for (const QByteArray& line : f.readAll().split('\n')) {
    // 13 is the length of the "IBUS_ADDRESS=" prefix, so the rest of the line is the address.
    if (line.startsWith("IBUS_ADDRESS=")) return QString::fromUtf8(line.mid(13)).trimmed();
  }
  return {};
}

// Each connection gets its own name, for example "platform-inputmethods-session-1", so every
// instance can disconnect exactly the connections it opened.
QString connectionName(const char* what) {
  static std::atomic<int> serial{0};
  return QStringLiteral("platform-inputmethods-%1-%2").arg(QLatin1String(what)).arg(++serial);
}
}  // namespace

InputMethods& inputMethods() {
  // Kept for the whole run: its bus connections must not be torn down after Qt has gone.
  static auto* desktop = new DesktopInputMethods;
  return installed ? *installed : *desktop;
}

void setInputMethods(InputMethods* service) { installed = service; }

DesktopInputMethods::DesktopInputMethods() : DesktopInputMethods(Buses{}) {}

// A set field in buses replaces the address taken from the environment; an unset one falls back to
// it.
DesktopInputMethods::DesktopInputMethods(Buses buses) : buses_(std::move(buses)) {}

// Only connections that were actually opened have a name, so only those are disconnected.
DesktopInputMethods::~DesktopInputMethods() {
  if (!sessionName_.isEmpty()) QDBusConnection::disconnectFromBus(sessionName_);
  if (!ibusName_.isEmpty()) QDBusConnection::disconnectFromBus(ibusName_);
}

// For example, DISPLAY "host:1.0" gives "<config>/ibus/bus/<id>-host-1", and an empty DISPLAY
// gives "...-unix-0". A WAYLAND_DISPLAY of "wayland-0" gives "...-unix-wayland-0". A DISPLAY of
// ":1" leaves the host as "unix".
QString DesktopInputMethods::ibusAddressFile(const QString& configHome, const QString& machineId,
                                             const QString& display, const QString& waylandDisplay) {
  // "<machine id>-<host>-<display number>"; a local display's host is "unix".
  QString host = QStringLiteral("unix"), number;
  if (!waylandDisplay.isEmpty()) {
    number = waylandDisplay;
  } else {
    const QString d = display.isEmpty() ? QStringLiteral(":0.0") : display;
    const int colon = d.lastIndexOf(QLatin1Char(':'));
    if (colon > 0) host = d.left(colon);
    number = d.mid(colon + 1).section(QLatin1Char('.'), 0, 0);
  }
  return configHome + QStringLiteral("/ibus/bus/") + machineId + QLatin1Char('-') + host + QLatin1Char('-') + number;
}

void DesktopInputMethods::connectBuses() {
  // Set first, so a failed connection is not retried on every later call.
  connected_ = true;
  const QString session = buses_.session.value_or(sessionBusAddress());
  if (!session.isEmpty()) {
    sessionName_ = connectionName("session");
    QDBusConnection bus = QDBusConnection::connectToBus(session, sessionName_);
    if (bus.isConnected()) {
      // A change to fcitx's groups makes the whole cache stale through fcitxGroupsChanged.
      bus.connect(kFcitxService, kFcitxPath, kFcitxInterface, QStringLiteral("InputMethodGroupsChanged"), this,
                  SLOT(fcitxGroupsChanged()));
      // fcitx5 started or stopped: whatever was known is no longer so.
      auto* watcher = new QDBusServiceWatcher(kFcitxService, bus, QDBusServiceWatcher::WatchForOwnerChange, this);
      connect(watcher, &QDBusServiceWatcher::serviceOwnerChanged, this, [this] { fcitxGroupsChanged(); });
    }
  }
  const QString ibus = buses_.ibus.value_or(ibusAddress());
  if (!ibus.isEmpty()) {
    ibusName_ = connectionName("ibus");
    QDBusConnection bus = QDBusConnection::connectToBus(ibus, ibusName_);
    if (bus.isConnected()) {
      // IBus announces switches, so its current flag follows the signal rather than polling.
      bus.connect(kIbusService, kIbusPath, kIbusInterface, QStringLiteral("GlobalEngineChanged"), this,
                  SLOT(ibusEngineChanged(QString)));
    }
  }
}

// Returns the cache at once. Only a stale cache is reread here; for fcitx, a background poll is
// started, and its result arrives later through changed.
QList<InputMethod> DesktopInputMethods::list() {
  if (!connected_) connectBuses();
  if (stale_) {
    refresh();
  } else if (source_ == Source::Fcitx) {
    pollFcitx();
  }
  return last_;
}

QList<InputMethod> DesktopInputMethods::listNow() {
  if (!connected_) connectBuses();
  if (stale_) {
    refresh();
    return last_;
  }
  // Drops any poll still in flight; its replies then see a different poll_ and are ignored.
  poll_.reset();
  const QList<InputMethod> before = last_;
  auto known = [this](const QString& id) {
    return std::any_of(last_.cbegin(), last_.cend(), [&](const InputMethod& m) { return m.id == id; });
  };
  QString id;
  bool asked = false;
  if (source_ == Source::Fcitx) {
    auto reply = call(QDBusConnection(sessionName_),
                      methodCall(kFcitxService, kFcitxPath, kFcitxInterface, QStringLiteral("CurrentInputMethod")));
    asked = reply.has_value();
    if (reply) id = reply->arguments().value(0).toString();
  } else if (source_ == Source::Ibus) {
    auto reply = call(QDBusConnection(ibusName_),
                      methodCall(kIbusService, kIbusPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                 QStringLiteral("Get"), {kIbusInterface, QStringLiteral("GlobalEngine")}));
    if (reply) {
      if (auto engine = engineDesc(reply->arguments().value(0))) {
        asked = true;
        id = engine->first;
      }
    }
  } else {
    // With no daemon there is nothing to ask; the plain keyboard entry is returned as it is.
    return last_;
  }
  if (!asked || (!id.isEmpty() && !known(id))) {
    // The daemon went away, or a method outside the known ones is active: read it all.
    refresh();
  } else if (!id.isEmpty()) {
    setCurrent(id);
  }
  if (describeAll(before) != describeAll(last_)) emit changed();
  return last_;
}

void DesktopInputMethods::refresh() {
  // Cleared before reading, so a signal that arrives during the read marks the cache stale again.
  stale_ = false;
  // fcitx is tried first, so a desktop running both daemons reports fcitx.
  if (readFcitx()) {
    source_ = Source::Fcitx;
  } else if (readIbus()) {
    source_ = Source::Ibus;
  } else {
    source_ = Source::None;
    last_ = {InputMethod{QString(), kPlainKeyboardName, false, true}};
  }
}

// Indexes into last_ from the most recent read. The current flag moves only when the daemon
// answered, and the result tells whether it did.
bool DesktopInputMethods::activate(int index) {
  if (index < 0 || index >= last_.size()) return false;
  const QString id = last_[index].id;
  std::optional<QDBusMessage> reply;
  if (source_ == Source::Fcitx) {
    reply = call(QDBusConnection(sessionName_),
                 methodCall(kFcitxService, kFcitxPath, kFcitxInterface, QStringLiteral("SetCurrentIM"), {id}));
  } else if (source_ == Source::Ibus) {
    reply = call(QDBusConnection(ibusName_),
                 methodCall(kIbusService, kIbusPath, kIbusInterface, QStringLiteral("SetGlobalEngine"), {id}));
  } else {
    return index == 0;  // the one plain keyboard is always active
  }
  if (reply) setCurrent(id);
  return reply.has_value();
}

// Marks every entry whose id matches; an id that is not in the list clears every flag.
void DesktopInputMethods::setCurrent(const QString& id) {
  for (auto& m : last_) m.isCurrent = m.id == id;
}

bool DesktopInputMethods::readFcitx() {
  if (sessionName_.isEmpty()) return false;
  const QDBusConnection bus(sessionName_);
  if (!hasOwner(bus, kFcitxService)) return false;
  auto ask = [&](const QString& method, const QVariantList& args = {}, int timeoutMs = kCallTimeoutMs) {
    return call(bus, methodCall(kFcitxService, kFcitxPath, kFcitxInterface, method, args), timeoutMs);
  };

  // The group in use, in its own order.
  auto group = ask(QStringLiteral("CurrentInputMethodGroup"));
  if (!group) return false;
  // Passes the group name back exactly as the daemon returned it.
  auto info = ask(QStringLiteral("InputMethodGroupInfo"), {group->arguments().value(0)});
  if (!info || info->arguments().size() < 2) return false;
  fcitxGroup_ = group->arguments().value(0).toString();
  const QStringList ids = groupIds(info->arguments().at(1));
  // An empty group counts as fcitx being unusable, so refresh falls through to IBus.
  if (ids.isEmpty()) return false;

  // Names in the desktop's language, as the daemon gives them.
  bool missing = false;
  // The long list is fetched only when some id has no cached name; fcitxGroupsChanged clears the
  // cache.
  for (const QString& id : ids) missing = missing || !fcitxNames_.contains(id);
  if (missing) {
    if (auto all = ask(QStringLiteral("AvailableInputMethods"), {}, kListTimeoutMs)) {
      const QDBusArgument arg = qvariant_cast<QDBusArgument>(all->arguments().value(0));
      arg.beginArray();
      while (!arg.atEnd()) {
        QString id, name, nativeName, icon, label, language;
        bool configurable = false;
        arg.beginStructure();
        arg >> id >> name >> nativeName >> icon >> label >> language >> configurable;
        arg.endStructure();
        // Only names for ids in the current group are cached.
        if (ids.contains(id)) fcitxNames_.insert(id, name);
      }
      arg.endArray();
    }
  }

  QList<InputMethod> list;
  for (const QString& id : ids) {
    // Ids starting with "keyboard-" are layouts and are shown under the plain keyboard name;
    // others use fcitx's name, falling back to the id.
    const bool ime = !id.startsWith(QLatin1String("keyboard-"));
    list << InputMethod{id, ime ? fcitxNames_.value(id, id) : kPlainKeyboardName, ime, false};
  }
  last_ = list;
  // Without a focused window there is no active method; a window that gets the focus
  // starts on the group's first entry.
  auto current = ask(QStringLiteral("CurrentInputMethod"));
  const QString id = current ? current->arguments().value(0).toString() : QString();
  setCurrent(ids.contains(id) ? id : ids.first());
  return true;
}

// Both answers of one poll: the active method and the group's methods. The daemon announces
// neither a switch nor an edited group, so each check asks again, in the background.
struct DesktopInputMethods::Poll {
  // Counts the two outstanding replies; finishPoll runs when it reaches 0.
  int waiting = 2;
  bool failed = false;
  QString current;
  QStringList ids;
};

void DesktopInputMethods::pollFcitx() {
  // At most one poll is in flight; list calls made while it waits start nothing.
  if (poll_) return;
  poll_ = std::make_shared<Poll>();
  const QDBusConnection bus(sessionName_);
  auto ask = [&](const QString& method, const QVariantList& args, auto read) {
    auto* watcher = new QDBusPendingCallWatcher(
        bus.asyncCall(methodCall(kFcitxService, kFcitxPath, kFcitxInterface, method, args), kCallTimeoutMs), this);
    // Capturing the shared Poll keeps it alive for late replies even after poll_ has been reset.
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, poll = poll_, read](QDBusPendingCallWatcher* w) {
      // Deleted later because the watcher is still emitting this signal.
      w->deleteLater();
      // A check that listNow() dropped answers for a moment already past.
      if (poll != poll_) return;
      const QDBusMessage reply = w->reply();
      if (reply.type() == QDBusMessage::ReplyMessage) {
        read(*poll, reply);
      } else {
        poll->failed = true;
      }
      if (--poll->waiting == 0) finishPoll(*poll);
    });
  };
  ask(QStringLiteral("CurrentInputMethod"), {},
      [](Poll& p, const QDBusMessage& r) { p.current = r.arguments().value(0).toString(); });
  ask(QStringLiteral("InputMethodGroupInfo"), {fcitxGroup_},
      [](Poll& p, const QDBusMessage& r) { p.ids = groupIds(r.arguments().value(1)); });
}

void DesktopInputMethods::finishPoll(const Poll& poll) {
  // Reset first, so the next list call can start a new poll.
  poll_.reset();
  // A refresh since the poll started may have switched the source to IBus or none.
  if (source_ != Source::Fcitx) return;
  QStringList known;
  for (const auto& m : last_) known << m.id;
  // The ids are compared in order, so a reordered group also counts as edited.
  if (poll.failed || poll.ids != known || (!poll.current.isEmpty() && !known.contains(poll.current))) {
    // Gone, another group, or the group edited: read it all again.
    const QList<InputMethod> before = last_;
    refresh();
    if (describeAll(before) != describeAll(last_)) emit changed();
    return;
  }
  // An empty answer means no focused window, so the current flag stays where it was.
  if (poll.current.isEmpty()) return;
  // The check above guarantees poll.current is among the ids in last_, so the search finds an
  // entry.
  const auto it = std::find_if(last_.cbegin(), last_.cend(), [&](const InputMethod& m) { return m.id == poll.current; });
  if (it->isCurrent) return;
  setCurrent(poll.current);
  emit changed();
}

void DesktopInputMethods::fcitxGroupsChanged() {
  // Names are dropped because an edited group can bring ids with no cached name. Marking the cache
  // stale makes the next list reread it, and the signal tells listeners to ask.
  fcitxNames_.clear();
  stale_ = true;
  emit changed();
}

void DesktopInputMethods::ibusEngineChanged(const QString& engine) {
  // Each engine is recorded in the order it was first active; this is the only source of the IBus
  // list.
  if (!engine.isEmpty() && !ibusSeen_.contains(engine)) ibusSeen_ << engine;
  if (source_ != Source::Ibus) {
    stale_ = true;
  } else if (std::none_of(last_.cbegin(), last_.cend(), [&](const InputMethod& m) { return m.id == engine; })) {
    stale_ = true;
  } else {
    setCurrent(engine);
  }
  emit changed();
}

bool DesktopInputMethods::readIbus() {
  if (ibusName_.isEmpty()) return false;
  const QDBusConnection bus(ibusName_);
  if (!bus.isConnected()) return false;
  auto property = [&](const QString& name) {
    return call(bus, methodCall(kIbusService, kIbusPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                QStringLiteral("Get"), {kIbusInterface, name}));
  };

  std::optional<std::pair<QString, QString>> current;
  if (auto reply = property(QStringLiteral("GlobalEngine"))) current = engineDesc(reply->arguments().value(0));
  if (!current) {
    // Daemons before the property had the method.
    auto reply = call(bus, methodCall(kIbusService, kIbusPath, kIbusInterface, QStringLiteral("GetGlobalEngine")));
    if (reply) current = engineDesc(reply->arguments().value(0));
  }
  if (!current) return false;

  // IBus keeps the user's set-up engines in the desktop's settings, not on its bus: the list
  // is every engine seen active since the service started, in that order.
  if (!ibusSeen_.contains(current->first)) ibusSeen_ << current->first;
  QHash<QString, QString> names = {{current->first, current->second}};
  // With only one engine seen, its name is already known from the current engine, so the extra
  // call is skipped.
  if (ibusSeen_.size() > 1) {
    // Engines missing from the reply keep an empty name and are shown by their id below.
    if (auto reply = call(bus, methodCall(kIbusService, kIbusPath, kIbusInterface, QStringLiteral("GetEnginesByNames"),
                                          {ibusSeen_}))) {
      const QDBusArgument arg = unwrap(reply->arguments().value(0));
      if (arg.currentType() == QDBusArgument::ArrayType) {
        arg.beginArray();
        while (!arg.atEnd()) {
          QDBusVariant v;
          arg >> v;
          if (auto e = engineDesc(v.variant())) names.insert(e->first, e->second);
        }
        arg.endArray();
      }
    }
  }
  QList<std::pair<QString, QString>> engines;
  for (const QString& id : ibusSeen_) engines << std::make_pair(id, names.value(id));

  QList<InputMethod> list;
  for (const auto& [id, longName] : engines) {
    // Ids starting with "xkb:" are layouts and are shown under the plain keyboard name.
    const bool ime = !id.startsWith(QLatin1String("xkb:"));
    list << InputMethod{id, ime ? (longName.isEmpty() ? id : longName) : kPlainKeyboardName, ime, false};
  }
  last_ = list;
  setCurrent(current->first);
  return true;
}

}  // namespace platform::sys
