#pragma once
// A test drive of the whole program, for end-to-end tests only and off by default: when the
// environment variable HEARKEY_TEST_SCRIPT names a text file, the program's clock runs
// HEARKEY_TEST_SPEED times fast (default 60, so a one-minute test takes a second), Start is
// pressed as soon as the entry window is shown, and the file's text is typed into the test
// window's rows key by key (a line break is the Enter key).
namespace hearkey::entry {

// Installs the drive when the variable is set; false (and nothing changed) otherwise.
bool installTestDrive();

}  // namespace hearkey::entry
