#pragma once

#include <QListView>

// The playlist list: drags within the list move an entry; files and folders dropped from elsewhere
// are added; Del removes the selected entries.
class PlaylistView final : public QListView {
    Q_OBJECT
public:
    explicit PlaylistView(QWidget* parent = nullptr);

Q_SIGNALS:
    // `to` is the row under the drop point, -1 below the last row.
    void moveRequested(int from, int to);
    void filesDropped(const QStringList& files, const QStringList& folders);
    void deletePressed();
    void entryActivated(int row);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};
