#pragma once

#include "ui/filecursor.h"

#include <QObject>

class FileListModel;
class FileListView;

// The file list's entries and current entry, offered to the panels that step through it. A child of
// the file panel, so it lives as long as the list it reads.
class FileListCursor final : public QObject, public FileCursor {
    Q_OBJECT
public:
    FileListCursor(FileListModel* model, FileListView* view, QObject* parent)
        : QObject(parent), model_(model), view_(view) {}

    int count() const override;
    int current() const override;
    QString path(int row) const override;
    void setCurrent(int row) override;

private:
    FileListModel* model_;
    FileListView* view_;
};
