// One station of the shared score-file test: appends `count` records numbered
// station * 1000 + i to one score file, as the scorer does after each test.
#include <QString>

#include <cstdlib>

#include "shared/scorefile/scorefile.h"

int main(int argc, char** argv) {
  if (argc != 4) return 2;
  const QString file = QString::fromLocal8Bit(argv[1]);
  const int station = std::atoi(argv[2]);
  const int count = std::atoi(argv[3]);
  for (int i = 0; i < count; ++i) {
    Module7::DavuzRecord record;
    record.sequence = static_cast<std::int16_t>(station * 1000 + i);
    if (!Module7::AppendDavuzRecord(file, record).ok) return 1;
  }
  return 0;
}
