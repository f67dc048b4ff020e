/*
 * Drives DesktopInputMethods against private desktop sessions from PrivateDesktop: one with no
 * framework, one with a real fcitx5 daemon and one with a real ibus daemon. Each test changes the
 * method group or the current method from outside, through a connection of its own, and then
 * checks what list(), listNow() and activate() report and whether changed fires. list() is called
 * repeatedly the way the window does, and a change shows up after a later check, while listNow()
 * answers at once. The last test shows that FakeInputMethods replaces the global inputMethods()
 * service only while it lives.
 */
#include <gtest/gtest.h>

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QSignalSpy>

#include "platform/sys/inputmethods.h"
#include "testsupport/fakeinputmethods.h"
#include "testsupport/privatedesktop.h"

using namespace platform::sys;

namespace {

// One entry of an fcitx5 group as its controller takes it: (name, layout).
struct GroupItem {
  // Marshalled by the operators below as a D-Bus structure of two strings, name first.
  QString name, layout;
};

}  // namespace

// The metatype lets a QList<GroupItem> travel in a QVariant argument of a D-Bus call.
Q_DECLARE_METATYPE(GroupItem)

namespace {

// Writes name then layout; the reader below must keep the same order or the two strings swap.
QDBusArgument& operator<<(QDBusArgument& a, const GroupItem& i) {
  a.beginStructure();
  a << i.name << i.layout;
  a.endStructure();
  return a;
}
const QDBusArgument& operator>>(const QDBusArgument& a, GroupItem& i) {
  a.beginStructure();
  a >> i.name >> i.layout;
  a.endStructure();
  return a;
}

// Turns a list into "id|name|kind" entries joined by ", ", with "*" after the current one, so one
// string compares the whole list. A plain keyboard with an empty id reads "|English
// (American)|plain*".
QString describe(const QList<InputMethod>& list) {
  QStringList out;
  for (const auto& m : list) {
    out << QStringLiteral("%1|%2|%3%4").arg(m.id, m.name, m.isIme ? QStringLiteral("ime") : QStringLiteral("plain"),
                                           m.isCurrent ? QStringLiteral("*") : QString());
  }
  return out.join(QStringLiteral(", "));
}

// The examinee's side of the desktop: a client of its own on the private bus.
class Peer {
 public:
  // Opens a connection named "peer", and the destructor closes it by that name. Two Peers alive at
  // once would share one connection, and the first to go would close it for both.
  explicit Peer(const QString& address) : bus_(QDBusConnection::connectToBus(address, QStringLiteral("peer"))) {}
  ~Peer() { QDBusConnection::disconnectFromBus(QStringLiteral("peer")); }

  QDBusMessage call(const QString& path, const QString& interface, const QString& method, const QVariantList& args = {}) {
    QDBusMessage m = QDBusMessage::createMethodCall(QStringLiteral("org.fcitx.Fcitx5"), path, interface, method);
    m.setArguments(args);
    // Blocks up to 5000 ms for the reply. An error or a timeout comes back as an error message,
    // which callers check through type().
    return bus_.call(m, QDBus::Block, 5000);
  }
  // Asks the bus whether the name is owned, which does not start the service.
  bool fcitxRuns() { return bus_.interface()->isServiceRegistered(QStringLiteral("org.fcitx.Fcitx5")); }
  QDBusMessage controller(const QString& method, const QVariantList& args = {}) {
    return call(QStringLiteral("/controller"), QStringLiteral("org.fcitx.Fcitx.Controller1"), method, args);
  }

 private:
  QDBusConnection bus_;
};

// The window's once-a-second check, at the pace of the daemon's answers: true once the
// service announces a change.
bool checkUntilChanged(DesktopInputMethods& service, QSignalSpy& changed) {
  // Earlier signals are dropped so only a change found by these checks counts.
  changed.clear();
  // Up to 50 rounds of a list() call and a 100 ms wait, so about five seconds at most, ending at
  // the first changed signal.
  for (int i = 0; i < 50 && changed.isEmpty(); ++i) {
    service.list();
    changed.wait(100);
  }
  return !changed.isEmpty();
}

}  // namespace

// With a bus where no framework runs, and with no bus address at all, the list is one current
// plain keyboard. activate(0) succeeds and any other index fails.
TEST(DesktopInputMethods, WithoutAFrameworkThereIsOnlyThePlainKeyboard) {
  testsupport::PrivateDesktop desktop(testsupport::PrivateDesktop::Framework::None);
  if (!desktop.missing().isEmpty()) GTEST_SKIP() << "not installed (tools/setup installs it): " << qPrintable(desktop.missing());
  ASSERT_EQ(QString(), desktop.failure());
  // A bus where nothing runs (though fcitx5 could be started on request) and no bus at all.
  for (const QString& address : {desktop.busAddress(), QString()}) {
    SCOPED_TRACE(qPrintable(address));
    // The first address is the bus used for fcitx5 and the second is the ibus bus; here the ibus
    // one is empty.
    DesktopInputMethods service(DesktopInputMethods::Buses{address, QString()});
    EXPECT_EQ(QStringLiteral("|English (American)|plain*"), describe(service.list()));
    EXPECT_TRUE(service.activate(0));
    EXPECT_FALSE(service.activate(1));
  }
  Peer peer(desktop.busAddress());
  EXPECT_FALSE(peer.fcitxRuns()) << "asking must not have started fcitx5";
}

// The file is built as folder/ibus/bus/<second argument>-<host>-<display>. An empty host becomes
// "unix", the screen part after the dot is dropped, an empty DISPLAY counts as :0, and a Wayland
// display name replaces the display number. For example, "host:2.1" gives "m1-host-2".
TEST(DesktopInputMethods, FindsIbusAddressFileForTheDisplay) {
  struct Case {
    const char *display, *wayland, *file;
  } cases[] = {{":0", "", "/h/ibus/bus/m1-unix-0"},
               {":1.0", "", "/h/ibus/bus/m1-unix-1"},
               {"host:2.1", "", "/h/ibus/bus/m1-host-2"},
               {"", "", "/h/ibus/bus/m1-unix-0"},
               {":0", "wayland-0", "/h/ibus/bus/m1-unix-wayland-0"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.display);
    EXPECT_EQ(QString::fromLatin1(c.file),
              DesktopInputMethods::ibusAddressFile(QStringLiteral("/h"), QStringLiteral("m1"),
                                                   QString::fromLatin1(c.display), QString::fromLatin1(c.wayland)));
  }
}

TEST(DesktopInputMethods, ListsSwitchesAndHearsARealFcitx) {
  testsupport::PrivateDesktop desktop(testsupport::PrivateDesktop::Framework::Fcitx);
  if (!desktop.missing().isEmpty()) GTEST_SKIP() << "not installed (tools/setup installs it): " << qPrintable(desktop.missing());
  ASSERT_EQ(QString(), desktop.failure());
  // Both the item type and its list must be registered before a QList<GroupItem> can be sent as an
  // argument.
  qDBusRegisterMetaType<GroupItem>();
  qDBusRegisterMetaType<QList<GroupItem>>();
  Peer peer(desktop.busAddress());

  DesktopInputMethods service(DesktopInputMethods::Buses{desktop.busAddress(), QString()});
  QSignalSpy changed(&service, &DesktopInputMethods::changed);
  EXPECT_EQ(QStringLiteral("keyboard-us|English (American)|plain*"), describe(service.list()));

  // The desktop's settings add a Chinese method to the group: the next check finds it.
  const QList<GroupItem> items = {{QStringLiteral("keyboard-us"), QString()}, {QStringLiteral("chewing"), QString()}};
  // The reply only confirms that fcitx5 took the new Default group. The service learns of it only
  // through a later check.
  ASSERT_EQ(QDBusMessage::ReplyMessage,
            peer.controller(QStringLiteral("SetInputMethodGroupInfo"),
                            {QStringLiteral("Default"), QStringLiteral("us"), QVariant::fromValue(items)})
                .type());
  ASSERT_TRUE(checkUntilChanged(service, changed));
  EXPECT_EQ(QStringLiteral("keyboard-us|English (American)|plain*, chewing|Chewing|ime"), describe(service.list()));

  // The examinee's window has the keyboard; the service switches it.
  const QDBusMessage ic = peer.call(QStringLiteral("/org/freedesktop/portal/inputmethod"),
                                    QStringLiteral("org.fcitx.Fcitx.InputMethod1"), QStringLiteral("CreateInputContext"),
                                    {QVariant::fromValue(QList<GroupItem>{{QStringLiteral("program"), QStringLiteral("examinee")}})});
  // The (program, examinee) pair is sent in the same (string, string) shape as a group item, so
  // GroupItem is reused for it.
  ASSERT_EQ(QDBusMessage::ReplyMessage, ic.type()) << qPrintable(ic.errorMessage());
  const QString icPath = qvariant_cast<QDBusObjectPath>(ic.arguments().value(0)).path();
  // With this context focused, the activate(1) below is checked against the daemon's own
  // CurrentInputMethod.
  ASSERT_EQ(QDBusMessage::ReplyMessage,
            peer.call(icPath, QStringLiteral("org.fcitx.Fcitx.InputContext1"), QStringLiteral("FocusIn")).type());
  EXPECT_TRUE(service.activate(1));
  EXPECT_EQ(QStringLiteral("chewing"), peer.controller(QStringLiteral("CurrentInputMethod")).arguments().value(0).toString());
  // The service's list follows its own switch at once, without waiting for a check.
  EXPECT_TRUE(service.list()[1].isCurrent);

  // The examinee switches back on the keyboard: the next check notices.
  peer.controller(QStringLiteral("SetCurrentIM"), {QStringLiteral("keyboard-us")});
  ASSERT_TRUE(checkUntilChanged(service, changed));
  EXPECT_EQ(QStringLiteral("keyboard-us|English (American)|plain*, chewing|Chewing|ime"), describe(service.list()));

  // A switch asked about at once: listNow() has it, and the check that was under way in the
  // background does not bring the older answer back later.
  service.list();
  peer.controller(QStringLiteral("SetCurrentIM"), {QStringLiteral("chewing")});
  // listNow() already shows chewing as current, although the list() just before it began a check
  // while keyboard-us was current.
  EXPECT_EQ(QStringLiteral("keyboard-us|English (American)|plain, chewing|Chewing|ime*"), describe(service.listNow()));
  // Gives that check up to 500 ms to finish; its older answer must not overwrite chewing as
  // current.
  changed.wait(500);
  EXPECT_TRUE(service.list()[1].isCurrent);
}

TEST(DesktopInputMethods, ListsSwitchesAndHearsARealIbus) {
  testsupport::PrivateDesktop desktop(testsupport::PrivateDesktop::Framework::Ibus);
  if (!desktop.missing().isEmpty()) GTEST_SKIP() << "not installed (tools/setup installs it): " << qPrintable(desktop.missing());
  ASSERT_EQ(QString(), desktop.failure());
  // A second connection to the ibus bus stands for the examinee's side. It is closed by name only
  // after the service's scope has ended.
  QDBusConnection peer = QDBusConnection::connectToBus(desktop.ibusAddress(), QStringLiteral("ibus-peer"));
  auto ibus = [&](const QString& interface, const QString& method, const QVariantList& args) {
    QDBusMessage m = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.IBus"),
                                                    QStringLiteral("/org/freedesktop/IBus"), interface, method);
    m.setArguments(args);
    return peer.call(m, QDBus::Block, 5000);
  };
  auto setEngine = [&](const QString& id) {
    return ibus(QStringLiteral("org.freedesktop.IBus"), QStringLiteral("SetGlobalEngine"), {id}).type();
  };
  const QString us = QStringLiteral("xkb:us::eng"), jp = QStringLiteral("xkb:jp::jpn");
  // Starting from us makes the first list known whatever the daemon began with.
  ASSERT_EQ(QDBusMessage::ReplyMessage, setEngine(us));
  {
    DesktopInputMethods service(DesktopInputMethods::Buses{QString(), desktop.ibusAddress()});
    QSignalSpy changed(&service, &DesktopInputMethods::changed);
    EXPECT_EQ(QStringLiteral("xkb:us::eng|English (American)|plain*"), describe(service.list()));

    // The examinee switches on the keyboard: the daemon announces it, and the engine stays
    // on the list to be switched back to.
    ASSERT_EQ(QDBusMessage::ReplyMessage, setEngine(jp));
    // No polling here: the daemon's own announcement makes the service emit changed within five
    // seconds.
    ASSERT_TRUE(changed.wait(5000));
    EXPECT_EQ(QStringLiteral("xkb:us::eng|English (American)|plain, xkb:jp::jpn|English (American)|plain*"),
              describe(service.list()));
    // After switching back, jp stays on the list. The daemon itself now has us, as the fresh
    // service on the same bus shows.
    EXPECT_TRUE(service.activate(0));
    EXPECT_TRUE(service.list()[0].isCurrent);
    DesktopInputMethods fresh(DesktopInputMethods::Buses{QString(), desktop.ibusAddress()});
    EXPECT_EQ(QStringLiteral("xkb:us::eng|English (American)|plain*"), describe(fresh.list()));  // the daemon's own word

    // Asked at once, before the daemon's announcement has been heard.
    ASSERT_EQ(QDBusMessage::ReplyMessage, setEngine(jp));
    // listNow() queries ibus directly, so jp is current before the announcement reaches the
    // service.
    EXPECT_TRUE(service.listNow()[1].isCurrent);
  }
  QDBusConnection::disconnectFromBus(QStringLiteral("ibus-peer"));
}

// While fake lives, inputMethods() serves its list and records activations by index. Once fake is
// gone, the global service is a DesktopInputMethods again.
TEST(InputMethodsService, TestsInstallTheirOwnList) {
  {
    testsupport::FakeInputMethods fake;
    fake.set({testsupport::plainKeyboard(), testsupport::ime(QStringLiteral("中文 (繁體) - 新注音"))}, 1);
    auto list = inputMethods().list();
    ASSERT_EQ(2, list.size());
    EXPECT_TRUE(list[1].isCurrent && list[1].isIme);
    EXPECT_TRUE(inputMethods().activate(0));
    EXPECT_EQ(QList<int>({0}), fake.activations());
    EXPECT_TRUE(inputMethods().list()[0].isCurrent);
  }
  EXPECT_NE(nullptr, dynamic_cast<DesktopInputMethods*>(&inputMethods()));
}
