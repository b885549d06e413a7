/*
 * Builds a complete WAV file in memory, a 44-byte header followed by the samples as little-endian
 * 16-bit values, and hands it to the atomic writer in one piece.
 */
#include "outside/voicekit/wav_file.h"
#include "platform/atomic_write.h"

#include <QtEndian>

namespace voicekit {

namespace {

void Put32(QByteArray& out, quint32 value) {
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}
void Put16(QByteArray& out, quint16 value) {
    char bytes[2];
    qToLittleEndian(value, bytes);
    out.append(bytes, 2);
}

} // namespace

bool WriteWavFile(const QString& path, int rate, const std::vector<qint16>& samples,
                  QString* error) {
    // The 36 counts the header bytes after the RIFF size field: 4 for WAVE, 24 for the format
    // block, 8 for the data block's head. Three samples give 6 data bytes and a RIFF size of 42.
    // The limit keeps that sum within 32 bits.
    const quint64 dataBytes = quint64(samples.size()) * 2;
    if (rate <= 0 || dataBytes > 0xFFFFFFFFull - 36) {
        *error = QStringLiteral("no sample rate, or too many samples for one file");
        return false;
    }
    QByteArray header;
    header.append("RIFF", 4);
    Put32(header, quint32(36 + dataBytes));
    header.append("WAVEfmt ", 8);
    Put32(header, 16);                // size of the format block
    Put16(header, 1);                 // PCM
    Put16(header, 1);                 // one channel
    Put32(header, quint32(rate));     // samples per second
    Put32(header, quint32(rate) * 2); // bytes per second
    Put16(header, 2);                 // bytes per sample frame
    Put16(header, 16);                // bits per sample
    header.append("data", 4);
    Put32(header, quint32(dataBytes));

    QByteArray data(qsizetype(dataBytes), Qt::Uninitialized);
    for (size_t i = 0; i < samples.size(); ++i)
        qToLittleEndian(quint16(samples[i]), data.data() + 2 * i);
    return lark::WriteFileAtomically(path, header + data, error);
}

} // namespace voicekit
