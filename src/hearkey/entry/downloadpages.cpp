/*
 * Thin routines that fetch a page through platform::net and hand it to keepPage or refreshPage
 * together with the error markers. Each routine writes any file failure to the error log under the
 * file's name and returns what the platform call returned.
 */
#include "hearkey/entry/downloadpages.h"

#include "platform/net/pagefetch.h"
#include "shared/settings/errorlog.h"
#include "shared/settings/systemini.h"

namespace hearkey::pages {
namespace {

namespace net = platform::net;

// A page that cannot be written is logged; the file keeps what it held.
void logFailure(const platform::fs::FileResult& r, const QString& file) {
  if (!r.ok) Module3::WriteErrorLog(file + QStringLiteral(" ") + r.message);
}

}  // namespace

QString GetUrl(const QString& surl) { return net::fetchPageText(surl, kPageBytes); }

bool WriteFile(const QString& pathWww, const QString& file) {
  // Text 10601 is one marker, commas and all.
  platform::fs::FileResult r;
  // The marker is passed whole instead of through errorMarkers, so any commas in it do not split
  // it.
  const bool written = net::keepPage(GetUrl(pathWww), {SystemIni::text(10601)}, file, &r);
  logFailure(r, file);
  return written;
}

bool DownloadWriteFile(const QString& markers, const QString& pathWww, const QString& fileWww) {
  platform::fs::FileResult r;
  const bool written = net::keepPage(GetUrl(pathWww), net::errorMarkers(markers), fileWww, &r);
  logFailure(r, fileWww);
  return written;
}

QString DownloadWriteFile2(const QString& markers, const QString& pathWww, const QString& fileWww,
                           const QString& tempWww) {
  platform::fs::FileResult r;
  const QString shown = net::refreshPage(GetUrl(pathWww), net::errorMarkers(markers), fileWww, tempWww, &r);
  // The failure is logged under the file that was actually written: tempWww when one is given,
  // otherwise fileWww.
  logFailure(r, tempWww.isEmpty() ? fileWww : tempWww);
  return shown;
}

}  // namespace hearkey::pages
