/*
 * Builds a whole PCM WAV file in memory, header and silent data, of a chosen length.
 */
#pragma once

#include <QByteArray>

// A WAV file of silence, 8 kHz mono 8-bit: `samples` long (8000 a second).
inline QByteArray silentWave(quint32 samples) {
    QByteArray wave("RIFF");
    auto le32 = [&wave](quint32 v) {
        for (int i = 0; i < 4; ++i)
            wave.append(char((v >> (8 * i)) & 0xff));
    };
    auto le16 = [&wave](quint16 v) {
        wave.append(char(v & 0xff));
        wave.append(char(v >> 8));
    };
    // The RIFF size counts everything after its own 8 bytes: 36 header bytes plus one per sample,
    // e.g. 8000 samples (one second) give 8036.
    le32(36 + samples);
    wave.append("WAVEfmt ");
    le32(16);
    le16(1);
    le16(1);
    le32(8000);
    le32(8000);
    le16(1);
    le16(8);
    wave.append("data");
    le32(samples);
    // 0x80 is the midpoint of unsigned 8-bit samples, that is silence.
    wave.append(QByteArray(int(samples), char(0x80)));
    return wave;
}
