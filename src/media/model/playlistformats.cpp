/*
 * Imports M3U, M3U8, PLS and XSPF playlists as absolute local paths, and exports paths as M3U8 or
 * XSPF. load() reads at most kMaxBytes, and formatOf() picks the reader by the file's extension.
 * The text formats are decoded by TextFile and split into lines by forEachLine(). Each entry then
 * goes through takeEntry() or takeUrl() into takePath(), which either adds a cleaned path to the
 * Import or counts the entry as remote or unreadable. The Import's error is set when the file as a
 * whole cannot be read as a playlist.
 */
#include "media/model/playlistformats.h"

#include "core/textfile.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <map>

namespace PlaylistFormats {

namespace {

// Length of a URL scheme at the start ("http" of "http://..."), or 0. One letter is a drive ("C:\").
qsizetype schemeLength(QStringView text) {
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text.at(i);
        const bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
        const bool other = (c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'.';
        if (!letter && !(i > 0 && other))
            break;
        ++i;
    }
    return i >= 2 && i < text.size() && text.at(i) == u':' ? i : 0;
}

bool isDrivePath(QStringView text) {
    // A drive-letter path such as "D:/music", or a path starting with two backslashes.
    return (text.size() >= 3 && text.at(1) == u':' && (text.at(2) == u'\\' || text.at(2) == u'/')) ||
           text.startsWith(u"\\\\");
}

void takePath(QString path, const QString& folder, Import& r) {
    // Relative paths are taken from the list's folder.
    if (!path.startsWith(u'/'))
        path = folder + u'/' + path;
    path = QDir::cleanPath(path);
    // Above the root is the root.
    while (path == u"/.." || path.startsWith(u"/../"))
        path.remove(0, 3);
    // "/.." is left empty by the removal above, and it stands for the root.
    if (path.isEmpty())
        path = QStringLiteral("/");
    // A line break would split the path in any line-based list, so such paths are counted rather
    // than kept.
    if (path.contains(u'\n') || path.contains(u'\r') || path.size() > kMaxEntryLength) {
        ++r.unreadable;
        return;
    }
    r.paths.append(path);
}

void takeUrl(const QUrl& url, const QString& folder, Import& r) {
    if (!url.isValid()) {
        ++r.unreadable;
        return;
    }
    // Any scheme but file, such as http, is remote and is only counted.
    if (!url.isLocalFile()) {
        ++r.remote;
        return;
    }
    // file://server/share names a file on another machine.
    QUrl local = url;
    if (local.host().compare(u"localhost", Qt::CaseInsensitive) == 0)
        local.setHost(QString());
    if (!local.host().isEmpty()) {
        ++r.unreadable;
        return;
    }
    const QString path = local.toLocalFile();
    if (path.isEmpty()) {
        ++r.unreadable;
        return;
    }
    takePath(path, folder, r);
}

// One entry of an M3U or PLS list: a path, absolute or relative to the list, or a URL.
void takeEntry(QStringView raw, const QString& folder, Import& r) {
    const QStringView entry = raw.trimmed();
    if (entry.isEmpty())
        return;
    if (entry.size() > kMaxEntryLength) {
        ++r.unreadable;
        return;
    }
    // A scheme of two or more letters marks a URL; a single-letter start like "C:" falls through
    // to the drive test below.
    if (schemeLength(entry) > 0) {
        takeUrl(QUrl(entry.toString()), folder, r);
        return;
    }
    // A path of another system's drive names nothing here.
    if (isDrivePath(entry)) {
        ++r.unreadable;
        return;
    }
    QString path = entry.toString();
    // "Album\01.mp3" from a list written on Windows.
    if (!path.contains(u'/'))
        path.replace(u'\\', u'/');
    takePath(path, folder, r);
}

// Calls `line` for each line (CR LF, LF or CR) up to kMaxLines; the lines past it count as unreadable.
template <typename F> void forEachLine(const QString& text, Import& r, F&& line) {
    const QStringView all(text);
    const qsizetype n = all.size();
    qsizetype start = 0;
    qsizetype lines = 0;
    while (start < n) {
        // Exactly kMaxLines lines are handed to `line`; the rest are counted by their LFs, plus
        // one for an unterminated last line.
        if (lines++ == kMaxLines) {
            const QStringView rest = all.sliced(start);
            r.unreadable += rest.count(u'\n') + (rest.endsWith(u'\n') ? 0 : 1);
            return;
        }
        qsizetype end = start;
        while (end < n && all.at(end) != u'\r' && all.at(end) != u'\n')
            ++end;
        line(all.sliced(start, end - start));
        start = end + 1;
        // CR LF is one break, and a lone CR or a lone LF is one each.
        if (end < n && all.at(end) == u'\r' && start < n && all.at(start) == u'\n')
            ++start;
    }
}

void parseM3u(const QString& text, const QString& folder, Import& r) {
    // Comment lines, checked after leading blanks are trimmed, add nothing and are not counted.
    forEachLine(text, r, [&](QStringView line) {
        // "#EXTM3U", "#EXTINF:..." and other comments.
        if (!line.trimmed().startsWith(u'#'))
            takeEntry(line, folder, r);
    });
}

void parsePls(const QString& text, const QString& folder, Import& r) {
    // "File<n>=<path>": the numbers give the order; the first of a number holds.
    std::map<quint64, QString> files;
    forEachLine(text, r, [&](QStringView line) {
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0)
            return;
        // "File12 = x" gives the key "File12"; case is ignored, so "file12" matches too.
        const QStringView key = line.first(eq).trimmed();
        if (!key.startsWith(u"file", Qt::CaseInsensitive))
            return;
        bool number = false;
        // The text after "file" must be a number, so "File" alone or "FileX" is ignored, as is
        // "NumberOfEntries".
        const quint64 n = key.sliced(4).toULongLong(&number);
        if (number)
            files.emplace(n, line.sliced(eq + 1).toString());
    });
    // Entries are taken in ascending number order, whatever their order in the file: File2=b,
    // File1=a, File1=c gives a, then b.
    for (const auto& [n, entry] : files)
        takeEntry(entry, folder, r);
}

void parseXspf(const QByteArray& bytes, const QString& folder, Import& r) {
    QXmlStreamReader xml(bytes);
    // Relative locations resolve against the list's folder, so "a.mp3" becomes a file URL inside
    // it.
    const QUrl base = QUrl::fromLocalFile(folder + u'/');
    bool inTrack = false;
    bool located = false;
    qsizetype tracks = 0;
    bool sawPlaylist = false;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            const QStringView name = xml.name();
            if (name == u"playlist") {
                sawPlaylist = true;
            } else if (name == u"track") {
                inTrack = true;
                located = false;
                // The track after the first kMaxLines ends the read, counted as one unreadable
                // entry.
                if (tracks++ == kMaxLines) {
                    ++r.unreadable;
                    return;
                }
            } else if (name == u"location" && inTrack && !located) {
                located = true;
                // Only the first location of a track: the others are alternatives for the same.
                const QString location = xml.readElementText(QXmlStreamReader::SkipChildElements).trimmed();
                // Overlong locations count as unreadable, and empty ones are dropped without being
                // counted.
                if (location.size() > kMaxEntryLength)
                    ++r.unreadable;
                else if (!location.isEmpty())
                    takeUrl(base.resolved(QUrl(location)), folder, r);
            }
        } else if (token == QXmlStreamReader::EndElement && xml.name() == u"track") {
            inTrack = false;
        }
    }
    // A parse error with no playlist element and no path yet means the file is not XSPF; after
    // that point, whatever was read is kept.
    if (xml.hasError()) {
        if (!sawPlaylist && r.paths.isEmpty())
            r.error = QStringLiteral("it is not an XSPF playlist (line %1: %2)")
                          .arg(xml.lineNumber())
                          .arg(xml.errorString());
        else
            ++r.unreadable; // cut short: what came before it is kept
    }
}

QString m3uLine(const QString& path) {
    // Read back, a line is trimmed, "#" starts a comment and "name:" a URL.
    const bool plain = path == path.trimmed() && !path.startsWith(u'#') && schemeLength(path) == 0;
    return plain ? path : QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
}

} // namespace

Format formatOf(QStringView path) {
    // The extension comes from the final name only: "a.m3u/list" has none, and "Mix.M3U" gives
    // M3u.
    const QStringView name = path.sliced(path.lastIndexOf(u'/') + 1);
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot < 0)
        return Format::None;
    const QStringView ext = name.sliced(dot + 1);
    if (ext.compare(u"m3u", Qt::CaseInsensitive) == 0)
        return Format::M3u;
    if (ext.compare(u"m3u8", Qt::CaseInsensitive) == 0)
        return Format::M3u8;
    if (ext.compare(u"pls", Qt::CaseInsensitive) == 0)
        return Format::Pls;
    if (ext.compare(u"xspf", Qt::CaseInsensitive) == 0)
        return Format::Xspf;
    return Format::None;
}

QString Import::skippedText() const {
    QStringList parts;
    if (remote > 0)
        parts.append(remote == 1 ? QStringLiteral("1 remote entry skipped")
                                 : QStringLiteral("%1 remote entries skipped").arg(remote));
    if (unreadable > 0)
        parts.append(unreadable == 1 ? QStringLiteral("1 entry could not be read")
                                     : QStringLiteral("%1 entries could not be read").arg(unreadable));
    // Gives text such as "2 remote entries skipped, 1 entry could not be read", and is empty when
    // nothing was skipped.
    return parts.join(QStringLiteral(", "));
}

Import parse(const QByteArray& bytes, Format format, const QString& listFolder) {
    Import r;
    // Checked here too, for bytes that were not read through load().
    if (bytes.size() > kMaxBytes) {
        // Whole megabytes, rounded down.
        r.error = QStringLiteral("it is larger than %1 MB").arg(kMaxBytes / (1024 * 1024));
        return r;
    }
    switch (format) {
    case Format::M3u:
    case Format::M3u8:
        parseM3u(TextFile::decode(bytes), listFolder, r);
        break;
    case Format::Pls:
        parsePls(TextFile::decode(bytes), listFolder, r);
        break;
    case Format::Xspf:
        parseXspf(bytes, listFolder, r);
        break;
    case Format::None:
        r.error = QStringLiteral("it is not a playlist of a known kind");
        break;
    }
    return r;
}

Import load(const QString& path) {
    const TextFile::BytesResult read = TextFile::readBytes(path, kMaxBytes);
    if (!read.ok()) {
        Import r;
        r.error = read.error;
        return r;
    }
    // The absolute folder of the list file is the base for relative entries.
    return parse(read.bytes, formatOf(path), QFileInfo(path).absolutePath());
}

QByteArray toM3u8(const QStringList& paths) {
    QString text = QStringLiteral("#EXTM3U\n");
    for (const QString& path : paths) {
        text += m3uLine(path);
        text += u'\n';
    }
    // UTF-8 with LF line ends, starting with the #EXTM3U header.
    return text.toUtf8();
}

QByteArray toXspf(const QStringList& paths) {
    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("playlist"));
    xml.writeAttribute(QStringLiteral("version"), QStringLiteral("1"));
    xml.writeDefaultNamespace(QStringLiteral("http://xspf.org/ns/0/"));
    xml.writeStartElement(QStringLiteral("trackList"));
    for (const QString& path : paths) {
        xml.writeStartElement(QStringLiteral("track"));
        xml.writeTextElement(QStringLiteral("location"),
                             QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded));
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    return out;
}

bool save(const QString& path, Format format, const QStringList& paths, QString* error) {
    // Every format but Xspf is written as M3U8, Pls included.
    return TextFile::writeBytes(path, format == Format::Xspf ? toXspf(paths) : toM3u8(paths), error);
}

} // namespace PlaylistFormats
