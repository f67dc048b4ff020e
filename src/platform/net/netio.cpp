#include "platform/net/netio.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>

namespace platform::net {
namespace {

struct Plugin {
  QString file;  // empty until the first load
  CreateNetConnection connection = nullptr;
  CreateNetListener listener = nullptr;
  QString failure;
};

QString& overrideFile() {
  static QString file;
  return file;
}

// Loaded once per file and never unloaded: connections made by it may outlive any owner.
const Plugin& plugin() {
  static Plugin p;
  const QString wanted = overrideFile().isEmpty()
                             ? QCoreApplication::applicationDirPath() + QStringLiteral("/" HK_NETIO_FILE)
                             : overrideFile();
  if (p.file == wanted) return p;
  p = Plugin();
  p.file = wanted;
  QLibrary lib(wanted);
  if (!lib.load()) {
    p.failure = QFileInfo::exists(wanted)
                    ? QStringLiteral("The network library %1 could not be loaded (%2)").arg(wanted, lib.errorString())
                    : QStringLiteral("The network library %1 is missing").arg(wanted);
    return p;
  }
  p.connection = reinterpret_cast<CreateNetConnection>(lib.resolve(kNetConnectionEntry));
  p.listener = reinterpret_cast<CreateNetListener>(lib.resolve(kNetListenerEntry));
  if (!p.connection || !p.listener) {
    p.connection = nullptr;
    p.listener = nullptr;
    p.failure = QStringLiteral("The network library %1 is not usable: %2").arg(wanted, lib.errorString());
  }
  return p;
}

template <typename T, typename Create>
T* create(Create Plugin::*which, NetError* why) {
  const Plugin& p = plugin();
  T* made = p.*which ? (p.*which)() : nullptr;
  if (!made && why)
    *why = {SocketError::Other, p.failure.isEmpty() ? QStringLiteral("The network library %1 failed").arg(p.file)
                                                    : p.failure};
  return made;
}

}  // namespace

NetConnection* createNetConnection(NetError* why) {
  return create<NetConnection>(&Plugin::connection, why);
}

NetListener* createNetListener(NetError* why) { return create<NetListener>(&Plugin::listener, why); }

void setNetIoFileForTesting(const QString& file) { overrideFile() = file; }

}  // namespace platform::net
