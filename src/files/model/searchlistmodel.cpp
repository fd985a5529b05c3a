/*
 * A table model filled by at most one worker thread at a time. listFolder and searchRecursive
 * first cancel and clear, then startWorker runs a SearchListing routine on a fresh QThread.
 * Results come back as closures queued to the model's thread, where they append rows. A generation
 * counter, bumped by every cancel, makes closures from an older run do nothing, so stale results
 * never reach a new list. Check states live in checked_, kept the same length as items_, and paths
 * are rebuilt from base_ plus each item's caption or raw path.
 */
#include "files/model/searchlistmodel.h"

#include "core/dragsource.h"
#include "files/model/rawpath.h"
#include "files/model/sizetext.h"

#include <QMimeData>
#include <QThread>
#include <QUrl>

SearchListModel::SearchListModel(QObject* parent) : QAbstractTableModel(parent) {}

// Blocks until a running worker has stopped, so the worker never runs against a destroyed model.
SearchListModel::~SearchListModel() {
    cancel();
}

void SearchListModel::cancel() {
    // Bumped even when no worker is running, so closures still queued from a finished run are
    // ignored too.
    ++generation_; // what the worker already handed back is dropped
    if (!worker_)
        return;
    *cancel_ = true;
    // Blocks the caller until the listing routine sees the flag, which it checks between directory
    // entries; only then is the thread deleted.
    worker_->wait();
    delete worker_;
    worker_ = nullptr;
}

void SearchListModel::startWorker(
    std::function<void(const Deliver& deliver, const std::atomic_bool* cancel)> work) {
    // Captured by value at start and compared against the current generation_ when each delivered
    // closure runs.
    const quint64 generation = generation_;
    // A fresh flag per run. The thread's lambda holds its own copy of the pointer, so the flag
    // stays alive for as long as the lambda does.
    cancel_ = std::make_shared<std::atomic_bool>(false);
    worker_ = QThread::create([this, generation, work = std::move(work), cancel = cancel_] {
        // Posts `step` to the model's thread as a queued call; there it runs only if no cancel has
        // happened since this worker started.
        const Deliver deliver = [this, generation](std::function<void()> step) {
            QMetaObject::invokeMethod(
                this,
                [this, generation, step = std::move(step)] {
                    if (generation == generation_)
                        step();
                },
                Qt::QueuedConnection);
        };
        work(deliver, cancel.get());
    });
    worker_->start();
}

void SearchListModel::listFolder(const QByteArray& folder, const QString& pattern,
                                 std::function<void(const SearchListing::Counts&)> then) {
    // Cancelling before clearing keeps the old run from appending to the new list.
    cancel();
    clear();
    base_ = folder;
    startWorker([this, folder, pattern, then = std::move(then)](const Deliver& deliver,
                                                                const std::atomic_bool* cancel) {
        QList<SearchListing::Item> items;
        const SearchListing::Counts counts = SearchListing::listFolder(folder, pattern, items, cancel);
        // The items are moved into the closure; `then` runs after they are appended, on the
        // model's thread, and only if this run was not superseded.
        deliver([this, items = std::move(items), counts, then]() mutable {
            append(std::move(items));
            if (then)
                then(counts);
        });
    });
}

void SearchListModel::searchRecursive(const QByteArray& folder, const QString& pattern,
                                      std::function<void(int found, bool finished)> report) {
    cancel();
    clear();
    base_ = folder;
    startWorker([this, folder, pattern, report = std::move(report)](const Deliver& deliver,
                                                                    const std::atomic_bool* cancel) {
        // Captures `deliver` by reference, which holds because SearchListing::searchRecursive
        // returns before this work lambda ends.
        const auto sink = [this, &deliver, report](QList<SearchListing::Item>&& batch) {
            deliver([this, report, batch = std::move(batch)]() mutable {
                append(std::move(batch));
                // The reported count is the total number of rows so far, not the size of this
                // batch.
                if (report)
                    report(int(items_.size()), false);
            });
        };
        // The final report with finished set is sent only when the walk completes; a cancelled
        // search never reports finished.
        if (SearchListing::searchRecursive(folder, pattern, folder, sink, cancel))
            deliver([this, report] {
                if (report)
                    report(int(items_.size()), true);
            });
    });
}

void SearchListModel::clear() {
    beginResetModel();
    items_.clear();
    checked_.clear();
    endResetModel();
}

void SearchListModel::append(QList<SearchListing::Item> items) {
    // An empty list adds no rows, since the insert range would end before it starts.
    if (items.isEmpty())
        return;
    const int first = int(items_.size());
    beginInsertRows({}, first, first + int(items.size()) - 1);
    items_.append(std::move(items));
    // New rows start unchecked, keeping checked_ the same length as items_.
    checked_.resize(items_.size(), false);
    endInsertRows();
}

// Returns an empty string for an out-of-range row. Otherwise it joins base_'s text and the caption
// with one slash, unless the item has a raw path.
QString SearchListModel::itemPath(int row) const {
    if (row < 0 || row >= items_.size())
        return QString();
    // A cut caption does not name the item; its real path does.
    if (!items_.at(row).rawPath.isEmpty())
        return RawPath::text(rawItemPath(row));
    const QString base = RawPath::text(base_);
    return base.endsWith(QLatin1Char('/')) ? base + items_.at(row).caption
                                           : base + QLatin1Char('/') + items_.at(row).caption;
}

QByteArray SearchListModel::rawItemPath(int row) const {
    if (row < 0 || row >= items_.size())
        return QByteArray();
    const SearchListing::Item& item = items_.at(row);
    // Without a raw path, the caption is turned back into bytes and joined to base_.
    return RawPath::child(base_, item.rawPath.isEmpty() ? RawPath::fromText(item.caption) : item.rawPath);
}

void SearchListModel::checkAll() {
    // Does nothing when there are fewer than two items.
    if (items_.size() < 2)
        return;
    checked_.fill(true);
    Q_EMIT dataChanged(index(0, 0), index(int(items_.size()) - 1, 0), {Qt::CheckStateRole});
}

int SearchListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(items_.size());
}

int SearchListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant SearchListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= items_.size())
        return {};
    const SearchListing::Item& it = items_.at(index.row());
    if (role == Qt::DisplayRole) {
        switch (index.column()) {
        case FileColumn:
            return it.caption;
        case SizeColumn:
            return it.folder ? QStringLiteral("FOLDER") : SizeText::format(it.size);
        case DateColumn:
            return SizeText::dateColumn(it.modified);
        default:
            return {};
        }
    }
    // Check boxes exist only in the file column.
    if (role == Qt::CheckStateRole && index.column() == FileColumn)
        return checked_.at(index.row()) ? Qt::Checked : Qt::Unchecked;
    if (role == Qt::DecorationRole && index.column() == FileColumn && it.folder)
        return folderIcon_;
    if (role == Qt::ToolTipRole)
        return itemPath(index.row());
    return {};
}

bool SearchListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::CheckStateRole || !index.isValid() || index.column() != FileColumn)
        return false;
    // Any value other than Qt::Checked, partial included, unticks the row.
    checked_[index.row()] = value.toInt() == Qt::Checked;
    Q_EMIT dataChanged(index, index, {Qt::CheckStateRole});
    return true;
}

Qt::ItemFlags SearchListModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index) | Qt::ItemIsDragEnabled;
    if (index.column() == FileColumn)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

QStringList SearchListModel::mimeTypes() const {
    return {QStringLiteral("text/uri-list"), DragSource::kFormat};
}

QMimeData* SearchListModel::mimeData(const QModelIndexList& indexes) const {
    // The marked items travel: ticked ones and the dragged selection, in list order.
    QList<bool> marked = checked_;
    int selected = 0;
    for (const QModelIndex& i : indexes)
        if (i.column() == FileColumn) {
            marked[i.row()] = true;
            ++selected;
        }
    QList<QUrl> urls;
    for (int row = 0; row < marked.size(); ++row)
        if (marked.at(row))
            urls.append(RawPath::toUrl(rawItemPath(row)));
    auto* data = new QMimeData;
    data->setUrls(urls);
    // The mark carries the source name and the dragged count, not the ticked rows.
    data->setData(DragSource::kFormat, DragSource::mark("search", selected));
    return data;
}
