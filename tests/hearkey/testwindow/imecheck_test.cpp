// The input-method check that runs every second of a test, against the desktop's own
// service on a private bus: it must never start a program.
#include "testsupport/privatedesktop.h"
#include "windowfixture.h"

#include <QDir>
#include <QSet>

#include <sys/resource.h>

using namespace testwindow_test;
using platform::ui::formInstance;

namespace {

// Child processes leave a trace either way: a live one in the kernel's list of children,
// one that has ended (and been waited for) in the page faults credited to children.
struct Children {
  QSet<QString> live;
  long faults = 0;

  static Children now() {
    Children c;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& t : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
      QFile f(tasks.filePath(t) + QStringLiteral("/children"));
      if (f.open(QIODevice::ReadOnly))
        for (const QByteArray& pid : f.readAll().split(' '))
          if (!pid.trimmed().isEmpty()) c.live << QString::fromLatin1(pid.trimmed());
    }
    rusage u{};
    getrusage(RUSAGE_CHILDREN, &u);
    c.faults = u.ru_minflt + u.ru_majflt;
    return c;
  }
};

}  // namespace

class ImeCheck : public WindowFixture {};

TEST_F(ImeCheck, AMonitoredMinuteStartsNoProcess) {
  // fcitx5 where it is installed, else a bus where nothing answers, else no bus at all.
  testsupport::PrivateDesktop withFcitx(testsupport::PrivateDesktop::Framework::Fcitx);
  std::optional<testsupport::PrivateDesktop> busOnly;
  QString address = withFcitx.busAddress();
  if (!withFcitx.missing().isEmpty()) {
    busOnly.emplace(testsupport::PrivateDesktop::Framework::None);
    address = busOnly->busAddress();
  } else {
    ASSERT_EQ(QString(), withFcitx.failure());
  }
  platform::sys::DesktopInputMethods desktop(platform::sys::DesktopInputMethods::Buses{address, QString()});
  platform::sys::setInputMethods(&desktop);

  setUpProgram({{"208", "1"}, {"705", "0"}});
  auto& w = startTest();
  auto& chooser = formInstance<frmIME>();
  const Children before = Children::now();
  for (int s = 0; s < 60; ++s) {
    type(QStringLiteral("a"));
    clock.advance(870);
  }
  const Children after = Children::now();
  EXPECT_TRUE(chooser.Timer1.enabled());
  EXPECT_EQ(QStringLiteral("English (American)"), chooser.Combo1.text());
  EXPECT_EQ(0, ims.listCalls());  // every check went to the desktop's service
  EXPECT_EQ(before.live, after.live);
  EXPECT_EQ(before.faults, after.faults) << "a child process ran and ended";
  EXPECT_TRUE(w.isVisible());

  platform::ui::resetForms();
  platform::sys::setInputMethods(&ims);
}
