#pragma once
// A throw-away folder with helpers to write and read code-page files in it.
#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace testsupport {

class TempFolder {
 public:
  enum class Place {
    SystemTemp,  // under TMPDIR
    // Under /tmp, whatever TMPDIR says: for a path that must fit a fixed-width record field
    // or a socket address, whose room a long TMPDIR would use up.
    Short,
  };
  explicit TempFolder(Place place = Place::SystemTemp);
  // Path with a trailing "/".
  QString path() const { return dir_.path() + QLatin1Char('/'); }
  QString file(const QString& name) const { return path() + name; }
  // Writes raw bytes; returns the full path.
  QString write(const QString& name, const QByteArray& bytes) const;
  // Writes `text` converted to code page 950.
  QString writeCp950(const QString& name, const QString& text) const;
  QByteArray read(const QString& name) const;
  QString readCp950(const QString& name) const;

 private:
  QTemporaryDir dir_;
};

// Copies the folder `from` with everything below it into `to` (made when missing).
void copyTree(const QString& from, const QString& to);

}  // namespace testsupport
