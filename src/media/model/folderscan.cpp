#include "media/model/folderscan.h"

#include <QFile>

#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <set>
#include <sys/stat.h>

namespace FolderScan {

namespace {

// `dir` followed by the file system's `name`, in one allocation when the name is plain ASCII.
QString joined(const QString& dir, const char* name) {
    const size_t n = std::strlen(name);
    QString path(dir.size() + qsizetype(n), Qt::Uninitialized);
    QChar* out = path.data();
    std::copy(dir.constBegin(), dir.constEnd(), out);
    out += dir.size();
    for (size_t i = 0; i < n; ++i) {
        const auto c = static_cast<unsigned char>(name[i]);
        if (c >= 0x80)
            return dir + QFile::decodeName(name);
        out[i] = QChar(char16_t(c));
    }
    return path;
}

struct Scanner {
    const std::function<void(QStringList&&)>& sink;
    const std::atomic_bool* cancel;
    int batchSize;
    QStringList batch;
    qint64 found = 0;
    // The real folders already walked, by device and inode: a link back up (a loop) or a second link to
    // the same folder is not walked again.
    std::set<std::pair<dev_t, ino_t>> visited;

    bool cancelled() const { return cancel && cancel->load(std::memory_order_relaxed); }

    void flush() {
        if (batch.isEmpty())
            return;
        sink(std::move(batch));
        batch = QStringList();
        batch.reserve(batchSize);
    }

    // `dir` ends with '/'; `native` is the same path in the file system's bytes.
    void walk(const QString& dir, const QByteArray& native, int depth) {
        if (depth > 256 || cancelled())
            return;
        DIR* d = ::opendir(native.constData());
        if (!d)
            return;
        struct stat self {};
        if (::fstat(::dirfd(d), &self) != 0 || !visited.insert({self.st_dev, self.st_ino}).second) {
            ::closedir(d);
            return;
        }
        while (const dirent* e = ::readdir(d)) {
            const char* name = e->d_name;
            if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
                continue;
            bool isDir = e->d_type == DT_DIR;
            bool isFile = e->d_type == DT_REG;
            if (e->d_type == DT_UNKNOWN || e->d_type == DT_LNK) {
                struct stat st {};
                const QByteArray full = native + name;
                if (::stat(full.constData(), &st) != 0)
                    continue;
                isDir = S_ISDIR(st.st_mode);
                isFile = !S_ISDIR(st.st_mode);
            } else if (!isDir) {
                isFile = true; // fifos and devices are listed too; the refresh filters by name
            }
            if (isDir) {
                walk(joined(dir, name) + u'/', native + name + '/', depth + 1);
                if (cancelled())
                    break;
            } else if (isFile) {
                batch.append(joined(dir, name));
                ++found;
                if (batch.size() >= batchSize)
                    flush();
            }
        }
        ::closedir(d);
    }
};

} // namespace

qint64 scan(const QString& folder, const std::function<void(QStringList&&)>& sink,
            const std::atomic_bool* cancel, int batchSize) {
    if (folder.isEmpty())
        return 0;
    QString dir = folder;
    if (!dir.endsWith(u'/'))
        dir += u'/';
    Scanner scanner{sink, cancel, qMax(1, batchSize), {}, 0, {}};
    scanner.batch.reserve(scanner.batchSize);
    scanner.walk(dir, QFile::encodeName(dir), 0);
    scanner.flush();
    return scanner.found;
}

} // namespace FolderScan
