#include "files/model/searchlisting.h"

#include "files/model/folderreader.h"

#include <QFile>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace SearchListing {

namespace {

constexpr int kBatch = 256;
constexpr int kCaptionLimit = 200;

bool statItem(int dirFd, const char* name, Item& item) {
    struct stat st {};
    if (::fstatat(dirFd, name, &st, 0) != 0 && ::fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
        return false;
    item.folder = S_ISDIR(st.st_mode);
    item.size = item.folder ? 0 : qint64(st.st_size);
    item.modified = QDateTime::fromSecsSinceEpoch(st.st_mtim.tv_sec);
    return true;
}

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
    for (quint32 i : FolderReader::sortOrder(captions))
        sorted.append(std::move(items[i]));
    items = std::move(sorted);
}

QString joined(const QString& folder, const QString& name) {
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

struct Walker {
    FileMask mask;
    QString root;
    const Sink& sink;
    const std::atomic_bool* cancel;
    QList<Item> batch;

    bool cancelled() const { return cancel && cancel->load(std::memory_order_relaxed); }

    void flush() {
        if (!batch.isEmpty()) {
            sink(std::move(batch));
            batch = {};
        }
    }

    bool walk(const QString& folder) {
        DIR* dir = ::opendir(QFile::encodeName(folder).constData());
        if (!dir)
            return !cancelled();
        const int fd = ::dirfd(dir);
        QList<Item> hits;
        QStringList subfolders;
        while (const dirent* e = ::readdir(dir)) {
            if (cancelled())
                break;
            if (isDot(e->d_name))
                continue;
            QString name;
            if (!FolderReader::decodeName(e->d_name, name))
                continue;
            bool isFolder = e->d_type == DT_DIR;
            if (mask.matches(name)) {
                Item item;
                if (statItem(fd, e->d_name, item)) {
                    isFolder = item.folder && e->d_type != DT_LNK;
                    item.caption = relativeCaption(joined(folder, name), root);
                    hits.append(std::move(item));
                }
            } else if (e->d_type == DT_UNKNOWN) {
                struct stat st {};
                isFolder = ::fstatat(fd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode);
            }
            // Hidden folders are not entered, and links are not followed (no loops).
            if (isFolder && e->d_name[0] != '.')
                subfolders.append(name);
        }
        ::closedir(dir);
        if (cancelled())
            return false;
        sortByCaption(hits);
        for (Item& hit : hits) {
            batch.append(std::move(hit));
            if (batch.size() >= kBatch)
                flush();
        }
        FolderReader::sortNames(subfolders);
        for (const QString& sub : subfolders) {
            if (cancelled())
                return false;
            if (!walk(joined(folder, sub)))
                return false;
        }
        return !cancelled();
    }
};

} // namespace

Counts listFolder(const QString& folder, const QString& pattern, QList<Item>& out,
                  const std::atomic_bool* cancel) {
    Counts counts;
    const FileMask mask(pattern);
    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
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
        if (!FolderReader::decodeName(e->d_name, name) || !mask.matches(name))
            continue;
        Item item;
        if (!statItem(fd, e->d_name, item))
            continue;
        item.caption = name;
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

bool searchRecursive(const QString& folder, const QString& pattern, const QString& root, const Sink& sink,
                     const std::atomic_bool* cancel) {
    Walker w{FileMask(pattern), root, sink, cancel, {}};
    const bool done = w.walk(folder);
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
    if (!path.startsWith(root))
        start = 0;
    return path.mid(start, kCaptionLimit);
}

} // namespace SearchListing
