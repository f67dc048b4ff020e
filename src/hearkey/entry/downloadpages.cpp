#include "hearkey/entry/downloadpages.h"

#include "platform/net/pagefetch.h"
#include "platform/text/codepage.h"
#include "shared/settings/errorlog.h"
#include "shared/settings/settingsfile.h"
#include "shared/settings/systemini.h"

namespace hearkey::pages {
namespace {

bool writePage(const QString& file, const QString& page) {
  auto r = platform::fs::writeFileAtomic(platform::fs::localPath(file),
                                         platform::text::toCp950(page + QStringLiteral("\r\n")));
  if (!r.ok) Module3::WriteErrorLog(file + QStringLiteral(" ") + r.message);
  return r.ok;
}

}  // namespace

QString GetUrl(const QString& surl) {
  if (surl.trimmed().isEmpty()) return {};
  return platform::net::fetchPage(surl, kPageBytes).trimmed();
}

bool WriteFile(const QString& pathWww, const QString& file) {
  QString page = GetUrl(pathWww).trimmed();
  if (page.contains(SystemIni::text(10601))) page.clear();
  if (page.isEmpty()) return false;
  return writePage(file, page);
}

bool holdsMarker(const QString& markers, const QString& page) {
  if (markers.isEmpty()) return false;
  for (const QString& piece : markers.split(QLatin1Char(','))) {
    if (page.contains(piece.trimmed())) return true;
  }
  return false;
}

bool DownloadWriteFile(const QString& markers, const QString& pathWww, const QString& fileWww) {
  QString page = GetUrl(pathWww).trimmed();
  if (holdsMarker(markers, page)) page.clear();
  if (page.isEmpty()) return false;
  return writePage(fileWww, page);
}

QString DownloadWriteFile2(const QString& markers, const QString& pathWww, const QString& fileWww,
                           const QString& tempWww) {
  // Only a page this call fetched is moved in: the work file is new for every call, so a
  // page left over from an earlier run can never pass for a fresh one.
  const QString work = platform::fs::claimPrivateTempFile(QStringLiteral("Temp"));
  if (work.isEmpty()) return fileWww;
  if (!DownloadWriteFile(markers, pathWww, work)) {
    platform::fs::removeFile(work);
    return fileWww;
  }
  const QString target = tempWww.isEmpty() ? fileWww : tempWww;
  // The move replaces the target in one step, so the page view never sees half a page.
  if (!platform::fs::moveIntoPlace(work, platform::fs::localPath(target))) {
    Module3::WriteErrorLog(target + QStringLiteral(" cannot be replaced"));
    return fileWww;
  }
  return target;
}

}  // namespace hearkey::pages
