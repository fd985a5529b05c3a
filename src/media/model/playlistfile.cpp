/*
 * Turns playlist text into entries and back. parse() walks the text line by line, reading an
 * optional leading digit as the check mark. format() writes each entry as its mark, its text and
 * CR LF. load() and save() add the file step through TextFile, and on little-endian machines
 * save() builds the UTF-16 bytes itself.
 */
#include "media/model/playlistfile.h"

#include "core/textfile.h"

#include <QSysInfo>

namespace PlaylistFile {

QList<PlaylistModel::Entry> parse(const QString& text, qsizetype* unreadable) {
    qsizetype skipped = 0;
    QList<PlaylistModel::Entry> entries;
    // A guess of one entry per 64 characters, used only to cut down reallocations.
    entries.reserve(text.size() / 64);
    const QStringView all(text);
    qsizetype start = 0;
    const qsizetype n = all.size();
    while (start < n && entries.size() < kMaxEntries) {
        qsizetype end = start;
        while (end < n && all.at(end) != u'\r' && all.at(end) != u'\n')
            ++end;
        const QStringView line = all.sliced(start, end - start);
        start = end + 1;
        // CR LF ends one line, while a lone CR or a lone LF each ends one line, so "a\r\r\nb"
        // gives "a", an empty line and "b".
        if (end < n && all.at(end) == u'\r' && start < n && all.at(start) == u'\n')
            ++start;
        if (line.size() > kMaxLineLength)
            ++skipped;
        if (line.isEmpty() || line.size() > kMaxLineLength)
            continue;
        const QChar first = line.front();
        // Only ASCII digits are check marks; other Unicode digits belong to the text.
        const bool hasMark = first >= u'0' && first <= u'9';
        // "7song" gives a checked "song", while a line that is only a digit has an empty body and
        // is dropped.
        const QStringView body = hasMark ? line.sliced(1) : line;
        if (body.isEmpty())
            continue;
        entries.append(PlaylistModel::Entry{body.toString(), hasMark && first != u'0'});
    }
    if (start < n) { // past the entry cap
        const QStringView rest = all.sliced(start);
        // Counts the lines left over by their LFs, plus one for an unterminated last line, so
        // "x\ny" adds 2.
        skipped += rest.count(u'\n') + (rest.endsWith(u'\n') ? 0 : 1);
    }
    if (unreadable)
        *unreadable = skipped;
    return entries;
}

QList<PlaylistModel::Entry> parseBytes(const QByteArray& bytes) {
    return parse(TextFile::decode(bytes));
}

QString format(const QList<PlaylistModel::Entry>& entries) {
    QString out;
    qsizetype total = 0;
    for (const auto& e : entries)
        total += e.text.size() + 3;
    out.reserve(total);
    for (const auto& e : entries) {
        out += e.checked ? u'1' : u'0';
        out += e.text;
        out += u"\r\n";
    }
    return out;
}

QString LoadResult::skippedText() const {
    if (unreadableLines == 0)
        return {};
    return QStringLiteral("%1 line(s) could not be read (longer than %2 characters, or past %3 entries) "
                          "and were skipped")
        .arg(unreadableLines)
        .arg(kMaxLineLength)
        .arg(kMaxEntries);
}

LoadResult load(const QString& path) {
    const TextFile::ReadResult read = TextFile::read(path);
    if (!read.ok())
        return {{}, read.error, read.missing};
    LoadResult r;
    r.entries = parse(read.text, &r.unreadableLines);
    return r;
}

bool save(const QString& path, const QList<PlaylistModel::Entry>& entries, QString* error) {
    const QString text = format(entries);
    QByteArray bytes;
    if constexpr (QSysInfo::ByteOrder == QSysInfo::LittleEndian) {
        // The same bytes TextFile::encode() gives, copied at once: big lists save in a blink.
        bytes.reserve(2 + text.size() * 2);
        bytes.append("\xFF\xFE", 2);
        bytes.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    } else {
        // Other byte orders go through TextFile::encode().
        bytes = TextFile::encode(text);
    }
    return TextFile::writeBytes(path, bytes, error);
}

} // namespace PlaylistFile
