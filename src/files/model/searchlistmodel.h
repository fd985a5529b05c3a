#pragma once

#include "files/model/searchlisting.h"

#include <QAbstractTableModel>
#include <QIcon>

// The Search window's list: caption, size and date columns, folders with a folder picture, a check
// box in front of every item. Item paths are relative to the path label.
class SearchListModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { FileColumn, SizeColumn, DateColumn, ColumnCount };

    explicit SearchListModel(QObject* parent = nullptr);

    void setBase(const QString& folder) { base_ = folder; }
    const QString& base() const { return base_; }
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
    QString base_;
    QList<SearchListing::Item> items_;
    QList<bool> checked_;
    QIcon folderIcon_;
};
