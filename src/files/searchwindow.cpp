/*
 * Builds the Search window around a SearchListModel shown in a tree view and routes its buttons
 * and keys to file actions. Every folder change goes through setPath(), which keeps path_, the
 * model's base and the path label in step; listFolder() and searchRecursive() hand the work to the
 * model and update the count label from its callbacks. The path label works as a breadcrumb, with
 * pathAtLabelX() mapping a click position to a leading part of path_. An event filter on the label
 * and the view handles clicks there, Delete and Ctrl+F.
 */
#include "files/searchwindow.h"

#include "core/viewrules.h"
#include "files/drivebox.h"
#include "files/fileoperationrunner.h"
#include "files/filepanel.h"
#include "files/model/rawpath.h"
#include "files/model/searchlistmodel.h"
#include "files/propertiesdialog.h"
#include "ui/dialogs.h"
#include "ui/toolbutton.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QStandardPaths>
#include <QToolButton>
#include <QTreeView>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Fixed widths for the Size and Date columns; the File column stretches to fill what is left.
constexpr int kSizeColumn = 85;
constexpr int kDateColumn = 140;

// Every button made through this helper gets the same size.
QToolButton* button(QWidget* parent, const char* name, const QString& icon, const QString& hint) {
    return makeToolButton(parent, name, QIcon(icon), hint, 28);
}

} // namespace

// The model exists before buildLayout(), which attaches it to the view and connects Check all to
// it.
SearchWindow::SearchWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("SearchForm"));
    setWindowTitle(QStringLiteral("Search"));
    model_ = new SearchListModel(this);
    model_->setFolderIcon(QIcon(QStringLiteral(":/files/folder.svg")));
    buildLayout();
    resize(734, 462);
}

void SearchWindow::buildLayout() {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 4);
    column->setSpacing(3);

    auto* top = new QHBoxLayout;
    auto* close =
        button(this, "SpeedButtonClose", QStringLiteral(":/files/close.svg"), QStringLiteral("Close"));
    driveBox_ = new DriveBox(this);
    driveBox_->setObjectName(QStringLiteral("DriveComboBox2"));
    // Keeps room for about 14 characters even when the current entry is shorter.
    driveBox_->setMinimumContentsLength(14);
    countLabel_ = new QLabel(QStringLiteral("Items:"), this);
    countLabel_->setObjectName(QStringLiteral("LabelItems"));
    auto* findNext =
        button(this, "SpeedButtonFindNext", QStringLiteral(":/files/find.svg"), QStringLiteral("Find next"));
    findBox_ = new QLineEdit(this);
    findBox_->setObjectName(QStringLiteral("EditFind"));
    findBox_->setPlaceholderText(QStringLiteral("Search"));
    findBox_->setFixedWidth(160);
    top->addWidget(close);
    top->addWidget(driveBox_);
    top->addWidget(countLabel_, 1);
    top->addWidget(findNext);
    top->addWidget(findBox_);
    column->addLayout(top);

    auto* pathRow = new QHBoxLayout;
    auto* toPanel = new QPushButton(QStringLiteral("<"), this);
    toPanel->setObjectName(QStringLiteral("ButtonToPanel"));
    toPanel->setToolTip(QStringLiteral("Show this folder in the file panel"));
    toPanel->setFixedWidth(32);
    pathLabel_ = new QLabel(this);
    pathLabel_->setObjectName(QStringLiteral("LabelPath"));
    // The hand cursor marks the label as clickable; the clicks themselves reach eventFilter()
    // through the filter installed next.
    pathLabel_->setCursor(Qt::PointingHandCursor);
    pathLabel_->installEventFilter(this);
    pathRow->addWidget(toPanel);
    pathRow->addWidget(pathLabel_);
    pathRow->addStretch(1);
    column->addLayout(pathRow);

    view_ = new QTreeView(this);
    view_->setObjectName(QStringLiteral("ListView1"));
    view_->setModel(model_);
    view_->setRootIsDecorated(false);
    view_->setHeaderHidden(true);
    view_->setUniformRowHeights(true);
    view_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setDragEnabled(true);
    // Items can be dragged out to other widgets, but nothing can be dropped here.
    view_->setDragDropMode(QAbstractItemView::DragOnly);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setAllColumnsShowFocus(true);
    // "File" takes what the fixed "Size" and "Date" columns leave, on every resize.
    view_->header()->setStretchLastSection(false);
    view_->header()->setMinimumSectionSize(40);
    view_->header()->setSectionResizeMode(SearchListModel::FileColumn, QHeaderView::Stretch);
    view_->header()->setSectionResizeMode(SearchListModel::SizeColumn, QHeaderView::Fixed);
    view_->header()->setSectionResizeMode(SearchListModel::DateColumn, QHeaderView::Fixed);
    view_->header()->resizeSection(SearchListModel::SizeColumn, kSizeColumn);
    view_->header()->resizeSection(SearchListModel::DateColumn, kDateColumn);
    applyListStyle(false);
    // Lets eventFilter() take Delete and Ctrl+F before the view does.
    view_->installEventFilter(this);
    column->addWidget(view_, 1);

    auto* renameRow = new QHBoxLayout;
    auto* rename = new QPushButton(QStringLiteral("A -> B"), this);
    rename->setObjectName(QStringLiteral("ButtonRename"));
    rename->setToolTip(QStringLiteral("Rename file"));
    nameBox_ = new QLineEdit(this);
    nameBox_->setObjectName(QStringLiteral("EditName"));
    renameRow->addWidget(rename);
    renameRow->addWidget(nameBox_, 1);
    column->addLayout(renameRow);

    auto* bottom = new QHBoxLayout;
    auto* upButton = button(this, "SpeedButtonUp", QStringLiteral(":/files/up.svg"), QStringLiteral("Up"));
    auto* refreshButton =
        button(this, "SpeedButtonRefresh", QStringLiteral(":/files/refresh.svg"), QStringLiteral("Refresh"));
    auto* favorites = button(this, "SpeedButtonFavorites", QStringLiteral(":/files/star.svg"),
                             QStringLiteral("Your favorite folders"));
    auto* desktop = button(this, "SpeedButtonDesktop", QStringLiteral(":/files/desktop.svg"),
                           QStringLiteral("Go to Desktop"));
    auto* del = button(this, "SpeedButtonDelete", QStringLiteral(":/files/delete.svg"),
                       QStringLiteral("Delete selected files and folders"));
    auto* trash =
        button(this, "SpeedButtonTrash", QStringLiteral(":/files/trash.svg"), QStringLiteral("Recycle Bin"));
    auto* info =
        button(this, "SpeedButtonInfo", QStringLiteral(":/files/info.svg"), QStringLiteral("Show file info"));
    auto* copy = button(this, "SpeedButtonCopy", QStringLiteral(":/files/copy.svg"),
                        QStringLiteral("Copy selected files and folders"));
    auto* move = button(this, "SpeedButtonMove", QStringLiteral(":/files/move.svg"),
                        QStringLiteral("Move selected files and folders"));
    auto* newFolder = button(this, "SpeedButtonNewFolder", QStringLiteral(":/files/newfolder.svg"),
                             QStringLiteral("Create new folder"));
    gridButton_ =
        button(this, "SpeedButtonGrid", QStringLiteral(":/files/grid.svg"), QStringLiteral("Grid lines"));
    gridButton_->setCheckable(true);
    // A text button rather than an icon one; its checked state shows only through the colour in
    // the style sheet.
    wButton_ = new QToolButton(this);
    wButton_->setObjectName(QStringLiteral("SpeedButtonW2"));
    wButton_->setText(QStringLiteral("W"));
    wButton_->setToolTip(QStringLiteral("Open with default program"));
    wButton_->setCheckable(true);
    wButton_->setMinimumSize(34, 34);
    wButton_->setStyleSheet(QStringLiteral(
        "QToolButton { color: silver; font-weight: bold; } QToolButton:checked { color: #158aff; }"));
    auto* checkAll = button(this, "SpeedButtonCheckAll", QStringLiteral(":/files/checkall.svg"),
                            QStringLiteral("Check all"));
    auto* playlist = button(this, "SpeedButtonPlaylist", QStringLiteral(":/files/playlist.svg"),
                            QStringLiteral("Add to playlist"));
    // Ten action buttons sit on the left, then a stretch, then the four toggles and list actions
    // at the right edge.
    for (QToolButton* b :
         {upButton, refreshButton, favorites, desktop, del, trash, info, copy, move, newFolder})
        bottom->addWidget(b);
    bottom->addStretch(1);
    for (QToolButton* b : {gridButton_, wButton_, checkAll, playlist})
        bottom->addWidget(b);
    column->addLayout(bottom);

    connect(close, &QToolButton::clicked, this, &QWidget::hide);
    // Choosing a drive lists the chosen path right away.
    connect(driveBox_, &DriveBox::driveChosen, this, [this](const QString& root) {
        setPath(root);
        go();
    });
    // textEdited fires only for user typing, not for setText, so text set by the code does not
    // start a search.
    connect(findBox_, &QLineEdit::textEdited, this, [this] { find(false); });
    connect(findNext, &QToolButton::clicked, this, [this] { find(true); });
    connect(toPanel, &QPushButton::clicked, this, [this] { Q_EMIT openInFilePanel(path_); });
    connect(view_, &QTreeView::doubleClicked, this,
            [this](const QModelIndex& index) { openItem(index.row()); });
    // The rename box follows the current row, not the selection, and clears when there is no
    // current row.
    connect(view_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                nameBox_->setText(current.isValid() ? model_->item(current.row()).caption : QString());
            });
    connect(rename, &QPushButton::clicked, this, &SearchWindow::renameCurrent);
    connect(upButton, &QToolButton::clicked, this, &SearchWindow::up);
    connect(refreshButton, &QToolButton::clicked, this, &SearchWindow::refresh);
    connect(favorites, &QToolButton::clicked, this,
            [this] { Q_EMIT favoriteFoldersRequested(QCursor::pos() + QPoint(10, 10)); });
    connect(desktop, &QToolButton::clicked, this, [this] {
        setPath(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
        go();
    });
    connect(del, &QToolButton::clicked, this, &SearchWindow::deleteMarked);
    connect(trash, &QToolButton::clicked, this, &SearchWindow::trashRequested);
    // Properties open for the current row only, ignoring other ticked or selected items; nothing
    // happens without a current row.
    connect(info, &QToolButton::clicked, this, [this] {
        const QModelIndex current = view_->currentIndex();
        if (current.isValid())
            PropertiesDialog::showFor(this, model_->itemPath(current.row()));
    });
    connect(copy, &QToolButton::clicked, this, [this] { copyOrMoveMarked(false); });
    connect(move, &QToolButton::clicked, this, [this] { copyOrMoveMarked(true); });
    connect(newFolder, &QToolButton::clicked, this, &SearchWindow::createFolder);
    connect(gridButton_, &QToolButton::toggled, this, [this](bool on) { applyListStyle(on); });
    connect(checkAll, &QToolButton::clicked, model_, &SearchListModel::checkAll);
    connect(playlist, &QToolButton::clicked, this, &SearchWindow::addToPlaylist);
}

// Rebuilds the whole view style sheet on each call; %1 becomes either the grid-line borders or
// nothing.
void SearchWindow::applyListStyle(bool gridLines) {
    // Check boxes of our own: the style's boxes vanish on the dark background.
    QString style = QStringLiteral("QTreeView::item { min-height: 24px; %1 }"
                                   "QTreeView::indicator { width: 18px; height: 18px; }"
                                   "QTreeView::indicator:unchecked { image: url(:/files/box.svg); }"
                                   "QTreeView::indicator:checked { image: url(:/files/boxchecked.svg); }");
    view_->setStyleSheet(style.arg(
        gridLines ? QStringLiteral("border-bottom: 1px solid #404040; border-right: 1px solid #404040;")
                  : QString()));
}

// Keeps path_, the model's base and the label in step; it lists nothing, so callers follow it with
// go() or listFolder().
void SearchWindow::setPath(const QByteArray& path) {
    path_ = path;
    model_->setBase(path);
    // toNativeSeparators swaps slashes one for one, so the label has the same length and layout as
    // the slash form pathAtLabelX() reads.
    pathLabel_->setText(QDir::toNativeSeparators(RawPath::text(path)));
}

void SearchWindow::setPath(const QString& path) {
    setPath(RawPath::fromText(path));
}

void SearchWindow::listFolder(const QString& folder, const QString& pattern, std::function<void()> then) {
    listFolder(RawPath::fromText(folder), pattern, std::move(then));
}

void SearchWindow::listFolder(const QByteArray& folder, const QString& pattern, std::function<void()> then) {
    // The callback is registered before setPath() and the "Items:" placeholder; when it fires it
    // overwrites the label with the final counts, runs then, and only after that emits listed(),
    // so listeners see any selection then has restored.
    model_->listFolder(folder, pattern, [this, then = std::move(then)](const SearchListing::Counts& counts) {
        countLabel_->setText(SearchListing::countText(counts));
        if (then)
            then();
        Q_EMIT listed();
    });
    setPath(folder);
    countLabel_->setText(QStringLiteral("Items:"));
    // Keeps the drive box on the volume that holds the folder.
    driveBox_->showVolumeOf(RawPath::text(folder));
}

void SearchWindow::searchRecursive(const QByteArray& folder, const QString& pattern) {
    // Called as hits arrive with the running total; finished marks the last call, which alone
    // emits searchFinished().
    model_->searchRecursive(folder, pattern, [this](int found, bool finished) {
        countLabel_->setText(QStringLiteral("Found: %1").arg(found));
        if (finished)
            Q_EMIT searchFinished();
    });
    setPath(folder);
    countLabel_->setText(QStringLiteral("Searching..."));
}

QString SearchWindow::countText() const {
    return countLabel_->text();
}

// Lists path_ with the match-all pattern.
void SearchWindow::go() {
    listFolder(path_, QStringLiteral("*.*"));
}

// Restores the current row by position, not by name, so after files are added or removed it may
// land on a different item.
void SearchWindow::refresh() {
    const int position = view_->currentIndex().row();
    listFolder(path_, QStringLiteral("*.*"), [this, position] {
        // Skipped when there was no current row (-1) and for the last row: with 6 rows, positions
        // 0 to 4 are restored.
        if (position >= 0 && position < model_->rowCount() - 1) {
            // Current only, never selected: the next Delete must not take an item the user did not mark.
            const QModelIndex index = model_->index(position, 0);
            view_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
            view_->scrollTo(index);
        }
    });
}

void SearchWindow::up() {
    // The name of the folder being left, lowercased, is searched for in the parent listing.
    const QString oldName = RawPath::text(RawPath::fileName(path_)).toLower();
    listFolder(RawPath::parent(path_), QStringLiteral("*.*"), [this, oldName] {
        // When the path has no last name, such as at the root, nothing is selected.
        if (oldName.isEmpty())
            return;
        for (int row = 0; row < model_->rowCount(); ++row) {
            // A case-insensitive substring test where the first matching row wins, so leaving
            // "doc" may select "documents" if it is listed first.
            if (model_->item(row).caption.toLower().contains(oldName)) {
                const QModelIndex index = model_->index(row, 0);
                view_->setCurrentIndex(index);
                view_->scrollTo(index);
                return;
            }
        }
    });
}

// Estimates the character under x by treating every character as equally wide, then cuts the path
// at the next slash at or after it.
QByteArray SearchWindow::pathAtLabelX(int x, int labelWidth) const {
    const QString label = RawPath::text(path_);
    const qsizetype n = label.size();
    if (n == 0 || labelWidth <= 0)
        return path_;
    // Example: for "/home/user/music" (16 characters) and a 160-pixel width, x = 60 gives p =
    // 60*16/160+1 = 7; the next slash from index 6 is at 10, so the result is "/home/user".
    qsizetype p = qsizetype(x) * n / labelWidth + 1;
    p = qBound<qsizetype>(1, p, n);
    const qsizetype slash = label.indexOf(QLatin1Char('/'), p - 1);
    // No slash after p means the last component was hit, and the whole path is returned; a slash
    // at 0 means the click was on the leading slash, which gives the root.
    if (slash <= 0)
        return slash == 0 ? QByteArray("/") : path_;
    // The label is the text of the path: the same slashes cut the real bytes.
    const qsizetype slashes = label.left(slash).count(QLatin1Char('/'));
    qsizetype cut = -1;
    // Walks to the (slashes+1)-th slash in the bytes; in the example slashes is 2 and the walk
    // stops at byte offsets 0, 5 and 10. If the bytes run out of slashes, cut becomes -1 and the
    // whole path is returned.
    for (qsizetype i = 0; i <= slashes && (i == 0 || cut >= 0); ++i)
        cut = path_.indexOf('/', cut + 1);
    return cut < 0 ? path_ : path_.left(cut);
}

// Pixel width of the label's current text in the label's font.
int SearchWindow::pathLabelWidth() const {
    return pathLabel_->fontMetrics().horizontalAdvance(pathLabel_->text());
}

// Only the width comes from the caller, and the height is kept; showNormal() also restores a
// minimised or maximised window.
void SearchWindow::showAt(const QPoint& topLeft, int width) {
    resize(width, height());
    move(topLeft);
    showNormal();
    raise();
}

// Only the list's font changes; rows keep the 24-pixel minimum height set in the style sheet.
void SearchWindow::setTouchMode(bool touch) {
    QFont f = view_->font();
    f.setPointSize(ViewRules::touchMetrics(touch).searchListFont);
    view_->setFont(f);
}

// Re-applies the fixed widths; resizeEvent calls it on every resize.
void SearchWindow::updateColumns() {
    view_->header()->resizeSection(SearchListModel::SizeColumn, kSizeColumn);
    view_->header()->resizeSection(SearchListModel::DateColumn, kDateColumn);
}

void SearchWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    updateColumns();
}

// Both handled events are consumed by returning true, so the label and the view never see them;
// everything else goes to the base class.
bool SearchWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == pathLabel_ && event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QByteArray target = pathAtLabelX(int(mouse->position().x()), pathLabel_->width());
        // A right-click opens the clicked folder with the desktop's handler for its URL; any other
        // button lists it here.
        if (mouse->button() == Qt::RightButton) {
            QDesktopServices::openUrl(RawPath::toUrl(target));
        } else {
            setPath(target);
            go();
        }
        return true;
    }
    if (watched == view_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Delete acts on the marked items instead of reaching the view.
        if (key->key() == Qt::Key_Delete) {
            deleteMarked();
            return true;
        }
        // Ctrl+F asks the owner to focus its folder search; other keys reach the view as usual.
        if (key->key() == Qt::Key_F && (key->modifiers() & Qt::ControlModifier)) {
            Q_EMIT focusFolderSearchRequested();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
