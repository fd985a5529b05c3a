#pragma once

#include "files/model/filemask.h"

#include <QAbstractListModel>
#include <QHash>
#include <QIcon>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>

class QThread;

// The file list: the current folder's files that match the mask, sorted by name. Folders are read on
// a worker thread; a newer read replaces an older one that has not finished.
class FileListModel final : public QAbstractListModel {
    Q_OBJECT
public:
    // Below this many entries each entry gets its type's icon; at or above it the icon places stay blank.
    static constexpr int kIconLimit = 2500;

    explicit FileListModel(QObject* parent = nullptr);
    ~FileListModel() override;

    // The folder's real bytes on disk.
    void setFolder(const QByteArray& folder);
    const QByteArray& folder() const { return folder_; }
    void setMask(const QString& mask) { mask_ = FileMask(mask); }
    const FileMask& mask() const { return mask_; }
    void setShowHidden(bool on) { hidden_ = on; }
    bool showHidden() const { return hidden_; }
    // The icon size is chosen at the re-read.
    void setIconSize(int side) { iconSide_ = side; }

    // Starts a re-read; `then` runs on this thread once the new entries are in (not when superseded).
    void reread(std::function<void()> then = {});
    // Re-reads on the calling thread (start-up, tests).
    void rereadNow();
    // After a change in the folder: re-reads it on the worker thread and takes over the difference row
    // by row, so a view keeps its selection, current entry and scroll position. While a re-read runs,
    // the update waits for it.
    void update();
    bool isReading() const { return reading_; }

    const QStringList& names() const { return names_; }
    QString name(int row) const { return names_.value(row); }
    // The path as text for other panels: a path that is not valid text comes as LocalPath::reach()
    // gives it, which finds the file all the same.
    QString path(int row) const;
    // The real path on disk: what file operations act on.
    QByteArray rawPath(int row) const;
    bool iconsOn() const { return iconsOn_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;

    // The icon shown for a file name (by its type), cached by extension.
    static QIcon iconFor(const QString& name);

Q_SIGNALS:
    void readFinished(bool ok);
    // An update() took over the folder's changes.
    void updated();

private:
    void startRead(bool inPlace, std::function<void()> then);
    void install(QStringList names, QList<QByteArray> raw, bool ok);
    void takeOver(QStringList names, QList<QByteArray> raw);
    // The row's name as the file system has it, as a key.
    static QString keyOf(const QStringList& names, const QList<QByteArray>& raw, qsizetype row);
    void stopWorker();

    QByteArray folder_;
    bool folderIsText_ = true; // the folder's path is valid text
    FileMask mask_;
    bool hidden_ = false;
    int iconSide_ = 16;
    bool iconsOn_ = true;
    bool reading_ = false;
    bool updateAfterRead_ = false;
    QStringList names_;
    QList<QByteArray> raw_; // per row: the real name where it is not valid text, else empty
    QThread* worker_ = nullptr;
    std::shared_ptr<std::atomic_bool> cancel_;
    quint64 generation_ = 0;
};
