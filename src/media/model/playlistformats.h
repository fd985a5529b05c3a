#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

// Playlists other players write and read: M3U, M3U8, PLS and XSPF. They are read as lists by this
// parser only and never handed to the engine, which would follow remote addresses and nested lists.
namespace PlaylistFormats {

enum class Format { None, M3u, M3u8, Pls, Xspf };

// By the whole extension, letter case ignored (".m3u8" is not ".m3u").
Format formatOf(QStringView path);
inline bool isListFile(QStringView path) {
    return formatOf(path) != Format::None;
}

// Lists larger than this are refused: 100,000 entries with long paths take a few MB.
inline constexpr qint64 kMaxBytes = 64 * 1024 * 1024;
// Lines (or XSPF tracks) past this are not read.
inline constexpr qsizetype kMaxLines = 2'000'000;
// Entries longer than this are skipped: no path comes near it.
inline constexpr qsizetype kMaxEntryLength = 32 * 1024;

struct Import {
    QStringList paths;        // full local paths, in list order
    qsizetype remote = 0;     // web addresses and other non-file URLs, skipped
    qsizetype unreadable = 0; // too long, past the caps, or not a local file (file://host/...)
    QString error;            // the list could not be read at all; nothing was taken from it
    // "3 remote entries skipped, 1 entry could not be read"; empty when nothing was left out.
    QString skippedText() const;
};

// `listFolder` is the folder relative entries are resolved against: the list's own folder.
// Text without a byte-order mark is UTF-8 when it is valid UTF-8, else Latin-1 (what an M3U from an
// 8-bit system holds); XSPF follows its XML declaration.
Import parse(const QByteArray& bytes, Format format, const QString& listFolder);
Import load(const QString& path);

// M3U8: UTF-8, one full path a line after "#EXTM3U"; a path that a line cannot hold as it stands
// (one that ends in a space, say) is written as its file:// URL.
QByteArray toM3u8(const QStringList& paths);
// XSPF: one track per path, its location the percent-encoded file:// URL.
QByteArray toXspf(const QStringList& paths);
// Writes atomically; `format` is M3u8 or Xspf. On failure the old file stays and *error says why.
bool save(const QString& path, Format format, const QStringList& paths, QString* error);

} // namespace PlaylistFormats
