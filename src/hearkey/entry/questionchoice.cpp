#include "hearkey/entry/questionchoice.h"

#include <QDir>
#include <QRandomGenerator>

#include <random>

#include "platform/fs/paths.h"
#include "shared/settings/moduleoptions.h"
#include "shared/settings/savetargets.h"
#include "shared/settings/settingsfile.h"
#include "shared/settings/textroutines.h"

namespace {

std::mt19937& generator() {
  // Seeded once from the system's entropy, so two stations do not pick the same sequence.
  static std::mt19937 g(QRandomGenerator::system()->generate());
  return g;
}

QString stripSeparators(QString folder, int atMost) {
  for (int i = 0; i < atMost && (folder.endsWith(u'\\') || folder.endsWith(u'/')); ++i) folder.chop(1);
  return folder;
}

bool oneOf(int v, std::initializer_list<int> set) {
  for (int s : set)
    if (v == s) return true;
  return false;
}

}  // namespace

namespace Module2 {

void SeedQuestionChoice(std::uint32_t seed) { generator().seed(seed); }

QString PickRandomFile(const QString& pattern) {
  const QString local = platform::fs::localPath(pattern);
  // A pattern without folder lists the current one.
  QString folder = platform::fs::folderOf(local);
  if (folder.isEmpty()) folder = QStringLiteral(".");
  const QString mask = platform::fs::fileName(local);
  if (!platform::fs::isFolder(folder)) return {};
  QStringList names = platform::fs::listFiles(folder, mask);
  if (names.isEmpty()) return {};
  if (names.size() > 201) names = names.mid(0, 201);
  std::uniform_int_distribution<int> pick(0, static_cast<int>(names.size()) - 1);
  return names.at(pick(generator())).trimmed();
}

QString PickRandomQuestion() {
  const QString pattern = Module3::GetQuestionPattern();
  const QString cd = Module3::FindCdromPath();
  if (!cd.isEmpty()) {
    const QString name = PickRandomFile(cd + pattern);
    if (!name.isEmpty()) return cd + name;
  }
  const QString questionFolder = Module3::GetQuestionFolder();
  QString folder = stripSeparators(questionFolder.size() > 1 ? questionFolder : Module3::AppPath(), 2);
  // A relative question folder names a folder under the current one; the path handed on is
  // made whole so that a later change of the current folder cannot lose the file.
  if (!folder.isEmpty() && QDir::isRelativePath(platform::fs::localPath(folder))) {
    folder = platform::fs::absolutePath(platform::fs::localPath(folder));
  }
  if (!folder.isEmpty()) {
    const QString name = PickRandomFile(folder + u'/' + pattern);
    if (!name.isEmpty()) return folder + u'/' + name;
  }
  return Module3::AppPath() + PickRandomFile(Module3::AppPath() + pattern);
}

QString FindQuestionFile(const QString& name) {
  const QString path = Module3::FindCdromPath() + name;
  return platform::fs::exists(platform::fs::localPath(path)) ? path : QString();
}

}  // namespace Module2

namespace hearkey::entry {

SubjectChoice subjectQuestion(const QString& subjectList, int testNumber) {
  SubjectChoice c;
  if (testNumber < 1 || testNumber > 255) return c;
  c.name = Module3::GetField(static_cast<std::uint8_t>(testNumber - 1), subjectList.toUpper(), QStringLiteral(","));
  if (c.name.isEmpty()) return c;
  // The list comes from the exam server through the registration record: only a plain name
  // of a file in our own folders may come out of it.
  if (!platform::fs::isPlainName(c.name)) {
    c.refused = true;
    return c;
  }
  const QString app = Module3::AppPath();
  const QString found = platform::fs::findName(app, c.name);
  if (!found.isEmpty() && !platform::fs::isFolder(app + found)) {
    c.path = app + found;
    return c;
  }
  c.path = Module2::FindQuestionFile(c.name);
  return c;
}

SaveTargetDisplay saveTargetDisplay(const QString& key291, const QString& key292, const QString& key293) {
  SaveTargetDisplay d;
  const int disk = Module3::SaveTargetMode(key291);
  if (disk == 2 || disk == 3) {
    d.diskOptions.enabled = d.diskFrame.enabled = false;
  } else if (disk != 0 && disk != 1) {
    d.diskOptions.visible = d.diskFrame.visible = false;
  }
  d.diskChosen = Module3::SaveTargetChosen(disk);

  const int folder = Module3::SaveTargetMode(key292);
  if (oneOf(folder, {4, 5})) d.folder.visible = false;
  else if (!oneOf(folder, {0, 1})) d.folder.enabled = false;
  d.folderChosen = Module3::SaveTargetChosen(folder);
  d.folderPath = Module3::GetField(1, key292, QStringLiteral(","));

  const int host = Module3::SaveTargetMode(key293);
  if (oneOf(host, {4, 5, 14, 15})) d.host.visible = false;
  else if (!oneOf(host, {0, 1, 10, 11})) d.host.enabled = false;
  d.hostChosen = Module3::UploadChosen(host);
  if (oneOf(host, {2, 3, 12, 13})) d.hostFrame.enabled = false;
  if (oneOf(host, {4, 5, 14, 15})) d.hostFrame.visible = false;
  d.launcherMode = host >= 10 && host <= 15;
  d.hostName = Module3::GetField(1, key293, QStringLiteral(","));
  return d;
}

}  // namespace hearkey::entry
