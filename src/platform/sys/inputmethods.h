#pragma once
// The desktop's keyboard input methods: which are set up, which of them are real input
// methods (as opposed to a plain keyboard layout), and which is active. Read from fcitx5
// or IBus when one of them runs; where neither can be read there is one plain keyboard,
// "English (American)", and it is active.
#include <QHash>
#include <QObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace platform::sys {

// The name every plain keyboard layout goes by, whatever its language.
inline const QString kPlainKeyboardName = QStringLiteral("English (American)");

struct InputMethod {
  QString id;     // the desktop's handle ("keyboard-us", "chewing", "xkb:us::eng"); empty for the fallback
  QString name;   // an input method's description, or kPlainKeyboardName for a plain layout
  bool isIme = false;
  bool isCurrent = false;
};

class InputMethods {
 public:
  virtual ~InputMethods() = default;
  // In the desktop's own order, the active one marked; never empty. May take a moment
  // (it asks the input-method daemon) but never more than about a second.
  virtual QList<InputMethod> list() = 0;
  // As list(), but as the desktop has it at this moment: for a decision taken on the spot,
  // where an answer from the last check may be a second old. May wait for the daemon, as
  // list() may.
  virtual QList<InputMethod> listNow() { return list(); }
  // Makes entry `index` of the latest list() the active one; false where that is not possible.
  virtual bool activate(int index) = 0;
};

InputMethods& inputMethods();
// Installs another service (tests); nullptr restores the desktop's.
void setInputMethods(InputMethods* service);

// The desktop service: fcitx5 first, then IBus, then the plain keyboard, each asked over
// D-Bus. Nothing here starts a process: the window polls list() every second during a test.
// The set-up methods and their names are read once and again when they change; each later
// list() answers from what is known and asks in the background, so a switch or an edited
// group shows up at the next call and is announced by changed(). Only the first list(), a
// change of the set-up methods, listNow() and activate() wait for the daemon, each call at
// most a short timeout. fcitx5 gives its group of methods; IBus keeps the set-up engines in the
// desktop's settings, so from IBus come the active engine and those seen active before.
class DesktopInputMethods : public QObject, public InputMethods {
  Q_OBJECT
 public:
  // Bus addresses: nullopt means found as the desktop's programs find them (the session
  // bus from DBUS_SESSION_BUS_ADDRESS or $XDG_RUNTIME_DIR/bus, IBus's from IBUS_ADDRESS or
  // its address file); an empty address is not asked.
  struct Buses {
    std::optional<QString> session;
    std::optional<QString> ibus;
  };
  DesktopInputMethods();
  explicit DesktopInputMethods(Buses buses);
  ~DesktopInputMethods() override;

  QList<InputMethod> list() override;
  // Asks the daemon which method is active before answering (one call, at most the call
  // timeout); a check still under way in the background is dropped, so its older answer
  // cannot come back after this one.
  QList<InputMethod> listNow() override;
  bool activate(int index) override;

  // The address file IBus leaves for its clients, for the given environment values.
  static QString ibusAddressFile(const QString& configHome, const QString& machineId, const QString& display,
                                 const QString& waylandDisplay);

 signals:
  // The daemon reported another active method or another set of methods.
  void changed();

 private slots:
  void fcitxGroupsChanged();
  void ibusEngineChanged(const QString& engine);

 private:
  enum class Source { None, Fcitx, Ibus };
  void connectBuses();
  void refresh();
  bool readFcitx();
  bool readIbus();
  struct Poll;
  void pollFcitx();
  void finishPoll(const Poll& poll);
  void setCurrent(const QString& id);

  Buses buses_;
  bool connected_ = false;
  bool stale_ = true;
  std::shared_ptr<Poll> poll_;  // the check under way
  QString fcitxGroup_;
  QString sessionName_, ibusName_;  // connection names; empty when not connected
  QHash<QString, QString> fcitxNames_;
  QStringList ibusSeen_;  // IBus engines active at some time, first seen first  // read once per set of methods: the full list is long
  Source source_ = Source::None;
  QList<InputMethod> last_;
};

}  // namespace platform::sys
