/*
 * Reads directory entries with opendir and readdir, keeps files or folders, decodes their names
 * and sorts them case-insensitively. files and folders share forEachEntry and kindOf. Each records
 * raw bytes for names whose decoding does not round-trip, then sortNames reorders names and raw
 * bytes with one permutation from sortOrder. Sort keys for all names are built in one KeyArena
 * buffer. The returned ok only tells whether the folder could be opened.
 */
#include "files/model/folderreader.h"

#include <QFile>

#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <vector>

namespace FolderReader {

namespace {

enum class Kind { File, Folder, Other };

// d_type is trusted when the stream knows it. DT_UNKNOWN and symbolic links are resolved with
// fstatat relative to the directory descriptor; flags 0 follows links, so a link to a folder
// counts as a Folder. Sockets, FIFOs and devices count as File, because only DT_DIR is singled
// out.
Kind kindOf(int dirFd, const dirent* e) {
    unsigned char type = e->d_type;
    if (type == DT_UNKNOWN || type == DT_LNK) {
        struct stat st {};
        if (::fstatat(dirFd, e->d_name, &st, 0) != 0)
            return type == DT_LNK ? Kind::File : Kind::Other; // a dangling link still shows as a file
        if (S_ISDIR(st.st_mode))
            return Kind::Folder;
        return Kind::File;
    }
    if (type == DT_DIR)
        return Kind::Folder;
    return Kind::File;
}

template <typename Visit> bool forEachEntry(const QByteArray& folder, Visit visit) {
    DIR* dir = ::opendir(folder.constData());
    if (!dir)
        return false;
    const int fd = ::dirfd(dir);
    while (const dirent* e = ::readdir(dir)) {
        const char* n = e->d_name;
        // Only "." and ".." are skipped here; other dot names reach visit, which applies the
        // hidden rule.
        if (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0)))
            continue;
        // A visitor returning false stops the loop, yet the function still returns true, so
        // callers must check their own cancel flag.
        if (!visit(fd, e))
            break;
    }
    ::closedir(dir);
    // False only when opendir fails.
    return true;
}

} // namespace

bool decodeName(const char* raw, QString& name) {
    // Most names are plain ASCII, which every locale encoding reads the same way.
    const char* p = raw;
    // Fast path: a name with no byte at or above 0x80 is plain ASCII, and Latin-1 conversion gives
    // exactly its text.
    while (*p != 0 && static_cast<unsigned char>(*p) < 0x80)
        ++p;
    if (*p == 0) {
        name = QString::fromLatin1(raw, p - raw);
        return true;
    }
    name = QFile::decodeName(raw);
    // The name counts as exact when it has no replacement character, or when it re-encodes to the
    // same bytes, which covers a name that really contains U+FFFD.
    return !name.contains(QChar::ReplacementCharacter) || QFile::encodeName(name) == QByteArray(raw);
}

namespace {

// A byte key that orders like a case-insensitive comparison: ASCII is lower-cased in place, other
// names are case-folded. UTF-8 byte order is code-point order.
QByteArray sortKey(const QString& name) {
    // Sized at one byte per UTF-16 unit for the ASCII case. The first non-ASCII unit abandons the
    // buffer and returns the case-folded name as UTF-8, while "ReadMe" simply becomes "readme".
    QByteArray key(name.size(), Qt::Uninitialized);
    char* out = key.data();
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        if (u >= 0x80)
            return name.toCaseFolded().toUtf8();
        *out++ = char(u >= 'A' && u <= 'Z' ? u + 32 : u);
    }
    return key;
}

} // namespace

namespace {

// All sort keys in one buffer: no allocation per name, and the comparisons stay in cache.
struct KeyArena {
    QByteArray bytes;
    // Offsets and lengths are quint32, so the whole key buffer is limited to what that type holds.
    std::vector<std::pair<quint32, quint32>> spans; // offset, length

    // Writes lower-cased ASCII straight into the shared buffer. At the first non-ASCII unit it
    // truncates back to the entry's offset and appends sortKey's result.
    void add(const QString& name) {
        const qsizetype offset = bytes.size();
        bool ascii = true;
        for (const QChar c : name) {
            const char16_t u = c.unicode();
            if (u >= 0x80) {
                ascii = false;
                break;
            }
            bytes.append(char(u >= 'A' && u <= 'Z' ? u + 32 : u));
        }
        if (!ascii) {
            bytes.truncate(offset);
            bytes.append(sortKey(name));
        }
        spans.emplace_back(quint32(offset), quint32(bytes.size() - offset));
    }

    // Compares the common length with memcmp, then the shorter key first, so "abc" sorts before
    // "abcd".
    int compare(size_t a, size_t b) const {
        const auto [oa, la] = spans[a];
        const auto [ob, lb] = spans[b];
        const int c = std::memcmp(bytes.constData() + oa, bytes.constData() + ob, std::min(la, lb));
        return c != 0 ? c : (la < lb ? -1 : la > lb ? 1 : 0);
    }
};

} // namespace

std::vector<quint32> sortOrder(const QStringList& names) {
    KeyArena arena;
    arena.bytes.reserve(names.size() * 16);
    arena.spans.reserve(size_t(names.size()));
    for (const QString& name : names)
        arena.add(name);
    std::vector<quint32> order(size_t(names.size()));
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = quint32(i);
    std::sort(order.begin(), order.end(), [&](quint32 a, quint32 b) {
        const int c = arena.compare(a, b);
        // Equal keys, such as "A.txt" and "a.txt", are ordered by their original text, keeping the
        // order deterministic: "A.txt" comes first because 'A' is 0x41 and 'a' is 0x61.
        return c != 0 ? c < 0 : names.at(a) < names.at(b);
    });
    return order;
}

// A given `raw` must have as many entries as `names`, since both are reordered with the same
// permutation.
void sortNames(QStringList& names, QList<QByteArray>* raw) {
    const std::vector<quint32> order = sortOrder(names);
    QStringList sorted;
    sorted.reserve(names.size());
    for (quint32 i : order)
        sorted.append(std::move(names[i]));
    names = std::move(sorted);
    if (raw) {
        QList<QByteArray> rawSorted;
        rawSorted.reserve(raw->size());
        for (quint32 i : order)
            rawSorted.append(std::move((*raw)[i]));
        *raw = std::move(rawSorted);
    }
}

bool files(const QByteArray& folder, const FileMask& mask, const Options& options, QStringList& out,
           const std::atomic_bool* cancel, QList<QByteArray>* raw) {
    // `out` is cleared at once, while `raw` is overwritten only after sorting.
    out.clear();
    QList<QByteArray> rawNames;
    const bool ok = forEachEntry(folder, [&](int fd, const dirent* e) {
        // A relaxed load is enough, because the flag only needs to be seen eventually and carries
        // no other data.
        if (cancel && cancel->load(std::memory_order_relaxed))
            return false;
        if (!options.hidden && e->d_name[0] == '.')
            return true;
        if (kindOf(fd, e) != Kind::File)
            return true;
        QString name;
        // The mask is tested on the decoded text, so a name shown with replacement characters
        // still matches by its visible extension.
        const bool exact = decodeName(e->d_name, name);
        if (!mask.matches(name))
            return true;
        out.append(std::move(name));
        if (raw)
            rawNames.append(exact ? QByteArray() : QByteArray(e->d_name));
        return true;
    });
    // Sorting runs even when a cancel cut the loop short; the worker then discards the result.
    sortNames(out, raw ? &rawNames : nullptr);
    if (raw)
        *raw = std::move(rawNames);
    return ok;
}

bool folders(const QByteArray& folder, bool hidden, QStringList& out, QList<QByteArray>* raw) {
    out.clear();
    QList<QByteArray> rawNames;
    const bool ok = forEachEntry(folder, [&](int fd, const dirent* e) {
        if (!hidden && e->d_name[0] == '.')
            return true;
        if (kindOf(fd, e) != Kind::Folder)
            return true;
        QString name;
        const bool exact = decodeName(e->d_name, name);
        out.append(std::move(name));
        // Raw bytes are always collected here, because sortNames is always given the list.
        rawNames.append(exact ? QByteArray() : QByteArray(e->d_name));
        return true;
    });
    sortNames(out, &rawNames);
    if (raw)
        *raw = std::move(rawNames);
    return ok;
}

} // namespace FolderReader
