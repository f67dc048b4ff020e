#pragma once
// A test drive of the whole program, built only into the end-to-end tests' own build of it
// (hearkey_testdrive; the shipped hearkey has none): when the environment variable
// HEARKEY_TEST_SCRIPT names a text file, the program's clock runs
// HEARKEY_TEST_SPEED times fast (default 60, so a one-minute test takes a second), Start is
// pressed as soon as the entry window is shown, and the file's text is typed key by key into
// the test window's row that holds the caret (a line break is the Enter key). When
// HEARKEY_TEST_QUIT_AFTER_PAINT is set instead, the program ends as soon as its entry window
// has been painted; when HEARKEY_TEST_EXIT is set, the entry window's exit button is pressed
// as soon as it shows.
namespace hearkey::testdrive {

// Installs the drive when the variable is set; false (and nothing changed) otherwise.
bool installTestDrive();

}  // namespace hearkey::testdrive
