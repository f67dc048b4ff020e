#pragma once
// TMPDIR pointed, for as long as the object lives, at something of the test's own that is
// no usable folder or must stay untouched: a regular file, a missing folder or an empty
// folder. `untouched()` tells whether anything was made, changed or removed there (or made
// at the top of the file system) since, even a folder made and removed again in between.
#include <QString>

#include "testsupport/tempfolder.h"

namespace testsupport {

class SystemTempFolder {
 public:
  enum class Kind { RegularFile, Missing, EmptyFolder };
  static constexpr Kind kAllKinds[] = {Kind::RegularFile, Kind::Missing, Kind::EmptyFolder};
  static const char* name(Kind kind);

  explicit SystemTempFolder(Kind kind);
  ~SystemTempFolder();
  SystemTempFolder(const SystemTempFolder&) = delete;
  SystemTempFolder& operator=(const SystemTempFolder&) = delete;

  QString path() const { return path_; }
  bool untouched() const;

 private:
  TempFolder root_;
  Kind kind_;
  QString path_;
  QByteArray oldValue_;
  bool hadValue_;
  int watch_ = -1;  // inotify descriptor over the root, the folder and "/"
};

}  // namespace testsupport
