#pragma once
// A test drive of the whole scorer, built only into the end-to-end tests' own build of it
// (davuz_testdrive; the shipped davuz has none): when the environment variable
// DAVUZ_TEST_EXIT_AFTER is set, the program's clock runs DAVUZ_TEST_SPEED times fast
// (default 20) and the report card's exit button is pressed once the card is shown and the
// upload it started has been stored, or DAVUZ_TEST_EXIT_AFTER milliseconds of the program's
// clock after the card was shown, whichever comes first. The exit button is pressed once;
// when HK_SCREENSHOT_DIR names a folder, a picture of the card is saved there first. The
// press is noted on the error output with whether the upload had settled. When
// DAVUZ_TEST_QUIT_AFTER_PAINT is set instead, the program ends as soon as its start-up window
// has been painted (for the start-up benchmark).
namespace davuz::testdrive {

// Installs the drive when the variable is set; false (and nothing changed) otherwise.
bool installTestDrive();

}  // namespace davuz::testdrive
