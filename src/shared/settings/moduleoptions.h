#pragma once
// Module options: the most used settings (keys 201 to 999) and a few values of the
// running program, each kept in its own variable behind a get-or-set accessor.
//
// Conventions shared by every accessor (each returns the current value, after any store):
// - byte option: a value below 250 is stored, 250 to 255 only read (callers read with 255,
//   which is also the default argument);
// - text option: a non-empty text is stored, an empty text only reads (default argument);
// - Get...: read-only, set only by settings lines.
// Keys, types, start-up defaults and the rules of settings lines and accessors are one
// table in moduleoptions.cpp.
#include <QString>

#include <cstdint>
#include <vector>

#include "shared/settings/systemini.h"

namespace Module3 {

// ---- options bound to a settings key -------------------------------------------------

// Key 201. Takes a byte but holds a 16-bit value: through the accessor the test time can be
// set to 0..249 minutes only, while a settings line can set any 16-bit value.
std::int16_t OptTestMinutes(std::uint8_t v = 255);
// Key 202: score folder that receives the answer reports.
QString OptDavuzFolder(const QString& v = {});
// Key 203: file pattern of question files.
QString GetQuestionPattern();
// Key 208: layout of the test window's typing and question lines (0..7).
std::uint8_t OptLayoutMode(std::uint8_t v = 255);
// Key 209 (sub-folder of the question CD: "1" the drive's root, longer a folder under it,
// else none). It has no accessor of its own in the settings rules; read-only here.
QString GetCdromFolder();
// Key 210: question folder used when no CD question folder is found.
QString GetQuestionFolder();
std::uint8_t OptWarnBeeps(std::uint8_t v = 255);          // key 211
std::uint8_t OptFinalWarnSeconds(std::uint8_t v = 255);   // key 212
std::uint8_t GetMaxLineLength();                          // key 213
std::uint8_t OptSkipImeDetect(std::uint8_t v = 255);      // key 214
// Key 281: 1 the clock counts up, 0 down. Stores 16-bit values below 250, negatives too.
std::int16_t OptClockMode(std::int16_t v = 255);
std::uint8_t OptTestLimit(std::uint8_t v = 255);          // key 306
std::uint8_t GetClockRunsInDialog();                      // key 399
// Keys 401..408 as colours 1..8 (red + 256 * green + 65536 * blue). A value above 0 is
// stored, 0 or less only reads. An index of 9 or more throws std::out_of_range.
float OptColour(std::uint8_t index, float value = 0);
std::uint8_t OptAudioMode(std::uint8_t v = 255);            // key 701
std::uint8_t OptShowParagraphLabels(std::uint8_t v = 255);  // key 702
std::uint8_t OptShowAudioLabels(std::uint8_t v = 255);      // key 703
// Key 704: seconds between audio paragraphs. Stores 16-bit values below 32700, negatives
// too, so it is read with 32700 or more (the default argument) - never with 255.
std::int16_t OptParagraphDelay(std::int16_t v = 32767);
std::uint8_t OptWaitForPlay(std::uint8_t v = 255);        // key 705
std::uint8_t OptShowSpeedChoice(std::uint8_t v = 255);    // key 706
QString OptAudioExtension(const QString& v = {});         // key 707
std::uint8_t OptTotalsMode(std::uint8_t v = 255);         // key 803
std::uint8_t GetMinNameLength();                          // key 901
std::uint8_t GetMinIdLength();                            // key 902
std::uint8_t GetTimeEditable();                           // key 903
std::uint8_t GetDataNameSource();                         // key 905
std::uint8_t OptParagraphHintLength(std::uint8_t v = 255);  // key 906
std::uint8_t OptLineHintLength(std::uint8_t v = 255);       // key 907
std::uint8_t OptShowAdvancedButton(std::uint8_t v = 255);   // key 911
std::uint8_t OptShowVolumeButton(std::uint8_t v = 255);     // key 912
QString OptFieldLayout(const QString& v = {});              // key 915
QString OptSeatCaption(const QString& v = {});              // key 916
std::uint8_t OptCheckIdNumber(std::uint8_t v = 255);        // key 917
QString OptIdCaption(const QString& v = {});                // key 918
std::uint8_t GetBirthdayRule();                             // key 932
std::uint8_t OptConfirmEntry(std::uint8_t v = 255);         // key 933
std::uint8_t OptShowHelpButton(std::uint8_t v = 255);       // key 978
QString OptHelpUrl(const QString& v = {});                  // key 979
std::uint8_t OptAdPageMode(std::uint8_t v = 255);           // key 980
QString OptAdUrl(const QString& v = {});                    // key 981
QString OptAdUrl2(const QString& v = {});                   // key 982
QString OptSettingsUrl(const QString& v = {});              // key 986
QString OptChannelRotation(const QString& v = {});          // key 988
QString OptFlagString(const QString& v = {});               // key 989
// Selector 99: the byte of key 992; 1, 2, 3: the texts of keys 994, 995, 996; any other
// selector: Empty.
SystemIni::Value GetContactInfo(std::uint8_t selector);
QString GetAppTitle();     // key 997
QString GetTitleCredit();  // key 998

// Keys the scorer reads.
QString OptTestTitle(const QString& v = {});            // key 294, field 2 of upload records
QString GetMarkSymbols();                               // key 300, six mark symbols
float GetErrorPenalty();                                // key 301, points per error
float GetEmptyLineErrors();                             // key 303, errors per empty line
std::uint8_t OptOfferRetest(std::uint8_t v = 255);      // key 307
std::uint8_t OptErrorRateCap(std::uint8_t v = 255);     // key 801
std::uint8_t OptErrorRateLimit(std::uint8_t v = 255);   // key 881
std::uint8_t OptPracticeButton(std::uint8_t v = 255);   // key 913

// ---- values of the running program (no settings key) ---------------------------------

std::uint8_t OptTestNumber(std::uint8_t v = 255);
// Question-text display policy (1..6); starts at 1, set by LoadTextDisplayMode.
std::uint8_t OptTextDisplay(std::uint8_t v = 255);
std::uint8_t OptVoiceSpeed(std::uint8_t v = 255);
// 0 not started, 1 running, 2 resume requested, 3 running after a resume, 8 stopped, 9 saved.
std::uint8_t OptTestState(std::uint8_t v = 255);
std::uint8_t OptPathDialogDone(std::uint8_t v = 255);
QString OptSettingsUrl2(const QString& v = {});
// Program to return to, as a path without extension.
QString OptReturnProgram(const QString& v = {});
QString OptRemoteFolder(const QString& v = {});
QString OptServerHost(const QString& v = {});

// ---- used by the settings loader -----------------------------------------------------

// Gives every option bound to a key its start-up default. Options without a key keep
// their values (the scorer sets OptReturnProgram before start-up).
void SetOptionDefaults();
// Applies one settings line to the option of `key` by that key's settings rule. Returns
// false when no option takes settings lines for `key` (the line then belongs to the store).
bool ApplyOptionSetting(std::int16_t key, const QString& value);
// The keys whose settings lines go to an option, in table order.
std::vector<SystemIni::Key> OptionKeys();
// Every option back to its program-start value (0, empty; OptTextDisplay 1). Tests.
void ResetOptions();

// The default web address offered at start-up and exit, and the support mail address.
QString DefaultWebAddress();
QString SupportMailAddress();

}  // namespace Module3
