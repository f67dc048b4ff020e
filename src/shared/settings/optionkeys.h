#pragma once
// Names of the numbered settings keys below 10000. Program logic names a key by what it
// means; the number is what settings files and hand-off records carry, so it never changes.
// UI texts (10000 and up) keep their numbers: they are only captions and messages.
//
// Keys 201 to 999 with an entry in the option table of moduleoptions.cpp are module
// options (read them through their Module3 accessor); every other key lives in the
// numbered-key store (SystemIni::AutoSetTing), whose key lists give its type. The totals
// program keeps its own module options (tallyboard's Module2::SettingByNumber) under the
// keys of the last block and under some of the Module3 keys.
#include <cstdint>

namespace SystemIni {

enum class Key : std::int16_t {
  // ---- numbered-key store: byte keys -------------------------------------------------
  Unnumbered = 0,               // where a settings line whose key text holds no number lands
  LocaleCode = 105,             // locale found by the locale fonts (9: fixed default charset)
  CleanUpWorkFiles = 149,       // 1: work files are deleted at exit
  FileEncoding = 181,           // 2, 3: encoded hand-off record; 1, 3: encoded downloads
  LockCommandLineData = 197,    // 1: examinee data from the command line cannot be edited
  OfferPageWithoutCommandLine = 199,  // 1: a start without command line offers OfferedPage
  DeleteTypingFilesAtStart = 204,     // 1: a start without command line clears TMP work files
  PlainRecordCopy = 205,        // 1: a plain hand-off record also goes to the score folder
  EndTestButton = 215,          // 0 hides the test window's end-test button
  ImeChooserStaysOpen = 1147,   // 1: the input-method chooser keeps its list open
  SkipQuestionSetRequest = 1998,  // 1: the download client does not ask for the question set
  TypingMonitor = 2281,         // 1: the typing monitor runs
  HotkeyTextLength = 2299,      // most characters of one hot-key text
  EndTestDialogLayout = 2398,   // layout of the end-test dialog
  LauncherMode = 4494,          // 1: started by the launcher with the launch word
  EncodedSettingsFile = 4498,   // 1: the settings file being read is line-encoded
  CipherDownloadRequests = 5951,  // 1: download requests pass through the table cipher
  AutoDelivery = 5999,          // 0: the scorer delivers at its first showing; 10: it does not
  MonitorSecondWarning = 7494,  // switch of the typing monitor's second warning
  MonitorFirstWarning = 7495,   // switch of the typing monitor's first warning
  MonitorEqualIntervals = 7499,   // equal typing intervals beyond which the monitor warns
  DirectRestart = 7901,         // 1: the scorer restarts the typing program at once
  GradeComment = 7902,          // 1: the totals program shows the grade comment
  ResultFiles = 7999,           // 1: the scorer writes its result files
  DownloadButton = 9151,        // 1 shown and enabled, 9 hidden, else disabled
  OpenExitPage = 9901,          // 1: an exit without saved score opens ExitPage

  // ---- numbered-key store: 16-bit keys -----------------------------------------------
  PagingStep = 7402,            // lines moved by one paging step
  ServerErrorPage = 9997,       // 1: an "Error-2" reply of the exam server opens a page
  ServerErrorPageAddress = 9998,  // that page's address, without "http:"

  // ---- numbered-key store: texts -----------------------------------------------------
  LocaleFace = 106,             // face that replaces the locale font's face
  TypingFace = 107,             // face that replaces the typing lines' face
  OfferedPage = 198,            // page offered at a start without command line
  SystemAttributes = 291,       // SYST_ATT: removable-disk mode, ...
  PathValues = 292,             // PATHFILE: delivery mode "," shared score folder
  NetworkValues = 293,          // NET_WORK: upload mode "," score-receiver host
  TextDisplayPolicy = 305,      // question-text display: "a" or "a,b" (b in launcher mode)
  BackdropPicture1 = 772,       // pictures of the full-screen backdrop
  BackdropPicture2 = 773,
  BackdropPicture3 = 774,
  PreferredInputMethod = 4445,
  AudioFileNaming = 4447,       // naming template of the paragraph audio files
  ServerPort = 5902,            // TCP port of the exam server and the score receiver
  ReportButtons = 7910,         // six-digit button choice of the scorer's report
  ExitPage = 9902,              // page opened at exit

  // ---- module options (Module3 accessors) --------------------------------------------
  TestMinutes = 201,
  DavuzFolder = 202,
  QuestionPattern = 203,
  LayoutMode = 208,
  CdromFolder = 209,
  QuestionFolder = 210,
  WarnBeeps = 211,
  FinalWarnSeconds = 212,
  MaxLineLength = 213,
  SkipImeDetect = 214,
  ClockMode = 281,
  TestTitle = 294,
  MarkSymbols = 300,
  ErrorPenalty = 301,
  EmptyLineErrors = 303,
  TestLimit = 306,
  OfferRetest = 307,
  ClockRunsInDialog = 399,
  Colour1 = 401,                // Colour1 + i - 1 is colour i, 1 to 8
  Colour2 = 402,
  Colour3 = 403,
  Colour4 = 404,
  Colour5 = 405,
  Colour6 = 406,
  Colour7 = 407,
  Colour8 = 408,
  AudioMode = 701,
  ShowParagraphLabels = 702,
  ShowAudioLabels = 703,
  ParagraphDelay = 704,
  WaitForPlay = 705,
  ShowSpeedChoice = 706,
  AudioExtension = 707,
  ErrorRateCap = 801,
  TotalsMode = 803,
  ErrorRateLimit = 881,
  MinNameLength = 901,
  MinIdLength = 902,
  TimeEditable = 903,
  DataNameSource = 905,
  ParagraphHintLength = 906,
  LineHintLength = 907,
  ShowAdvancedButton = 911,
  ShowVolumeButton = 912,
  PracticeButton = 913,
  FieldLayout = 915,
  SeatCaption = 916,
  CheckIdNumber = 917,
  IdCaption = 918,
  BirthdayRule = 932,
  ConfirmEntry = 933,
  ShowHelpButton = 978,
  HelpUrl = 979,
  AdPageMode = 980,
  AdUrl = 981,
  AdUrl2 = 982,
  SettingsUrl = 986,
  ChannelRotation = 988,
  FlagString = 989,
  ContactButton = 992,
  ContactMail = 994,
  ContactWeb = 995,
  ContactThird = 996,
  AppTitle = 997,
  TitleCredit = 998,

  // ---- the totals program's own module options ---------------------------------------
  CorrectUnit = 302,            // correct-count unit of the sum mode
  TotalsMethod = 800,           // the tests are combined: 1 by selection, 2 average, else sum
  QueryButton = 802,            // 0 hides the totals screen's query button
  DeliveryMoment = 804,         // totals saved and delivered: 1 at the first showing, 2 at exit
  SelectionOrder = 880,         // sort key of the selection
  MinimumSpeed = 882,           // speeds below it are shown in red
};

// The number a settings file or record uses for `key`.
constexpr std::int16_t keyNumber(Key key) { return static_cast<std::int16_t>(key); }

}  // namespace SystemIni
