#pragma once

#include <QListWidget>

class DragHintWindow;

// The folder list: the root, each ancestor, the current folder and its subfolders. Two columns when
// wider than 500 pixels. A drag source for folders and a drop target for files.
class FolderList final : public QListWidget {
    Q_OBJECT
public:
    explicit FolderList(QWidget* parent = nullptr);

    // Paths here are the folders' real bytes on disk.
    void showFolder(const QByteArray& folder, bool hidden);
    const QByteArray& folder() const { return folder_; }
    // The full path of the highlighted entry (not necessarily the current folder).
    QByteArray highlightedPath() const;
    QByteArray pathAt(int row) const;
    // Highlights (without opening) the first entry below the top whose text contains `name`.
    void highlightContaining(const QString& name);
    void setRowHeight(int height);
    int rowHeight() const { return rowHeight_; }
    void setHintAnchor(QWidget* anchor) { hintAnchor_ = anchor; }
    // "copy to" or "move to", shown in the drag hint.
    void setMoveMode(bool move) { moveMode_ = move; }

Q_SIGNALS:
    void folderOpened(const QByteArray& path);
    void quickLookRequested(const QByteArray& path, const QPoint& globalPos);
    void hovered(const QString& pathText);
    // Files dropped on the entry `target`; `fromSearch` when they came from the Search window's list.
    void filesDropped(const QList<QByteArray>& paths, const QByteArray& target, bool fromSearch,
                      bool hitEntry);
    void keyCommand(int key, Qt::KeyboardModifiers modifiers);

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QList<QListWidgetItem*>& items) const override;

private:
    void updateColumns();
    // The current folder's entry is the list's font in bold.
    void emboldenCurrentFolder();
    bool acceptsSource(const QMimeData* data) const;
    QString hintFirstLine(const QMimeData* data) const;

    QByteArray folder_;
    int currentFolderRow_ = -1;
    int rowHeight_ = 20;
    QWidget* hintAnchor_ = nullptr;
    DragHintWindow* hint_ = nullptr;
    bool moveMode_ = false;
    QByteArray lastHover_;
};
