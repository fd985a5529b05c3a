#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The favorites file `fav.txt`: one entry a line, headers ("=NAME=") each followed by its links
// ("address - comment"). Written like every text file of the program (UTF-16LE, BOM, CR LF).
namespace FavoritesFile {

// Caps for a file that anybody may have edited: larger files are refused, longer lines cut and more
// lines left out, each with a message.
inline constexpr qint64 kMaxFileBytes = 8 * 1024 * 1024;
inline constexpr int kMaxLineLength = 8192;
inline constexpr int kMaxLines = 100'000;

struct Group {
    QString header; // the whole line, "=" signs included
    QStringList links;
    bool operator==(const Group&) const = default;
};

struct Lines {
    QStringList lines;
    QStringList problems; // what was cut or left out; empty when the file was read whole
};
// The file's lines within the caps.
Lines splitCapped(const QString& text);

struct ReadResult {
    QStringList lines;
    QString error;        // nothing was read
    QStringList problems; // read, but not whole
    bool missing = false;
};
ReadResult read(const QString& path);

// A header line begins with "=" and has at least 3 characters; a link line has at least 3 characters.
bool isHeader(const QString& line);
// Headers with their links; links before the first header and lines shorter than 3 characters are
// dropped.
QList<Group> groups(const QStringList& lines);
QStringList lines(const QList<Group>& groups);

// The openable address at the start of a line (up to the first space), or empty: only web and
// file-transfer addresses (http:, https:, ftp:) qualify, so nothing else in the file becomes a link.
QString address(const QString& line);

// The whole file as a web page: a table of contents of the headers, then each header between two rules
// and each link as an anchor. Every text from the file is escaped.
QString page(const QStringList& lines);

} // namespace FavoritesFile
