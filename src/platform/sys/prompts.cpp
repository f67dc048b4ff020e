/*
 * Shows message, notice and input boxes as Qt dialogs and lets tests put another Prompter in their
 * place. makeMessageBox turns a style number into a QMessageBox: the low four bits choose the
 * buttons, the next four the icon, and the DefaultButton bits the default. It also reports each
 * standard button's answer, so message() can map exec()'s result back to a Msg::Answer.
 * loadQtTranslations reads the locale variables again on each call and replaces any translators it
 * installed earlier.
 */
#include "platform/sys/prompts.h"

#include <QApplication>
#include <QInputDialog>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>

namespace platform::sys {
namespace {

class DialogPrompter : public Prompter {
 public:
  int message(const QString& prompt, int style, const QString& title) override {
    QList<QPair<int, int>> answers;
    std::unique_ptr<QMessageBox> box = makeMessageBox(prompt, style, title, &answers);
    // exec() returns the value of the standard button pressed, which is compared with the first
    // member of each pair below.
    const int pressed = box->exec();
    for (const auto& [button, answer] : answers)
      if (button == pressed) return answer;
    // Closing the box counts as its cancel choice, or OK when it has none.
    for (const auto& a : answers)
      if (a.second == Msg::AnsCancel) return Msg::AnsCancel;
    // With no cancel choice, a single button answers OK; otherwise the last button's answer is
    // used, for example No for YesNo and Ignore for AbortRetryIgnore.
    return answers.size() == 1 ? Msg::AnsOk : answers.last().second;
  }

  void notice(const QString& prompt, int style, const QString& title) override {
    // Only the icon bits are kept, so a notice always has the single OK button; release() hands
    // the box to Qt, which deletes it when it closes.
    QMessageBox* box = makeMessageBox(prompt, style & 0xF0, title).release();
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    box->show();
  }

  std::optional<QString> input(const QString& prompt, const QString& title,
                               const QString& defaultText) override {
    bool ok = false;
    QString text = QInputDialog::getText(nullptr, title.isEmpty() ? QApplication::applicationName() : title,
                                         boxText(prompt), QLineEdit::Normal, defaultText, &ok);
    // A cancel leaves ok false; an accepted empty text still comes back as an empty string, not as
    // nothing.
    if (!ok) return std::nullopt;
    return text;
  }
};

// Null until setPrompter(); prompter() then falls back to the dialog prompter.
Prompter* installed = nullptr;

// The locale the user's variables name, read anew (tests and programs set them before use).
QLocale userMessagesLocale() {
  // The first variable that is set decides, so LANG is read only when LC_ALL and LC_MESSAGES are
  // both empty.
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    QString value = qEnvironmentVariable(name);
    if (value.isEmpty()) continue;
    // Example: "de_DE.UTF-8@euro" becomes "de_DE"; the encoding and the modifier are dropped
    // before QLocale reads the name.
    value = value.section(u'.', 0, 0).section(u'@', 0, 0);
    if (value == QLatin1String("C") || value == QLatin1String("POSIX")) return QLocale::c();
    return QLocale(value);
  }
  return QLocale::c();
}

}  // namespace

QString boxText(const QString& prompt) {
  QString out;
  out.reserve(prompt.size());
  for (qsizetype i = 0; i < prompt.size(); ++i) {
    const QChar c = prompt.at(i);
    if (c != u'\r' && c != u'\n') {
      out += c;
      continue;
    }
    out += u'\n';
    // A CR LF or LF CR pair is one break; two of the same kind are two.
    if (i + 1 < prompt.size()) {
      const QChar next = prompt.at(i + 1);
      // Example: "a\r\nb" gives "a\nb", "a\n\nb" keeps both breaks, and a lone "\r" becomes "\n".
      if ((next == u'\r' || next == u'\n') && next != c) ++i;
    }
  }
  return out;
}

std::unique_ptr<QMessageBox> makeMessageBox(const QString& prompt, int style, const QString& title,
                                            QList<QPair<int, int>>* answers) {
  auto box = std::make_unique<QMessageBox>();
  box->setWindowTitle(title.isEmpty() ? QApplication::applicationName() : title);
  box->setText(boxText(prompt));
  switch (style & 0xF0) {
    case Msg::Critical: box->setIcon(QMessageBox::Critical); break;
    case Msg::Question: box->setIcon(QMessageBox::Question); break;
    case Msg::Exclamation: box->setIcon(QMessageBox::Warning); break;
    case Msg::Information: box->setIcon(QMessageBox::Information); break;
    default: break;
  }
  QList<QPair<int, int>> buttons;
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
  // The pairs hold Qt's StandardButton flag values, so OR-ing them together builds the button set.
  for (const auto& b : buttons) set |= static_cast<QMessageBox::StandardButton>(b.first);
  box->setStandardButtons(set);
  // DefaultButton3 wins when both bits are set; an index beyond the button set, such as
  // DefaultButton3 with OkCancel, leaves Qt's own default.
  const int defIndex = (style & Msg::DefaultButton3) ? 2 : (style & Msg::DefaultButton2) ? 1 : 0;
  if (defIndex < buttons.size()) box->setDefaultButton(static_cast<QMessageBox::StandardButton>(buttons[defIndex].first));
  if (answers) *answers = buttons;
  return box;
}

bool loadQtTranslations() {
  // Static, so each call first removes and deletes the translators of the previous call, then
  // loads for the current locale.
  static QList<QTranslator*> installedTranslators;
  for (QTranslator* t : installedTranslators) {
    QCoreApplication::removeTranslator(t);
    delete t;
  }
  installedTranslators.clear();
  const QLocale locale = userMessagesLocale();
  // A C or POSIX locale, or no variable set, loads nothing and returns false.
  if (locale.language() == QLocale::C) return false;
  const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  for (const char* catalog : {"qtbase"}) {
    auto* t = new QTranslator;
    // Tries file names built from the catalog, the "_" separator and the locale's languages, in
    // Qt's translation folder.
    if (t->load(locale, QString::fromLatin1(catalog), QStringLiteral("_"), folder)) {
      QCoreApplication::installTranslator(t);
      installedTranslators << t;
    } else {
      delete t;
    }
  }
  return !installedTranslators.isEmpty();
}

Prompter& prompter() {
  // Built on first use and kept for the rest of the program, so the reference returned stays
  // valid.
  static DialogPrompter dialogs;
  return installed ? *installed : dialogs;
}

void setPrompter(Prompter* p) { installed = p; }

}  // namespace platform::sys
