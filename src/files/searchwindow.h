#pragma once

#include <QWidget>

#include <functional>

class DriveBox;
class QLabel;
class QLineEdit;
class QToolButton;
class QTreeView;
class SearchListModel;

// The touch-style Search window: one folder (or search results) as a list with check boxes, size and
// date; file operations on the ticked or selected items; a drag source for the folder list.
// Created once at start and only shown and hidden.
class SearchWindow final : public QWidget {
    Q_OBJECT
public:
    explicit SearchWindow(QWidget* parent = nullptr);

    // Folders are their real bytes on disk; the text forms are for paths the user typed or chose.
    // Clears the list, sets the path label and lists `folder`'s entries matching `pattern` on a worker
    // thread; `then` runs once they are in (not when a newer listing replaced this one).
    void listFolder(const QByteArray& folder, const QString& pattern, std::function<void()> then = {});
    void listFolder(const QString& folder, const QString& pattern, std::function<void()> then = {});
    // Clears the list and searches `folder` and everything below it; hits stream in.
    void searchRecursive(const QByteArray& folder, const QString& pattern);

    void go();
    void refresh();
    void up();
    // Navigates to the part of the path label under x (as a click there would).
    QByteArray pathAtLabelX(int x, int labelWidth) const;
    void setPath(const QByteArray& path);
    void setPath(const QString& path);
    const QByteArray& path() const { return path_; }
    QString countText() const;
    int pathLabelWidth() const;
    void showAt(const QPoint& topLeft, int width);
    void setTouchMode(bool touch);

    SearchListModel* model() const { return model_; }
    QTreeView* view() const { return view_; }
    // Ticked or selected items, in list order.
    QList<int> markedRows() const;
    QStringList markedPaths() const;
    QList<QByteArray> markedRawPaths() const;

    void deleteMarked();
    void copyOrMoveMarked(bool move);
    void createFolder();
    void renameCurrent();
    void find(bool next);

Q_SIGNALS:
    void openInFilePanel(const QByteArray& folder);
    void addToPlaylistRequested(const QStringList& paths);
    void addFolderToPlaylistRequested(const QString& folder);
    void openFileRequested(const QString& path);
    void focusFolderSearchRequested();
    void trashRequested();
    void favoriteFoldersRequested(const QPoint& globalPos);
    void searchFinished();
    // A folder listing is in the list.
    void listed();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildLayout();
    void addToPlaylist();
    void openItem(int row);
    void updateColumns();
    void applyListStyle(bool gridLines);

    QByteArray path_;
    DriveBox* driveBox_ = nullptr;
    QLabel* countLabel_ = nullptr;
    QLineEdit* findBox_ = nullptr;
    QLabel* pathLabel_ = nullptr;
    QTreeView* view_ = nullptr;
    SearchListModel* model_ = nullptr;
    QLineEdit* nameBox_ = nullptr;
    QToolButton* wButton_ = nullptr;
    QToolButton* gridButton_ = nullptr;
};
