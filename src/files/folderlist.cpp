/*
 * Shows a folder as an indented list: the root and each ancestor, indented two spaces per level,
 * then the folder's subfolders one level deeper. Each item keeps its raw path under a custom role,
 * separate from its display text. Double click, Enter, a click near the right edge and hovering
 * are reported by signals rather than acted on here. Items are dragged out as file URLs. Drops are
 * accepted only when the data is marked as coming from the file list or the Search window; a hint
 * window shows during the drag, and the dropped local paths are passed on.
 */
#include "files/folderlist.h"

#include "core/dragsource.h"
#include "files/draghintwindow.h"
#include "files/model/folderreader.h"
#include "files/model/rawpath.h"

#include <QAbstractItemView>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QUrl>

namespace {
// Role holding each item's raw path bytes; the display text cannot serve, since it carries
// indentation and has line breaks replaced.
constexpr int kPathRole = Qt::UserRole + 1;
constexpr int kTwoColumnWidth = 500;
// Width in pixels of the strip at the right edge of the viewport where a left click asks for a
// quick look.
constexpr int kQuickLookZone = 50;
} // namespace

FolderList::FolderList(QWidget* parent) : QListWidget(parent) {
    setObjectName(QStringLiteral("DirectoryListBox1"));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(false);
    setDragDropMode(QAbstractItemView::DragDrop);
    setMouseTracking(true);
    setUniformItemSizes(true);
    setIconSize(QSize(16, 16));
    // Parented to the list, so it is deleted with it; shown and hidden by the drag handlers below.
    hint_ = new DragHintWindow(this);
    // Double click or Enter opens, whatever the style says about single-click activation.
    connect(this, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { Q_EMIT folderOpened(item->data(kPathRole).toByteArray()); });
}

namespace {

// One line per entry, whatever the name holds.
QString oneLine(QString name) {
    // Replaces each line break with a single visible symbol so that a name holding one still takes
    // one row.
    return name.replace(QLatin1Char('\n'), QChar(0x21B5));
}

} // namespace

void FolderList::showFolder(const QByteArray& folder, bool hidden) {
    folder_ = folder;
    clear();
    const QIcon closed(QStringLiteral(":/files/folder.svg"));
    // Each parent is prepended until "/" or an empty path is reached, so the chain runs from the
    // top down to the folder itself.
    QList<QByteArray> chain{folder};
    while (chain.first() != "/" && !chain.first().isEmpty())
        chain.prepend(RawPath::parent(chain.first()));
    int depth = 0;
    for (const QByteArray& path : chain) {
        const QString name =
            path == "/" ? QStringLiteral("/") : oneLine(RawPath::text(RawPath::fileName(path)));
        // Indentation grows by two spaces per level; the first entry of the chain has none.
        auto* item = new QListWidgetItem(closed, QString(depth * 2, QLatin1Char(' ')) + name, this);
        item->setData(kPathRole, path);
        item->setToolTip(RawPath::text(path));
        ++depth;
    }
    // The list was cleared and holds only the chain so far, so the last row is the folder itself;
    // subfolders added later come after it and do not move it.
    currentFolderRow_ = count() - 1;
    emboldenCurrentFolder();
    QStringList subfolders;
    QList<QByteArray> raw;
    // Fills display names and, in step with them, the raw names; an empty raw name falls back
    // below to the display name turned back into bytes.
    FolderReader::folders(folder, hidden, subfolders, &raw);
    const QString prefix(depth * 2, QLatin1Char(' '));
    for (qsizetype i = 0; i < subfolders.size(); ++i) {
        auto* item = new QListWidgetItem(closed, prefix + oneLine(subfolders.at(i)), this);
        item->setData(
            kPathRole,
            RawPath::child(folder, raw.at(i).isEmpty() ? RawPath::fromText(subfolders.at(i)) : raw.at(i)));
    }
    // Makes the folder's row current without selecting it, so highlightedPath() falls back to the
    // current item until the user selects something.
    setCurrentRow(int(chain.size()) - 1, QItemSelectionModel::NoUpdate);
    updateColumns();
}

QByteArray FolderList::pathAt(int row) const {
    const QListWidgetItem* it = item(row);
    return it ? it->data(kPathRole).toByteArray() : QByteArray();
}

QByteArray FolderList::highlightedPath() const {
    const QList<QListWidgetItem*> sel = selectedItems();
    if (!sel.isEmpty())
        return sel.first()->data(kPathRole).toByteArray();
    return currentItem() ? currentItem()->data(kPathRole).toByteArray() : folder_;
}

void FolderList::highlightContaining(const QString& name) {
    // With one row or fewer there is at most the root to pick, and an empty name would match every
    // row.
    if (count() <= 1 || name.isEmpty())
        return;
    const QString needle = name.toLower();
    for (int row = 0; row < count(); ++row) {
        // trimmed() strips the indentation before the case-insensitive substring test; the scan
        // starts at row 0, and the first match wins.
        if (item(row)->text().trimmed().toLower().contains(needle)) {
            setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
            scrollToItem(item(row));
            return;
        }
    }
}

void FolderList::emboldenCurrentFolder() {
    if (QListWidgetItem* current = item(currentFolderRow_)) {
        QFont bold = font();
        bold.setBold(true);
        current->setFont(bold);
    }
}

void FolderList::changeEvent(QEvent* event) {
    QListWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        emboldenCurrentFolder();
}

void FolderList::setRowHeight(int height) {
    rowHeight_ = height;
    updateColumns();
}

void FolderList::updateColumns() {
    const int w = viewport()->width();
    if (width() > kTwoColumnWidth) {
        // Entries run down the first column and continue in the second, as in a multi-column list box.
        setFlow(QListView::TopToBottom);
        setWrapping(true);
        setResizeMode(QListView::Adjust);
        // Cells are half the viewport wide, so two fit side by side; for example, a 600 pixel
        // viewport gives 299 pixel cells.
        setGridSize(QSize(w / 2 - 1, rowHeight_));
    } else {
        setFlow(QListView::TopToBottom);
        setWrapping(false);
        // qMax keeps the grid width at least 1 when the viewport is only a few pixels wide.
        setGridSize(QSize(qMax(1, w - 2), rowHeight_)); // keeps every entry rowHeight_ high
    }
}

void FolderList::resizeEvent(QResizeEvent* event) {
    QListWidget::resizeEvent(event);
    updateColumns();
}

void FolderList::mousePressEvent(QMouseEvent* event) {
    QListWidget::mousePressEvent(event);
    const QPoint pos = event->position().toPoint();
    QListWidgetItem* it = itemAt(pos);
    // Runs after the base press, so selection has already moved. For example, with a 300 pixel
    // viewport, only x above 250 counts.
    if (it && event->button() == Qt::LeftButton && pos.x() > viewport()->width() - kQuickLookZone)
        Q_EMIT quickLookRequested(it->data(kPathRole).toByteArray(), event->globalPosition().toPoint());
}

void FolderList::mouseMoveEvent(QMouseEvent* event) {
    QListWidget::mouseMoveEvent(event);
    if (const QListWidgetItem* it = itemAt(event->position().toPoint())) {
        const QByteArray path = it->data(kPathRole).toByteArray();
        // Emits only when the pointer reaches a different entry, not on every move within one row.
        if (path != lastHover_) {
            lastHover_ = path;
            Q_EMIT hovered(RawPath::text(path));
        }
    }
}

void FolderList::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (const QListWidgetItem* it = currentItem())
            Q_EMIT folderOpened(it->data(kPathRole).toByteArray());
        return;
    // These keys are forwarded whatever the modifiers. Ctrl+R, Ctrl+F and keypad plus are
    // forwarded only with those modifiers; everything else goes to the base list.
    case Qt::Key_Delete:
    case Qt::Key_F2:
    case Qt::Key_F5:
    case Qt::Key_Backspace:
        Q_EMIT keyCommand(event->key(), event->modifiers());
        return;
    case Qt::Key_R:
    case Qt::Key_F:
        if (event->modifiers() & Qt::ControlModifier) {
            Q_EMIT keyCommand(event->key(), event->modifiers());
            return;
        }
        break;
    case Qt::Key_Plus:
        if (event->modifiers() & Qt::KeypadModifier) {
            Q_EMIT keyCommand(event->key(), event->modifiers());
            return;
        }
        break;
    default:
        break;
    }
    QListWidget::keyPressEvent(event);
}

QStringList FolderList::mimeTypes() const {
    return {QStringLiteral("text/uri-list")};
}

QMimeData* FolderList::mimeData(const QList<QListWidgetItem*>& items) const {
    QList<QUrl> urls;
    // Each item becomes a URL built from its raw path, so folders can be dragged out to other
    // programs.
    for (const QListWidgetItem* it : items)
        urls.append(RawPath::toUrl(it->data(kPathRole).toByteArray()));
    auto* data = new QMimeData;
    data->setUrls(urls);
    return data;
}

bool FolderList::acceptsSource(const QMimeData* data) const {
    return DragSource::isFileList(data) || DragSource::isSearchWindow(data);
}

QString FolderList::hintFirstLine(const QMimeData* data) const {
    const QString source = DragSource::of(data);
    // The count follows the first colon of the source tag. "files:3" gives "3 file(s)", while
    // another source with a positive count gives "Selected items". A zero or unreadable count
    // gives an empty first line.
    const int selected = source.section(QLatin1Char(':'), 1).toInt();
    if (selected <= 0)
        return QString();
    return source.startsWith(QLatin1String("files:")) ? QStringLiteral("%1 file(s)").arg(selected)
                                                      : QStringLiteral("Selected items");
}

void FolderList::dragEnterEvent(QDragEnterEvent* event) {
    if (acceptsSource(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void FolderList::dragMoveEvent(QDragMoveEvent* event) {
    if (!acceptsSource(event->mimeData())) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // The proposed action is accepted even over empty space; only the hint is hidden there.
    const QListWidgetItem* it = itemAt(event->position().toPoint());
    if (!it) {
        hint_->hide();
        return;
    }
    // Three lines: what is dragged, the verb chosen by moveMode_, and the target entry's full
    // path.
    const QString text = hintFirstLine(event->mimeData()) + QLatin1Char('\n') +
                         (moveMode_ ? tr("move to") : tr("copy to")) + QLatin1Char('\n') +
                         RawPath::text(it->data(kPathRole).toByteArray());
    QWidget* anchor = hintAnchor_ ? hintAnchor_ : this;
    hint_->showText(text, anchor->mapToGlobal(QPoint(1, 1)));
}

void FolderList::dragLeaveEvent(QDragLeaveEvent* event) {
    hint_->hide();
    QListWidget::dragLeaveEvent(event);
}

void FolderList::dropEvent(QDropEvent* event) {
    hint_->hide();
    if (!acceptsSource(event->mimeData())) {
        event->ignore();
        return;
    }
    const QListWidgetItem* it = itemAt(event->position().toPoint());
    QList<QByteArray> paths;
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile())
            paths.append(RawPath::fromUrl(url));
    const bool fromSearch = DragSource::isSearchWindow(event->mimeData());
    // Reported to the drag source as a copy, whatever moveMode_ says.
    event->setDropAction(Qt::CopyAction);
    event->accept();
    // Non-local URLs were skipped, so paths can be empty. A drop on empty space sends an empty
    // target with hitEntry false.
    Q_EMIT filesDropped(paths, it ? it->data(kPathRole).toByteArray() : QByteArray(), fromSearch,
                        it != nullptr);
}
