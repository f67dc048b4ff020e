#pragma once
// Web pages kept as local copies: the news page, the help page and their version files, and
// the update check that compares a page's version with the local copy's. A fetch is one
// request that the window waits for. Every file is replaced whole in one step, so a reader
// never sees half a page and a page left over from an earlier run is never taken for a new
// one.
#include <QString>
#include <QStringList>

namespace NetInternet {

inline constexpr qint64 kMaxPage = 25000;

// The first 25000 bytes of a page (2xx answers only), from code page 950, white space at
// both ends removed; empty when nothing could be read.
QString GetUrl(const QString& url);
// Writes the page and a line break to `path` unless the page is empty or holds the
// not-found text; true when written.
bool FetchUrlToFile(const QString& url, const QString& path);
// The same with a list of markers cut at ","; each piece, blanks trimmed, is looked for in
// the page (an empty piece matches every page; an empty list holds no marker).
bool DownloadWriteFile(const QString& markers, const QString& url, const QString& path);
// The page to show: the freshly fetched page moved to `target` (or to `fallback` when the
// target is empty), or `fallback` when the fetch failed or the page held a marker.
QString DownloadWriteFile2(const QString& markers, const QString& url, const QString& fallback,
                           const QString& target);

// The registration window's news pane: the page fetched from the address of key 974 into
// NOTE/TEMP.HTM, or NOTE/AD.HTM when there is no address, the fetch failed or the page holds
// a marker of text 14053.
QString NewsPage();

// A page's version file: the path or address with its last character replaced.
QString versionFileOf(const QString& page, QChar last = u'x');

// The yes/no dialog the update check asks through (the update window; a script in tests).
class UpdateDialog {
 public:
  virtual ~UpdateDialog() = default;
  virtual void setCaption(const QString& caption) = 0;
  virtual void appendNote(const QString& line) = 0;
  // Shows `question` modally at `height` twips; non-empty captions replace the buttons'.
  // The answer: true for the first button.
  virtual bool ask(const QString& question, int height, const QString& yes = {}, const QString& no = {}) = 0;
};

// Modes 0 to 8 as the help viewer and the updater use them; returns "Yes" after a yes in
// modes 4, 5 and 8, else empty.
QString CheckUpdate(int mode, const QString& url, const QString& localPage, const QString& caption,
                    UpdateDialog& dialog);

// Starts <program folder>/UpDate with the one argument "S" and ends the program. Without an
// updater it returns false at once; one that cannot be started is said so. The program goes
// on in both cases.
bool StartUpdater();

}  // namespace NetInternet
