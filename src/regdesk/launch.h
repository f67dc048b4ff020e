#pragma once
// The rules of a test launch that need no window: the registration record (the per-user
// store "Zelto" / section "Tovk" that the test programs read), the reply to the question-set
// request, and the record's time stamp.
#include <QList>
#include <QPair>
#include <QString>

#include <optional>

#include "regdesk/build.h"

namespace regdesk {

inline const QString kLaunchWord = QStringLiteral("xogUnhqa");
inline const QString kRecordApp = QStringLiteral("Zelto");
inline const QString kRecordSection = QStringLiteral("Tovk");
// The port of the exam server and score receiver.
inline constexpr int kReceiverPort = 5566;

// The question files of a question-set reply, or nothing when the reply is not one: it must
// be "QUSSET", one separator and at least one character of file names.
std::optional<QString> questionSet(const QString& reply);

// The values of one registration, in the order they are written.
struct RegistrationRecord {
  QString L[12];  // L[1]..L[11]: name, birthday, ID, seat, school, e-mail, group, grade, class, input method, gender
  QString DriveABSave, ShareSave, IPSave, Subject, URLSave, SysVer;

  QList<QPair<QString, QString>> values() const;
  // Writes every value in one write of the store; false (and why) when it failed, in which
  // case the store keeps the previous registration whole.
  bool save(QString* error = nullptr) const;
};

}  // namespace regdesk
