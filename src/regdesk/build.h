#pragma once
// The three builds of the launcher share every window; they differ only in which rows of the
// registration window they show. Each executable says which build it is before any window
// loads.
namespace regdesk {

enum class Build : int {
  Regdesk = 1,   // every row
  Regdesk2 = 2,  // no gender row; the rows below it move up
  Regdesk3 = 3,  // also no input-method row, and the lower part 600 twips higher
};

void setBuild(Build b);
Build build();

}  // namespace regdesk
