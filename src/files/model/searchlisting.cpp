/*
 * Reads folders through the POSIX directory calls and turns the entries that match a mask into
 * Items for the Search window. listFolder reads one folder, stats each match and returns folders
 * first and then files, each group sorted by FolderReader::sortOrder. searchRecursive drives a
 * Walker depth first: it sends each folder's sorted hits to the sink through a batch that fills
 * across folders, then enters that folder's subfolders in name order. A hit whose name did not
 * decode exactly, or whose caption reaches the length limit, also keeps its raw path relative to
 * the root. Both routines poll an optional atomic flag between entries to stop early.
 */
#include "files/model/searchlisting.h"

#include "files/model/folderreader.h"
#include "files/model/rawpath.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace SearchListing {

namespace {

// The batch is handed to the sink as soon as it holds this many hits; leftovers go out in
// searchRecursive's final flush.
constexpr int kBatch = 256;
// Equal to relativeCaption's cut, so a caption of this length may have been shortened; walk then
// keeps the raw path (a caption of exactly 200 characters is treated the same way).
constexpr int kCaptionLimit = 200;

// Stats the link target first, so a link to a folder shows as a folder with its target's date; a
// dangling link falls back to the link itself. Returns false only when both calls fail, and
// callers then drop the entry. Folders get size 0, and the date keeps whole seconds.
bool statItem(int dirFd, const char* name, Item& item) {
    struct stat st {};
    if (::fstatat(dirFd, name, &st, 0) != 0 && ::fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
        return false;
    item.folder = S_ISDIR(st.st_mode);
    item.size = item.folder ? 0 : qint64(st.st_size);
    item.modified = QDateTime::fromSecsSinceEpoch(st.st_mtim.tv_sec);
    return true;
}

// True only for "." and "..", so ".hidden" and "..x" are kept.
bool isDot(const char* n) {
    return n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0));
}

// Sorts by name, as the file list does.
void sortByCaption(QList<Item>& items) {
    QStringList captions;
    captions.reserve(items.size());
    for (const Item& item : items)
        captions.append(item.caption);
    QList<Item> sorted;
    sorted.reserve(items.size());
    // Items are moved out in the order of the indices sortOrder gives for their captions, and the
    // new list replaces the old one.
    for (quint32 i : FolderReader::sortOrder(captions))
        sorted.append(std::move(items[i]));
    items = std::move(sorted);
}

// Keeps the root from getting a double slash: "/" and "a" give "/a", while "/x" and "a" give
// "/x/a".
QString joined(const QString& folder, const QString& name) {
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

// State shared by the whole recursion. It holds the sink by reference, so it lives only inside
// searchRecursive.
struct Walker {
    FileMask mask;
    QString root;
    QByteArray rawRoot;
    const Sink& sink;
    const std::atomic_bool* cancel;
    QList<Item> batch;

    // A null flag means the walk is never cancelled.
    bool cancelled() const { return cancel && cancel->load(std::memory_order_relaxed); }

    void flush() {
        if (!batch.isEmpty()) {
            sink(std::move(batch));
            batch = {};
        }
    }

    // `folder` is the text of `rawFolder`; `exact` tells whether it spells those bytes.
    bool walk(const QByteArray& rawFolder, const QString& folder, bool exact) {
        // A folder that cannot be opened is skipped. The walk goes on unless it was cancelled.
        DIR* dir = ::opendir(rawFolder.constData());
        if (!dir)
            return !cancelled();
        const int fd = ::dirfd(dir);
        struct Sub {
            QByteArray raw;
            QString name;
            bool exact;
        };
        QList<Item> hits;
        QList<Sub> subfolders;
        while (const dirent* e = ::readdir(dir)) {
            if (cancelled())
                break;
            if (isDot(e->d_name))
                continue;
            QString name;
            // Exactness is inherited: a raw path is needed when this name or any folder above it
            // failed to decode.
            const bool nameExact = FolderReader::decodeName(e->d_name, name) && exact;
            bool isFolder = e->d_type == DT_DIR;
            if (mask.matches(name)) {
                Item item;
                if (statItem(fd, e->d_name, item)) {
                    // For a match, stat decides whether it is a folder, but an entry reported as a
                    // link is never entered.
                    isFolder = item.folder && e->d_type != DT_LNK;
                    item.caption = relativeCaption(joined(folder, name), root);
                    const QByteArray rawPath = RawPath::child(rawFolder, e->d_name);
                    // Strips the root and its slash, so the raw path is relative to the root. With
                    // rawRoot "/home/u", "/home/u/docs/a" becomes "docs/a"; with rawRoot "/",
                    // "/docs/a" becomes "docs/a".
                    if (!nameExact || item.caption.size() >= kCaptionLimit)
                        item.rawPath =
                            rawPath.mid(rawRoot.endsWith('/') ? rawRoot.size() : rawRoot.size() + 1);
                    hits.append(std::move(item));
                }
            } else if (e->d_type == DT_UNKNOWN) {
                // A non-match is stat'ed only when the directory entry gives no type, and without
                // following links, so a link is not taken for a folder here.
                struct stat st {};
                isFolder = ::fstatat(fd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode);
            }
            // Hidden folders are not entered, and links are not followed (no loops).
            if (isFolder && e->d_name[0] != '.')
                subfolders.append({QByteArray(e->d_name), name, nameExact});
        }
        ::closedir(dir);
        // A cancelled folder sends none of its hits, even those already collected.
        if (cancelled())
            return false;
        sortByCaption(hits);
        for (Item& hit : hits) {
            batch.append(std::move(hit));
            if (batch.size() >= kBatch)
                flush();
        }
        QStringList subfolderNames;
        subfolderNames.reserve(subfolders.size());
        for (const Sub& sub : subfolders)
            subfolderNames.append(sub.name);
        // Subfolders are walked in the order of their decoded names, each one fully before the
        // next. A false return from any of them stops the whole walk.
        for (quint32 i : FolderReader::sortOrder(subfolderNames)) {
            const Sub& sub = subfolders[i];
            if (cancelled())
                return false;
            if (!walk(RawPath::child(rawFolder, sub.raw), joined(folder, sub.name), sub.exact))
                return false;
        }
        return !cancelled();
    }
};

} // namespace

// Stats and keeps only matching entries; entries that cannot be stat'ed are dropped. Results are
// appended to `out`, not replacing it. An unopenable folder, or a cancel, gives zero counts and
// appends nothing.
Counts listFolder(const QByteArray& folder, const QString& pattern, QList<Item>& out,
                  const std::atomic_bool* cancel) {
    Counts counts;
    const FileMask mask(pattern);
    DIR* dir = ::opendir(folder.constData());
    if (!dir)
        return counts;
    const int fd = ::dirfd(dir);
    QList<Item> folders;
    QList<Item> files;
    while (const dirent* e = ::readdir(dir)) {
        if (cancel && cancel->load(std::memory_order_relaxed))
            break;
        if (isDot(e->d_name))
            continue;
        QString name;
        const bool exact = FolderReader::decodeName(e->d_name, name);
        if (!mask.matches(name))
            continue;
        Item item;
        if (!statItem(fd, e->d_name, item))
            continue;
        item.caption = name;
        // Here the raw path is just the entry's own name inside `folder`.
        if (!exact)
            item.rawPath = e->d_name;
        (item.folder ? folders : files).append(std::move(item));
    }
    ::closedir(dir);
    if (cancel && cancel->load(std::memory_order_relaxed))
        return counts;
    sortByCaption(folders);
    sortByCaption(files);
    counts.folders = int(folders.size());
    counts.files = int(files.size());
    out.append(std::move(folders));
    out.append(std::move(files));
    return counts;
}

QString countText(const Counts& c) {
    return QStringLiteral("Files: %1   Folders: %2   Total: %3")
        .arg(c.files)
        .arg(c.folders)
        .arg(c.files + c.folders);
}

bool searchRecursive(const QByteArray& folder, const QString& pattern, const QByteArray& root,
                     const Sink& sink, const std::atomic_bool* cancel) {
    // Captions are relative to the root, so whether the root's own text spells it does not matter.
    Walker w{FileMask(pattern), RawPath::text(root), root, sink, cancel, {}};
    // The starting folder counts as exact. Its text only builds captions, which relativeCaption
    // makes relative to the root.
    const bool done = w.walk(folder, RawPath::text(folder), true);
    // The last partial batch is sent whether or not the walk finished.
    w.flush();
    return done;
}

QString relativeCaption(const QString& path, const QString& root) {
    // A root of "/" drops just the slash; a longer root drops itself and the slash that follows.
    qsizetype start = 0;
    if (root.size() > 1 && !root.endsWith(QLatin1Char('/')))
        start = root.size() + 1;
    else
        start = root.size();
    // A path outside the root keeps its full text. With root "/home/u", "/home/u/a/b" starts at 8
    // and gives "a/b"; any caption is cut to kCaptionLimit characters.
    if (!path.startsWith(root))
        start = 0;
    return path.mid(start, kCaptionLimit);
}

} // namespace SearchListing
