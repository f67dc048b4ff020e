#pragma once
// The disk-fault tests mount a small tmpfs of their own. Mounting needs root, and a test
// that crashed would leave its mount behind; so each such test runs again in a child of the
// test program inside a private mount namespace (and, for a user without root, a private
// user namespace in which it acts as root over its own files). The mount dies with the
// child, and every user runs the test.
//
//   TEST_F(Saving, FullDiskIsReported) {
//     RUN_IN_MOUNT_NAMESPACE();
//     testsupport::SmallDisk disk(...);
//     REQUIRE_SMALL_DISK(disk);
//     ...
//   }
//
// Only these tests go there: one that counts on a folder the process may not write stays
// where it is, since root in the namespace may write anything of its own.
#include <QString>

namespace testsupport {

// True when this test was run in the child, whose verdict it now carries: the caller
// returns. False inside the child, and where no namespace can be made (the test then runs
// here as it would without one, and says why).
bool ranInMountNamespace();

// Called first in main(): in the child the program was started as, enters the namespace
// while it is still one thread, or ends at once with the reason.
void enterMountNamespaceIfAsked();

}  // namespace testsupport

#define RUN_IN_MOUNT_NAMESPACE()                                         \
  do {                                                                   \
    if (::testsupport::ranInMountNamespace()) return;                    \
  } while (0)
