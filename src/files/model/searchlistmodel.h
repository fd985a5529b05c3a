#pragma once

#include "files/model/searchlisting.h"

#include <QAbstractTableModel>
#include <QIcon>

#include <atomic>
#include <functional>
#include <memory>

class QThread;

// The Search window's list: caption, size and date columns, folders with a folder picture, a check
// box in front of every item. Item paths are relative to the path label. Folders are read on a worker
// thread; starting a listing or a search drops the list and cancels the one still running.
class SearchListModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { FileColumn, SizeColumn, DateColumn, ColumnCount };

    explicit SearchListModel(QObject* parent = nullptr);
    ~SearchListModel() override;

    // Folders here are their real bytes on disk.
    // Lists the entries of `folder` that match `pattern`; `then` runs on this thread once they are in.
    void listFolder(const QByteArray& folder, const QString& pattern,
                    std::function<void(const SearchListing::Counts&)> then);
    // Searches `folder` and everything below it; hits stream in, `report` gets the running count and
    // whether the search is over.
    void searchRecursive(const QByteArray& folder, const QString& pattern,
                         std::function<void(int found, bool finished)> report);
    void cancel();

    void setBase(const QByteArray& folder) { base_ = folder; }
    const QByteArray& base() const { return base_; }
    void clear();
    void append(QList<SearchListing::Item> items);
    void setFolderIcon(const QIcon& icon) { folderIcon_ = icon; }

    const SearchListing::Item& item(int row) const { return items_.at(row); }
    // The item's path as text (for display and other panels) and as the real bytes on disk (for
    // file operations).
    QString itemPath(int row) const;
    QByteArray rawItemPath(int row) const;
    bool isChecked(int row) const { return checked_.value(row); }
    void checkAll();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;

private:
    // Runs `work` on a fresh worker; what it hands back through `deliver` is dropped once superseded.
    using Deliver = std::function<void(std::function<void()>)>;
    void startWorker(std::function<void(const Deliver& deliver, const std::atomic_bool* cancel)> work);

    QByteArray base_;
    QList<SearchListing::Item> items_;
    QList<bool> checked_;
    QIcon folderIcon_;
    QThread* worker_ = nullptr;
    std::shared_ptr<std::atomic_bool> cancel_;
    quint64 generation_ = 0;
};
