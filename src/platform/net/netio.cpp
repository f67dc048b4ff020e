#include "platform/net/netio.h"

#include "platform/sys/pluginlibrary.h"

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

const Plugin& plugin() {
  static Plugin p;
  const QString wanted = platform::sys::pluginFile(HK_NETIO_FILE, overrideFile());
  if (p.file == wanted) return p;
  const auto lib = platform::sys::loadPluginLibrary(wanted, QStringLiteral("network"),
                                                    {kNetConnectionEntry, kNetListenerEntry});
  p = Plugin();
  p.file = wanted;
  p.failure = lib.failure;
  if (lib.entries.size() == 2) {
    p.connection = reinterpret_cast<CreateNetConnection>(lib.entries[0]);
    p.listener = reinterpret_cast<CreateNetListener>(lib.entries[1]);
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
