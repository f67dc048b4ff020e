/*
 * Holds the installed entry fields and download link as pointers it does not own. It falls back to
 * a static store and to a NoDownload that reports status 0 and finishes nothing. An installed
 * object must be replaced by nullptr before it is destroyed.
 */
#include "hearkey/testwindow/entrylink.h"

namespace hearkey {
namespace {
EntryFields* installedFields = nullptr;
DownloadLink* installedDownload = nullptr;

class NoDownload : public DownloadLink {
 public:
  int netLinkStatus() const override { return 0; }
  void finishTransfers() override {}
};
}  // namespace

EntryFieldStore& entryFieldStore() {
  static EntryFieldStore store;
  return store;
}

EntryFields& entryFields() { return installedFields ? *installedFields : entryFieldStore(); }
void setEntryFields(EntryFields* f) { installedFields = f; }

DownloadLink& downloadLink() {
  static NoDownload none;
  return installedDownload ? *installedDownload : none;
}
void setDownloadLink(DownloadLink* link) { installedDownload = link; }

}  // namespace hearkey
