/*
 * Lists the files of one folder for a Qt view, reading the folder on a worker thread and handing
 * the sorted result back to the model's own thread. startRead launches the worker, which posts its
 * result back as a queued call; that call is dropped when generation_ has moved on since the read
 * began. A full re-read replaces every row through install, while update() diffs the new listing
 * against the old one in takeOver, so views keep their selection. names_ and raw_ stay parallel,
 * and raw_ holds bytes only for names that do not decode exactly. worker_ holds at most one
 * thread, so stopWorker runs before each new read and on destruction.
 */
#include "files/model/filelistmodel.h"

#include "core/dragsource.h"
#include "core/localpath.h"
#include "files/model/folderreader.h"
#include "files/model/rawpath.h"

#include <QMimeData>
#include <QMimeDatabase>
#include <QSet>
#include <QThread>
#include <QUrl>

#include <utility>

FileListModel::FileListModel(QObject* parent) : QAbstractListModel(parent) {}

FileListModel::~FileListModel() {
    stopWorker();
}

// Sets the shared cancel flag, then blocks until the thread returns. The worker captures `this`,
// so the model must not be destroyed and worker_ must not be replaced while the thread runs.
void FileListModel::stopWorker() {
    if (!worker_)
        return;
    *cancel_ = true;
    worker_->wait();
    delete worker_;
    worker_ = nullptr;
}

void FileListModel::setFolder(const QByteArray& folder) {
    folder_ = folder;
    // Caches whether the folder's bytes decode and re-encode to themselves, so path() can join
    // plain text without going through LocalPath.
    folderIsText_ = RawPath::spellsItself(folder);
}

QString FileListModel::path(int row) const {
    if (row < 0 || row >= names_.size())
        return QString();
    // A row with raw bytes, or a folder that is not valid text, cannot be spelled as text and goes
    // through LocalPath::reach. Otherwise folder and name are joined as text, adding a slash only
    // when needed: "/" and "a.txt" give "/a.txt", "/home" and "a.txt" give "/home/a.txt".
    if (!raw_.at(row).isEmpty() || !folderIsText_)
        return LocalPath::reach(rawPath(row));
    const QString folder = RawPath::text(folder_);
    return folder.endsWith(QLatin1Char('/')) ? folder + names_.at(row)
                                             : folder + QLatin1Char('/') + names_.at(row);
}

QByteArray FileListModel::rawPath(int row) const {
    if (row < 0 || row >= names_.size())
        return QByteArray();
    // An empty raw_ entry means the name spells itself, so its bytes come from encoding the text
    // name.
    return RawPath::child(folder_, raw_.at(row).isEmpty() ? RawPath::fromText(names_.at(row)) : raw_.at(row));
}

void FileListModel::reread(std::function<void()> then) {
    // Set before the read starts, so an update() arriving meanwhile is deferred through
    // updateAfterRead_ instead of starting a read that would cancel this one.
    reading_ = true;
    startRead(false, std::move(then));
}

void FileListModel::update() {
    // Several calls during one read collapse into a single update that runs after the read
    // installs its rows.
    if (reading_) {
        updateAfterRead_ = true;
        return;
    }
    startRead(true, {});
}

void FileListModel::startRead(bool inPlace, std::function<void()> then) {
    // Bumping the generation makes any result the old worker already queued stale, because
    // stopWorker waits only for the thread and not for calls already posted.
    stopWorker();
    const quint64 generation = ++generation_;
    // Each read gets a fresh flag, since the previous one is already set. The lambda copies
    // folder_, mask_ and hidden_, so the worker never reads the model's fields from the other
    // thread.
    cancel_ = std::make_shared<std::atomic_bool>(false);
    worker_ = QThread::create([this, generation, inPlace, then = std::move(then), cancel = cancel_,
                               folder = folder_, mask = mask_, hidden = hidden_] {
        QStringList names;
        QList<QByteArray> raw;
        const bool ok = FolderReader::files(folder, mask, {hidden}, names, cancel.get(), &raw);
        // A cancelled read posts nothing, although FolderReader still reports ok after an early
        // stop.
        if (*cancel)
            return;
        // The call is queued to `this`, so the result is applied on the model's thread, where rows
        // may be changed.
        QMetaObject::invokeMethod(
            this,
            [this, generation, inPlace, then, names = std::move(names), raw = std::move(raw), ok]() mutable {
                // Drops results of a read superseded by rereadNow or by a later startRead.
                if (generation != generation_)
                    return;
                // An update neither emits readFinished nor runs a `then` callback; takeOver emits
                // updated() instead.
                if (inPlace) {
                    // A folder that cannot be read any more keeps its last listing.
                    if (ok)
                        takeOver(std::move(names), std::move(raw));
                    return;
                }
                install(std::move(names), std::move(raw), ok);
                if (then)
                    then();
                // The flag is cleared before update() runs. reading_ is already false after
                // install, so update starts a new in-place read.
                if (std::exchange(updateAfterRead_, false))
                    update();
            },
            Qt::QueuedConnection);
    });
    worker_->start();
}

void FileListModel::rereadNow() {
    // Runs synchronously with no cancel flag. Bumping the generation discards queued results from
    // the stopped worker, and a pending deferred update is dropped because the listing is now
    // current.
    stopWorker();
    ++generation_;
    updateAfterRead_ = false;
    QStringList names;
    QList<QByteArray> raw;
    const bool ok = FolderReader::files(folder_, mask_, {hidden_}, names, nullptr, &raw);
    install(std::move(names), std::move(raw), ok);
}

void FileListModel::install(QStringList names, QList<QByteArray> raw, bool ok) {
    // A model reset makes views lose their selection, which is why update() uses takeOver instead.
    // With kIconLimit at 2500, 2499 rows show icons and 2500 do not.
    beginResetModel();
    names_ = std::move(names);
    raw_ = std::move(raw);
    iconsOn_ = names_.size() < kIconLimit;
    reading_ = false;
    endResetModel();
    // Emitted after endResetModel, so listeners already see the new rows.
    Q_EMIT readFinished(ok);
}

QString FileListModel::keyOf(const QStringList& names, const QList<QByteArray>& raw, qsizetype row) {
    // A real name that is not valid text cannot be a text name: the leading NUL keeps the two apart.
    const QByteArray& bytes = raw.at(row);
    // Latin-1 turns each raw byte into one character, so two different raw names never share a
    // key.
    return bytes.isEmpty() ? names.at(row) : QLatin1Char('\0') + QString::fromLatin1(bytes);
}

void FileListModel::takeOver(QStringList names, QList<QByteArray> raw) {
    // An identical listing sends no row signals, only updated().
    if (names == names_ && raw == raw_) {
        Q_EMIT updated();
        return;
    }
    const bool iconsWereOn = iconsOn_;
    // Both listings are sorted alike, so once the rows that went are removed, the old rows are a
    // subsequence of the new ones and the rest are insertions.
    QSet<QString> kept;
    // Holds the keys of the new listing; old rows whose key is missing here have gone from the
    // folder.
    kept.reserve(names.size());
    for (qsizetype i = 0; i < names.size(); ++i)
        kept.insert(keyOf(names, raw, i));
    // The removal pass walks backwards so that removing a run does not shift rows still to be
    // visited, and adjacent missing rows are removed in one range. With old [a,b,c,d] and new
    // [a,d,e], the run b,c gives first=1 and last=2 in one beginRemoveRows call.
    for (qsizetype last = names_.size() - 1; last >= 0;) {
        if (kept.contains(keyOf(names_, raw_, last))) {
            --last;
            continue;
        }
        qsizetype first = last;
        while (first > 0 && !kept.contains(keyOf(names_, raw_, first - 1)))
            --first;
        beginRemoveRows({}, int(first), int(last));
        names_.remove(first, last - first + 1);
        raw_.remove(first, last - first + 1);
        endRemoveRows();
        last = first - 1;
    }
    // row walks the surviving old rows and i the new ones; matching keys advance both, otherwise
    // the run of new entries up to the next match is inserted before row. Continuing the example,
    // old [a,d] against new [a,d,e] matches a and d, then inserts e as rows 2..2.
    qsizetype row = 0;
    for (qsizetype i = 0; i < names.size();) {
        if (row < names_.size() && keyOf(names_, raw_, row) == keyOf(names, raw, i)) {
            ++row;
            ++i;
            continue;
        }
        qsizetype end = i + 1;
        while (end < names.size() &&
               !(row < names_.size() && keyOf(names_, raw_, row) == keyOf(names, raw, end)))
            ++end;
        beginInsertRows({}, int(row), int(row + end - i - 1));
        // Empty placeholders are inserted first and filled in place, all between beginInsertRows
        // and endInsertRows.
        names_.insert(row, end - i, QString());
        raw_.insert(row, end - i, QByteArray());
        for (qsizetype k = i; k < end; ++k, ++row) {
            names_[row] = names.at(k);
            raw_[row] = raw.at(k);
        }
        endInsertRows();
        i = end;
    }
    if (names_ != names || raw_ != raw) {
        // Sorted otherwise than before (it should not happen): the whole list is replaced.
        install(std::move(names), std::move(raw), true);
        return;
    }
    // Crossing kIconLimit in either direction marks every row's decoration as changed, so views
    // fetch or drop icons. The empty check avoids index(-1).
    iconsOn_ = names_.size() < kIconLimit;
    if (iconsOn_ != iconsWereOn && !names_.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(names_.size()) - 1), {Qt::DecorationRole});
    Q_EMIT updated();
}

int FileListModel::rowCount(const QModelIndex& parent) const {
    // A flat list: a valid parent has no children.
    return parent.isValid() ? 0 : int(names_.size());
}

QVariant FileListModel::data(const QModelIndex& index, int role) const {
    // The row bound guards against indexes left over from before a change.
    if (!index.isValid() || index.row() >= names_.size())
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return names_.at(index.row());
    case Qt::DecorationRole:
        return iconsOn_ ? QVariant(iconFor(names_.at(index.row()))) : QVariant();
    case Qt::ToolTipRole:
        // The tooltip shows the full path decoded, with replacement characters where bytes do not
        // decode.
        return RawPath::text(rawPath(index.row()));
    default:
        return {};
    }
}

Qt::ItemFlags FileListModel::flags(const QModelIndex& index) const {
    return QAbstractListModel::flags(index) | Qt::ItemIsDragEnabled;
}

QStringList FileListModel::mimeTypes() const {
    return {QStringLiteral("text/uri-list"), DragSource::kFormat};
}

// Rows are sorted so the URLs follow list order whatever the selection order was. The URLs are
// built from raw bytes, so names that do not decode survive the drag.
QMimeData* FileListModel::mimeData(const QModelIndexList& indexes) const {
    QList<QUrl> urls;
    QList<int> rows;
    for (const QModelIndex& i : indexes)
        rows.append(i.row());
    std::sort(rows.begin(), rows.end());
    for (int row : rows)
        urls.append(RawPath::toUrl(rawPath(row)));
    auto* data = new QMimeData;
    data->setUrls(urls);
    data->setData(DragSource::kFormat, DragSource::mark("files", rows.size()));
    return data;
}

// The cache is keyed by the lower-cased text after the last dot. "a.TXT" and "b.txt" share an
// entry, and names without a dot or with only a leading dot, such as ".bashrc", share the empty
// key.
QIcon FileListModel::iconFor(const QString& name) {
    static QHash<QString, QIcon> cache;
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString key = dot > 0 ? name.mid(dot + 1).toLower() : QString();
    auto it = cache.constFind(key);
    if (it != cache.constEnd())
        return *it;
    static const QMimeDatabase db;
    // MatchExtension decides by the name alone and never opens the file.
    const QMimeType type = db.mimeTypeForFile(name, QMimeDatabase::MatchExtension);
    // Fallback order: the type's theme icon, then its generic theme icon, then a bundled resource
    // chosen by the top-level type. "image/png" gives ":/files/image.svg", and unlisted types get
    // ":/files/file.svg".
    QIcon icon = QIcon::fromTheme(type.iconName());
    if (icon.isNull())
        icon = QIcon::fromTheme(type.genericIconName());
    if (icon.isNull()) {
        const QString top = type.name().section(QLatin1Char('/'), 0, 0);
        const QString res = top == QLatin1String("image")   ? QStringLiteral(":/files/image.svg")
                            : top == QLatin1String("audio") ? QStringLiteral(":/files/audio.svg")
                            : top == QLatin1String("video") ? QStringLiteral(":/files/video.svg")
                            : top == QLatin1String("text")  ? QStringLiteral(":/files/text.svg")
                                                            : QStringLiteral(":/files/file.svg");
        icon = QIcon(res);
    }
    // Fallback icons are cached too, so the lookups run once per extension.
    cache.insert(key, icon);
    return icon;
}
