#pragma once
// WAV files of the library: 16-bit little-endian PCM, one channel.
#include <QString>
#include <vector>

namespace voicekit {

// Writes samples at rate into path through a temporary file in the same
// folder, renamed over path only when complete. False (and why) otherwise.
bool WriteWavFile(const QString& path, int rate, const std::vector<qint16>& samples,
                  QString* error);

} // namespace voicekit
