#pragma once

// Media files made at test time: short tones with tags (and a cover), a short AVI, a tiny MOD, junk.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <cstring>

namespace fixtures {

inline bool runFfmpeg(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral("ffmpeg"), QStringList{"-hide_banner", "-loglevel", "error", "-y"} + args);
    return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

inline QStringList tagArgs() {
    return {"-metadata", "title=Test Tone", "-metadata", "artist=Trevalon Band",
            "-metadata", "album=Fixtures",  "-metadata", "genre=Ambient",
            "-metadata", "date=2021",       "-metadata", "comment=made by ffmpeg"};
}

// A tracker module with one 16-row pattern (about 1.9 s): two channels of a looped square wave.
inline QByteArray tinyMod() {
    QByteArray mod(1084, '\0');
    mod.replace(0, 4, "tiny");
    // Sample 1 header at offset 20: name (22), length in words, finetune, volume, loop start, loop length.
    char* s = mod.data() + 20;
    std::memcpy(s, "square", 6);
    s[22] = 0;
    s[23] = 16; // 16 words = 32 bytes
    s[25] = 64; // full volume
    s[29] = 16; // loop over the whole sample
    for (int i = 1; i < 31; ++i)
        mod[20 + i * 30 + 29] = 1; // unused samples: loop length 1 word, as trackers write them
    mod[950] = 1;                  // song length: one order
    mod[951] = 127;
    mod[952] = 0; // order 0 plays pattern 0
    mod.replace(1080, 4, "M.K.");
    QByteArray pattern(1024, '\0');
    const auto cell = [&](int row, int channel, int sample, int period, int effect, int param) {
        char* c = pattern.data() + (row * 4 + channel) * 4;
        c[0] = static_cast<char>((sample & 0xF0) | (period >> 8));
        c[1] = static_cast<char>(period & 0xFF);
        c[2] = static_cast<char>(((sample & 0x0F) << 4) | effect);
        c[3] = static_cast<char>(param);
    };
    cell(0, 0, 1, 428, 0, 0);
    cell(0, 1, 1, 214, 0, 0);
    cell(15, 0, 0, 0, 0xD, 0); // pattern break: the song ends after 16 rows
    QByteArray sample;
    sample.append(QByteArray(16, char(100)));
    sample.append(QByteArray(16, char(-100)));
    return mod + pattern + sample;
}

// Fills `dir` with the fixtures; returns false when ffmpeg failed.
inline bool make(const QDir& dir) {
    const QString tone = QStringLiteral("sine=frequency=440:duration=2");
    QImage cover(64, 64, QImage::Format_RGB32);
    cover.fill(Qt::red);
    if (!cover.save(dir.filePath("cover.png")))
        return false;
    const QStringList in{"-f", "lavfi", "-i", tone};
    const QStringList stereo{"-ac", "2"};
    bool ok = runFfmpeg(in +
                        QStringList{"-i", dir.filePath("cover.png"), "-map", "0:a", "-map", "1:v", "-c:v",
                                    "png", "-disposition:v", "attached_pic"} +
                        stereo + tagArgs() + QStringList{dir.filePath("tone.flac")});
    ok = ok && runFfmpeg(in +
                         QStringList{"-i", dir.filePath("cover.png"), "-map", "0:a", "-map", "1:v", "-c:v",
                                     "png", "-id3v2_version", "3", "-metadata:s:v", "comment=Cover (front)"} +
                         stereo + tagArgs() + QStringList{"-b:a", "128k", dir.filePath("tone.mp3")});
    ok =
        ok && runFfmpeg(in + stereo + tagArgs() + QStringList{"-c:a", "libvorbis", dir.filePath("tone.ogg")});
    ok = ok && runFfmpeg(in + stereo + tagArgs() + QStringList{dir.filePath("tone.wav")});
    ok = ok && runFfmpeg({"-f", "lavfi", "-i", "sine=frequency=220:duration=8", "-ac", "2",
                          dir.filePath("long.wav")});
    ok = ok && runFfmpeg({"-f", "lavfi", "-i", "testsrc=size=160x120:rate=10:duration=2", "-f", "lavfi", "-i",
                          tone, "-c:v", "mjpeg", "-c:a", "pcm_s16le", "-shortest", dir.filePath("clip.avi")});
    QFile mod(dir.filePath("tiny.mod"));
    ok = ok && mod.open(QIODevice::WriteOnly) && mod.write(tinyMod()) > 0;
    mod.close();
    QFile junk(dir.filePath("junk.mp3"));
    QByteArray bytes;
    for (int i = 0; i < 20000; ++i)
        bytes.append(static_cast<char>((i * 7919 + 13) % 251));
    ok = ok && junk.open(QIODevice::WriteOnly) && junk.write(bytes) > 0;
    junk.close();
    // The MP3 cut to a quarter: tags and the first frames only.
    QFile whole(dir.filePath("tone.mp3"));
    QFile cut(dir.filePath("cut.mp3"));
    ok = ok && whole.open(QIODevice::ReadOnly) && cut.open(QIODevice::WriteOnly) &&
         cut.write(whole.read(whole.size() / 4)) > 0;
    return ok;
}

} // namespace fixtures
