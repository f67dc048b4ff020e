#pragma once
// A test drive of the whole program, built only into the end-to-end tests' own build of it
// (keytest_testdrive; the shipped keytest has none). When KEYTEST_TEST_SCRIPT names a text
// file: the clock runs KEYTEST_TEST_SPEED times fast (default 60, a one-minute run takes a
// second); every message box is answered with its first button and written to standard
// error as "BOX: <text>"; the entry window's fields are typed key by key from
// KEYTEST_TEST_EXAMINEE ("name,ID,year,month,day"; nothing typed when unset), the score
// receiver is unticked when none is set, the extra save folder is ticked and chosen when
// KEYTEST_TEST_SAVEFOLDER names one, and Start is pressed; the input-mode check gets
// an "a" and its start button; the script's text is typed into the run key by key (a line
// break is the Enter key); the result window is continued once its deliveries have ended;
// the entry window's start is pressed again for each further run up to KEYTEST_TEST_RUNS
// (default 1), the same script typed into each; then its exit button is pressed, and the
// total-score screen and the closing dialog are left by their buttons.
// KEYTEST_TEST_RECEIVER ("host:port") ticks the score receiver and delivers every run
// there; printouts go to PDF files only. A first start refused with a message is left by
// the exit button. KEYTEST_TEST_EXIT_NO shows the first question of the exit button as the
// program's own dialog and clicks its No; the exit button is then pressed again. When KEYTEST_TEST_QUIT_AFTER_PAINT
// is set instead, the program ends as soon as its entry window has been painted (for the
// start-up benchmark).
namespace keytest::testdrive {

bool installTestDrive();

}  // namespace keytest::testdrive
