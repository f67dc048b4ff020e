#pragma once
// A desktop session of the test's own: a private session bus and, when asked, an X server
// and an fcitx5 daemon on it, with a home folder of their own. Stopped with the object.
#include <QProcess>
#include <QString>
#include <QStringList>

#include <memory>

#include "testsupport/tempfolder.h"

namespace testsupport {

class PrivateDesktop {
 public:
  explicit PrivateDesktop(bool withFcitx);
  ~PrivateDesktop();

  // Programs the session needs that this machine lacks (tools/setup installs them); empty
  // when all are there.
  QString missing() const { return missing_; }
  // Why the session did not come up; empty when it runs.
  QString failure() const { return failure_; }
  QString busAddress() const { return address_; }

 private:
  bool startBus();
  bool startDisplay();
  bool startFcitx();

  TempFolder home_;
  QString missing_, failure_, address_, display_;
  std::unique_ptr<QProcess> bus_, x_, fcitx_;
};

}  // namespace testsupport
