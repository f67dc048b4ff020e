#pragma once
// The scorer's command line, kept for the run: the start-up window reads it, and the
// clean-up of work files spares the record it names.
#include <QString>

namespace Davuz {

// The program's command line as one text (the scorer command line); empty when started
// by hand.
void setCommandLine(const QString& line);
QString commandLine();

}  // namespace Davuz
