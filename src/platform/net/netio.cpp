/*
 * Makes connections and listeners through the network plugin, opened once by a function-local
 * static on first use; a missing entry point or a null object becomes SocketError::Other with the
 * library's failure text.
 */
#include "platform/net/netio.h"

#include "platform/sys/pluginlibrary.h"

namespace platform::net {
namespace {

platform::sys::PluginLibrary& plugin() {
  static platform::sys::PluginLibrary p(HK_NETIO_FILE, QStringLiteral("network"),
                                        {kNetConnectionEntry, kNetListenerEntry});
  return p;
}

template <typename T, typename Create>
T* create(std::size_t entry, NetError* why) {
  const auto made_by = plugin().entry<Create>(entry);
  T* made = made_by ? made_by() : nullptr;
  if (!made && why) *why = {SocketError::Other, plugin().failure()};
  return made;
}

}  // namespace

NetConnection* createNetConnection(NetError* why) {
  // Index 0 and 1 follow the order of the entry names given to the plugin above.
  return create<NetConnection, CreateNetConnection>(0, why);
}

NetListener* createNetListener(NetError* why) { return create<NetListener, CreateNetListener>(1, why); }

void setNetIoFileForTesting(const QString& file) { plugin().setFileForTesting(file); }

}  // namespace platform::net
