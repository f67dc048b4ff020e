#pragma once
// The view for HTML pages (news, help, notices): shows a local file or text that our fetcher
// brought in. It runs no scripts and loads nothing remote on its own; pictures come only from
// local files. A clicked link is handed to the owner, which decides what to open.
#include <QTextBrowser>

namespace platform::net {

class PageView : public QTextBrowser {
  Q_OBJECT
 public:
  explicit PageView(QWidget* parent = nullptr);

  // Shows a local HTML file; relative pictures are looked up beside it. Text without a
  // declared character set is read as code page 950. False when the file cannot be read.
  bool showFile(const QString& path);
  // Shows HTML text; relative pictures are looked up in `baseFolder` when given.
  void showHtml(const QString& html, const QString& baseFolder = {});
  // A local path is shown with showFile; an http/https address is fetched first (up to
  // `maxBytes`) and shown as text. False when nothing could be shown.
  bool navigate(const QString& target, qint64 maxBytes = 1000000);

  // The last file or address shown.
  QString current() const { return current_; }

  // Pictures and style sheets: local files only, a remote name gives nothing.
  QVariant loadResource(int type, const QUrl& name) override;

 signals:
  void linkClicked(const QUrl& url);

 private:
  QString current_;
};

}  // namespace platform::net
