#pragma once
// A drive of the whole totals program, built only into the end-to-end tests' own build of it
// (tallyboard_testdrive; the shipped tallyboard has none): when TALLYBOARD_TEST_EXIT_AFTER
// gives a number of milliseconds, the program leaves by the totals screen's exit button and
// the closing window's button as soon as its deliveries are done and the upload window is
// gone, or ends the program once that many milliseconds have passed without it. An upload
// window left with its send button free (the receiver refused) is sent once more. Every
// message box is shown as the program's own dialog and its first button pressed; its text
// goes to the error output as "BOX: ...". Each step is noted in the error report file, so a
// test that did not start the program can follow it.
// When TALLYBOARD_TEST_QUIT_AFTER_PAINT is set instead, the program ends as soon as its totals
// screen has been painted (for the start-up benchmark).
namespace tallyboard::testdrive {

// Installs the drive when the variable is set; false (and nothing changed) otherwise.
bool installTestDrive();

}  // namespace tallyboard::testdrive
