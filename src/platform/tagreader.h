#pragma once

#include <QImage>
#include <QString>

// Tags of an audio or module file, read without playing it. Missing tags are empty strings.
struct MediaTags {
    QString title;
    QString artist;
    QString album;
    QString genre;
    QString year;
    QString comment;
    int bitrateKbps = 0;      // 0 when unknown
    double lengthSeconds = 0; // 0 when unknown
};

namespace TagReader {
// Never throws and never crashes on junk; a file without tags gives empty fields.
MediaTags read(const QString& path);
// The picture embedded in the file (front cover first), or a null image.
QImage embeddedCover(const QString& path);
} // namespace TagReader
