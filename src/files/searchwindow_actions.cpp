// What the Search window does to the marked items.
#include "files/fileoperationrunner.h"
#include "files/filepanel.h"
#include "files/model/deletequestion.h"
#include "files/model/rawpath.h"
#include "files/model/searchlistmodel.h"
#include "files/searchwindow.h"
#include "ui/dialogs.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QToolButton>
#include <QTreeView>
#include <QUrl>

#include <sys/stat.h>

// A row counts as marked when it is checked in the model or selected in the view. A row that is
// both is listed once, and rows come in ascending order because the scan runs from 0 upward. With
// nothing marked the list is empty.
QList<int> SearchWindow::markedRows() const {
    QList<int> rows;
    const QItemSelectionModel* selection = view_->selectionModel();
    for (int row = 0; row < model_->rowCount(); ++row)
        if (model_->isChecked(row) || selection->isRowSelected(row, {}))
            rows.append(row);
    return rows;
}

// The same rows as markedRows, given as text paths for the signals and desktop calls that take a
// QString.
QStringList SearchWindow::markedPaths() const {
    QStringList paths;
    for (int row : markedRows())
        paths.append(model_->itemPath(row));
    return paths;
}

// The marked rows as raw byte paths, which the file operations take, so names that do not decode
// to text still reach them.
QList<QByteArray> SearchWindow::markedRawPaths() const {
    QList<QByteArray> paths;
    for (int row : markedRows())
        paths.append(model_->rawItemPath(row));
    return paths;
}

// Each marked row is named once in the question, with a trailing slash for a folder. For example,
// three marked rows that include the folder "docs" give "(3)" and list "docs/". The paths go to
// the trash only after the user confirms, and then the listing is reloaded.
void SearchWindow::deleteMarked() {
    const QList<int> rows = markedRows();
    if (rows.isEmpty())
        return;
    QStringList names;
    QList<QByteArray> paths;
    for (int row : rows) {
        const SearchListing::Item& item = model_->item(row);
        names.append(item.folder ? item.caption + QLatin1Char('/') : item.caption);
        paths.append(model_->rawItemPath(row));
    }
    const QString question =
        QStringLiteral("Are you sure you want to delete selected files? (%1)").arg(rows.size());
    if (!Dialogs::confirm(this, DeleteQuestion::withNames(question, names)))
        return;
    FileOperationRunner::deleteToTrash(this, paths);
    refresh();
}

// The target folder is chosen in a dialog and encoded with QFile::encodeName to match the raw
// source paths. An empty choice stops before any operation runs. The listing is reloaded
// afterwards either way.
void SearchWindow::copyOrMoveMarked(bool move) {
    const QList<QByteArray> paths = markedRawPaths();
    if (paths.isEmpty())
        return;
    const QString target = FilePanel::chooseFolderFor(this, QString());
    if (target.isEmpty())
        return;
    FileOperationRunner::intoFolder(this, move ? FileOperations::Kind::Move : FileOperations::Kind::Copy,
                                    paths, QFile::encodeName(target));
    refresh();
}

void SearchWindow::createFolder() {
    // Creates "New Folder" in the window's path with mode 0777, which the process umask narrows.
    // If mkdir fails, for example because that name already exists, nothing is shown and nothing
    // is refreshed.
    if (::mkdir(RawPath::child(path_, "New Folder").constData(), 0777) == 0)
        refresh();
}

void SearchWindow::renameCurrent() {
    const QModelIndex current = view_->currentIndex();
    const QString text = nameBox_->text();
    // A text of a single space is treated like an empty one, so nothing is renamed to it.
    if (!current.isValid() || text.isEmpty() || text == QLatin1String(" "))
        return;
    const QByteArray source = model_->rawItemPath(current.row());
    // The name is checked before any operation runs. A problem is shown together with the source
    // path, and nothing is renamed.
    if (const QString problem = FileOperations::nameProblem(text); !problem.isEmpty()) {
        Dialogs::error(
            this,
            QStringLiteral("Could not rename %1.\n%2").arg(FileOperations::displayPath(source), problem));
        return;
    }
    // The target is built from the window's path_ and the new name, and is passed as one Rename
    // operation.
    FileOperationRunner::run(
        this, {{FileOperations::Kind::Rename, source, RawPath::child(path_, RawPath::fromText(text))}});
    refresh();
}

void SearchWindow::find(bool next) {
    const int count = model_->rowCount();
    const QString text = findBox_->text().toLower();
    // Lists of two rows or fewer are not searched. Matching is a case-insensitive substring test
    // on the caption.
    if (count <= 2 || text.isEmpty())
        return;
    int from = 0;
    if (next) {
        const QModelIndex current = view_->currentIndex();
        if (!current.isValid())
            return;
        // Searching for the next match starts after the current row and stops at the end without
        // wrapping. Without a current row it does nothing.
        from = current.row() + 1;
    }
    for (int row = from; row < count; ++row) {
        if (model_->item(row).caption.toLower().contains(text)) {
            const QModelIndex index = model_->index(row, 0);
            // Select adds the row to the existing selection, so rows found earlier stay selected
            // and also count as marked.
            view_->selectionModel()->setCurrentIndex(index,
                                                     QItemSelectionModel::Select | QItemSelectionModel::Rows);
            view_->scrollTo(index);
            return;
        }
    }
}

void SearchWindow::addToPlaylist() {
    QStringList files;
    // The order is kept. Consecutive files gather into one request, and each folder first flushes
    // the files before it, then goes out as its own request. For example, a, b, dir, c gives [a,
    // b], then dir, then [c].
    for (const QString& path : markedPaths()) {
        if (QFileInfo(path).isDir()) {
            if (!files.isEmpty()) {
                Q_EMIT addToPlaylistRequested(files);
                files.clear();
            }
            Q_EMIT addFolderToPlaylistRequested(path);
        } else {
            files.append(path);
        }
    }
    if (!files.isEmpty())
        Q_EMIT addToPlaylistRequested(files);
}

void SearchWindow::openItem(int row) {
    if (row < 0 || row >= model_->rowCount())
        return;
    const QString path = model_->itemPath(row);
    // A folder opens inside this window by changing the path and running go. A file goes to the
    // desktop's default handler when wButton_ is checked, and otherwise to openFileRequested.
    if (model_->item(row).folder) {
        setPath(model_->rawItemPath(row));
        go();
    } else if (wButton_->isChecked()) {
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    } else {
        Q_EMIT openFileRequested(path);
    }
}
