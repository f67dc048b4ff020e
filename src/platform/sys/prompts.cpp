#include "platform/sys/prompts.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace platform::sys {
namespace {

class DialogPrompter : public Prompter {
 public:
  int message(const QString& prompt, int style, const QString& title) override {
    QMessageBox box;
    box.setWindowTitle(title.isEmpty() ? QApplication::applicationName() : title);
    // Texts carry CR LF line breaks; a dialog shows plain LF.
    box.setText(QString(prompt).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    switch (style & 0xF0) {
      case Msg::Critical: box.setIcon(QMessageBox::Critical); break;
      case Msg::Question: box.setIcon(QMessageBox::Question); break;
      case Msg::Exclamation: box.setIcon(QMessageBox::Warning); break;
      case Msg::Information: box.setIcon(QMessageBox::Information); break;
      default: break;
    }
    struct B {
      QMessageBox::StandardButton button;
      int answer;
    };
    QList<B> buttons;
    switch (style & 0x0F) {
      case Msg::OkCancel: buttons = {{QMessageBox::Ok, Msg::AnsOk}, {QMessageBox::Cancel, Msg::AnsCancel}}; break;
      case Msg::AbortRetryIgnore:
        buttons = {{QMessageBox::Abort, Msg::AnsAbort}, {QMessageBox::Retry, Msg::AnsRetry}, {QMessageBox::Ignore, Msg::AnsIgnore}};
        break;
      case Msg::YesNoCancel:
        buttons = {{QMessageBox::Yes, Msg::AnsYes}, {QMessageBox::No, Msg::AnsNo}, {QMessageBox::Cancel, Msg::AnsCancel}};
        break;
      case Msg::YesNo: buttons = {{QMessageBox::Yes, Msg::AnsYes}, {QMessageBox::No, Msg::AnsNo}}; break;
      case Msg::RetryCancel: buttons = {{QMessageBox::Retry, Msg::AnsRetry}, {QMessageBox::Cancel, Msg::AnsCancel}}; break;
      default: buttons = {{QMessageBox::Ok, Msg::AnsOk}}; break;
    }
    QMessageBox::StandardButtons set;
    for (const B& b : buttons) set |= b.button;
    box.setStandardButtons(set);
    int defIndex = (style & Msg::DefaultButton3) ? 2 : (style & Msg::DefaultButton2) ? 1 : 0;
    if (defIndex < buttons.size()) box.setDefaultButton(buttons[defIndex].button);
    auto pressed = static_cast<QMessageBox::StandardButton>(box.exec());
    for (const B& b : buttons)
      if (b.button == pressed) return b.answer;
    // Closing the box counts as its cancel choice, or OK when it has none.
    for (const B& b : buttons)
      if (b.answer == Msg::AnsCancel) return Msg::AnsCancel;
    return buttons.size() == 1 ? Msg::AnsOk : buttons.last().answer;
  }

  std::optional<QString> input(const QString& prompt, const QString& title,
                               const QString& defaultText) override {
    bool ok = false;
    QString text = QInputDialog::getText(nullptr, title.isEmpty() ? QApplication::applicationName() : title,
                                         prompt, QLineEdit::Normal, defaultText, &ok);
    if (!ok) return std::nullopt;
    return text;
  }
};

Prompter* installed = nullptr;
}  // namespace

Prompter& prompter() {
  static DialogPrompter dialogs;
  return installed ? *installed : dialogs;
}

void setPrompter(Prompter* p) { installed = p; }

}  // namespace platform::sys
