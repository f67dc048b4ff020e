#pragma once
// A test drive of the whole launcher, built only into the end-to-end tests' own build of it
// (regdesk_testdrive; the shipped builds have none). When REGDESK_TEST_FIELDS names a file of
// "field=value" lines, the program's clock runs REGDESK_TEST_SPEED times fast (default 10),
// the receiver is reached on port REGDESK_TEST_PORT, every message box is answered OK and
// written to standard error as "BOX:" and its text (line breaks as "|"), the registration
// window is filled from the file once it shows, the start button is pressed once the
// remembered receiver has passed its test (or after thirty seconds of the program's clock),
// and the program ends when the launch returns. When REGDESK_TEST_QUIT_AFTER_PAINT is set
// instead, the program ends as soon as its splash window has been painted, or its
// registration window when the variable says "registration" (for the start-up benchmark).
//
// Fields: name, year (the first year item that starts with it), month, day, id, school,
// group, grade, class, seat, email, gender, ime.
namespace regdesk::testdrive {

bool installTestDrive();

}  // namespace regdesk::testdrive
