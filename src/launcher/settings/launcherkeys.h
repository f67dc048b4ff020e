#pragma once
// Names of the launcher store's option keys (below 10000), for regdesk and for keytest.
// Program logic names a key by what it means; the number is what the program settings
// file carries, so it never changes. The two builds list different keys, and a few numbers
// mean one thing to regdesk and another to keytest: each meaning has its own name. UI texts
// (10000 to 14999) keep their numbers: they are only captions and messages.
#include <cstdint>

namespace PowerIni {

enum class Key : std::int16_t {
  // ---- both builds -----------------------------------------------------------------------
  Unnumbered = 0,         // where a settings line without a key number lands
  Language = 105,         // language number of the UI texts; 9: taken from the user locale
  LocaleFace = 106,       // face that replaces the locale font's face (two characters or more)
  BackdropPicture1 = 772,  // pictures of the background window
  BackdropPicture2 = 773,
  BackdropPicture3 = 774,
  IdNumberCheck = 922,    // 1: the identity number is verified before a start
  NewsPage = 974,         // address of the news page
  HelpPage = 976,         // address of the help page (keytest: of its version file)
  UnreadText975 = 975,

  // ---- regdesk -----------------------------------------------------------------------------
  TestChoice = 129,       // the test entry the window launches, and whether its list shows
  TestEntry0 = 130,       // TestEntry0 + n (n 0 to 9): caption, code and executable name
  EventLog = 499,         // 1: the error log also takes event lines (no list holds it)
  SettingsFilePath = 442,  // the program settings file that was read
  SettingsFileKind = 444,  // 1 encoded, 0 plain, 99 missing
  DestinationDrive = 591,  // destination values (DestinationDrive + n): floppy drive, shared
  DestinationFolder = 592,  // folder, score-receiver host, web address
  DestinationHost = 593,
  DestinationWeb = 594,
  SplashLogo = 771,       // logo picture of the splash window
  EndAfterLaunch = 899,   // 1: regdesk ends after a launch
  RowOrder = 900,         // row order of the alternative layout
  NameLength = 901,       // field rules of the registration window: shortest name, ID,
  BirthdayRequired = 902,  // seat, school name and input method; above 0: birthday, class
  IdLength = 903,          // and gender required
  ClassRequired = 904,
  SeatLength = 905,
  SchoolLength = 906,
  GenderRequired = 907,
  UnreadByte908 = 908,    // 908, 909, 975 and 998 stand on the lists, so a settings line
  UnreadByte909 = 909,    // lands there, but nothing reads them
  ImeLength = 910,
  BirthYearForm = 921,    // 1: the birth years are listed with their Republic year
  EmailCheck = 923,       // 1: the e-mail address is checked
  GroupRowLayout = 924,   // the group row of the alternative layout
  ShownButtons = 929,     // which of the window's buttons show, one digit each
  MailHost = 981,         // registration mail: "host" or "host:port", addressee, address
  MailToName = 982,
  MailToAddress = 983,
  StationOn = 984,        // 1 lets the control station listen
  StationHeadquarters = 985,  // the one host the control station takes commands from
  DestinationFrames = 990,  // 1: the destination frames show
  DestinationPreset0 = 991,  // DestinationPreset0 + n: a flag, a comma and a destination value
  AppTitle = 997,         // the program title
  UnreadText998 = 998,

  // ---- keytest -----------------------------------------------------------------------------
  AnswerMinutes = 201,    // answer minutes the entry window offers first
  ScoreButton = 215,      // 1 shows the typing window's compute-score button
  DestinationBox = 290,   // destination box of the entry window: "a" or "a,b" (b in launcher mode)
  TestTypeBox = 304,      // test-type box of the entry window, the same way
  HintsTicked = 305,      // 1 ticks the hints box when the entry window loads
  RunLimit = 306,         // most test runs; 0 no limit
  ErrorRateRule = 801,    // 1: a run's score is 0 when its error rate reaches ErrorRateLimit
  ErrorRateLimit = 881,   // error rate in percent
  IdRequired = 918,       // 1: the ID number is compulsory in a stand-alone start
  AnswerTimeRow = 921,    // answer-time row of the entry window: 0 hidden, 9 disabled
  IdFromL4 = 959,         // 1: launcher mode takes the ID from registration value L4, not L3
  RefuseImeAtStart = 1999,  // 1: no start while an input method is switched on
};

// The number a settings file uses for `key`.
constexpr std::int16_t keyNumber(Key key) { return static_cast<std::int16_t>(key); }
// The n-th key of a numbered row: `first` + n.
constexpr Key keyAfter(Key first, int n) { return static_cast<Key>(keyNumber(first) + n); }

}  // namespace PowerIni
