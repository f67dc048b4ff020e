#pragma once
// A desktop session of the test's own: a private session bus and, when asked, an input-method
// framework with a home folder of its own: fcitx5 on the bus (with an X server) or an IBus
// daemon on a bus of its own. Stopped with the object.
#include <QProcess>
#include <QString>
#include <QStringList>

#include <memory>

#include "testsupport/tempfolder.h"

namespace testsupport {

class PrivateDesktop {
 public:
  enum class Framework { None, Fcitx, Ibus };
  explicit PrivateDesktop(Framework framework);
  ~PrivateDesktop();

  // Programs the session needs that this machine lacks (tools/setup installs them); empty
  // when all are there.
  QString missing() const { return missing_; }
  // Why the session did not come up; empty when it runs.
  QString failure() const { return failure_; }
  QString busAddress() const { return address_; }
  QString ibusAddress() const { return ibusAddress_; }

 private:
  bool startBus();
  bool startDisplay();
  bool startFcitx();
  bool startIbus();
  QProcessEnvironment environment() const;

  // The bus sockets live in it, and a socket's path has little room.
  TempFolder home_{TempFolder::Place::Short};
  QString missing_, failure_, address_, display_, ibusAddress_;
  std::unique_ptr<QProcess> bus_, x_, fcitx_, ibus_;
};

}  // namespace testsupport
