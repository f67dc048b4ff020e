#pragma once
// The playing time of an audio file read from its own headers, so OPEN knows the length at
// once (the sound back end only learns it later, and not at all without a device).
// Knows WAV (RIFF), MP3 (MPEG audio frames, with or without an ID3 tag or a VBR header)
// and WMA (ASF file properties).
#include <QByteArray>
#include <QString>

#include <optional>

namespace platform::media {

// Milliseconds, or nullopt when the bytes are none of the known kinds or are damaged.
std::optional<qint64> audioLengthMs(const QByteArray& bytes);
std::optional<qint64> audioFileLengthMs(const QString& path);

}  // namespace platform::media
