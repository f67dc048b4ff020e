#pragma once
// The desktop's keyboard input methods: which are set up, which of them are real input
// methods (as opposed to a plain keyboard layout), and which is active. Read from fcitx5
// or IBus when one of them runs; where neither can be read there is one plain keyboard,
// "English (American)", and it is active.
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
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
  // Makes entry `index` of the latest list() the active one; false where that is not possible.
  virtual bool activate(int index) = 0;
};

InputMethods& inputMethods();
// Installs another service (tests); nullptr restores the desktop's.
void setInputMethods(InputMethods* service);

// The desktop service: fcitx5 first, then IBus, then the plain keyboard.
class DesktopInputMethods : public InputMethods {
 public:
  // Runs a command-line tool by name with arguments and returns its standard output, or
  // nullopt when the tool is missing, fails or takes too long. Tests pass a scripted one.
  using Runner = std::function<std::optional<QString>(const QString& program, const QStringList& args)>;

  // `fcitxConfigDir` holds fcitx5's "profile"; `dataDirs` are searched for
  // "fcitx5/inputmethod/<id>.conf". Empty means the user's and the system's usual places.
  explicit DesktopInputMethods(Runner runner = {}, QString fcitxConfigDir = {}, QStringList dataDirs = {});

  QList<InputMethod> list() override;
  bool activate(int index) override;

 private:
  std::optional<QList<InputMethod>> fromFcitx();
  std::optional<QList<InputMethod>> fromIbus();
  QString fcitxDescription(const QString& id) const;

  Runner run_;
  QString fcitxConfigDir_;
  QStringList dataDirs_;
  QHash<QString, QString> ibusDescriptions_;  // read once: listing every engine is slow
  enum class Source { None, Fcitx, Ibus } source_ = Source::None;
  QList<InputMethod> last_;
};

}  // namespace platform::sys
