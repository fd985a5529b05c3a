#include "files/model/filelistmodel.h"

#include "core/dragsource.h"
#include "files/model/folderreader.h"
#include "files/model/rawpath.h"

#include <QMimeData>
#include <QMimeDatabase>
#include <QThread>
#include <QUrl>

FileListModel::FileListModel(QObject* parent) : QAbstractListModel(parent) {}

FileListModel::~FileListModel() {
    stopWorker();
}

void FileListModel::stopWorker() {
    if (!worker_)
        return;
    *cancel_ = true;
    worker_->wait();
    delete worker_;
    worker_ = nullptr;
}

QString FileListModel::path(int row) const {
    if (row < 0 || row >= names_.size())
        return QString();
    const QString folder = RawPath::text(folder_);
    return folder.endsWith(QLatin1Char('/')) ? folder + names_.at(row)
                                             : folder + QLatin1Char('/') + names_.at(row);
}

QByteArray FileListModel::rawPath(int row) const {
    if (row < 0 || row >= names_.size())
        return QByteArray();
    return RawPath::child(folder_, raw_.at(row).isEmpty() ? RawPath::fromText(names_.at(row)) : raw_.at(row));
}

void FileListModel::reread(std::function<void()> then) {
    stopWorker();
    reading_ = true;
    const quint64 generation = ++generation_;
    cancel_ = std::make_shared<std::atomic_bool>(false);
    worker_ = QThread::create([this, generation, then = std::move(then), cancel = cancel_, folder = folder_,
                               mask = mask_, hidden = hidden_] {
        QStringList names;
        QList<QByteArray> raw;
        const bool ok = FolderReader::files(folder, mask, {hidden}, names, cancel.get(), &raw);
        if (*cancel)
            return;
        QMetaObject::invokeMethod(
            this,
            [this, generation, then, names = std::move(names), raw = std::move(raw), ok]() mutable {
                if (generation != generation_)
                    return;
                install(std::move(names), std::move(raw), ok);
                if (then)
                    then();
            },
            Qt::QueuedConnection);
    });
    worker_->start();
}

void FileListModel::rereadNow() {
    stopWorker();
    ++generation_;
    QStringList names;
    QList<QByteArray> raw;
    const bool ok = FolderReader::files(folder_, mask_, {hidden_}, names, nullptr, &raw);
    install(std::move(names), std::move(raw), ok);
}

void FileListModel::install(QStringList names, QList<QByteArray> raw, bool ok) {
    beginResetModel();
    names_ = std::move(names);
    raw_ = std::move(raw);
    iconsOn_ = names_.size() < kIconLimit;
    reading_ = false;
    endResetModel();
    Q_EMIT readFinished(ok);
}

int FileListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(names_.size());
}

QVariant FileListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= names_.size())
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return names_.at(index.row());
    case Qt::DecorationRole:
        return iconsOn_ ? QVariant(iconFor(names_.at(index.row()))) : QVariant();
    case Qt::ToolTipRole:
        return path(index.row());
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

QIcon FileListModel::iconFor(const QString& name) {
    static QHash<QString, QIcon> cache;
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString key = dot > 0 ? name.mid(dot + 1).toLower() : QString();
    auto it = cache.constFind(key);
    if (it != cache.constEnd())
        return *it;
    static const QMimeDatabase db;
    const QMimeType type = db.mimeTypeForFile(name, QMimeDatabase::MatchExtension);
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
    cache.insert(key, icon);
    return icon;
}
