// The file panel's controls and how they are wired.
#include "core/mainsettings.h"
#include "files/drivebox.h"
#include "files/filelistview.h"
#include "files/filepanel.h"
#include "files/folderlist.h"
#include "files/model/filelistmodel.h"
#include "files/model/filemask.h"
#include "ui/toolbutton.h"
#include "ui/workbench.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// All seven folder buttons are made here, so they share the look that makeToolButton gives them;
// the icon is loaded from a resource path.
QToolButton* toolButton(QWidget* parent, const char* name, const QString& icon, const QString& hint) {
    return makeToolButton(parent, name, QIcon(icon), hint, 18);
}

// A link drawn grey while disabled: a rich-text link keeps its own colour otherwise.
class LinkLabel final : public QLabel {
public:
    // The caption is stored before restyle runs, because restyle builds the label's markup from
    // it. LinksAccessibleByMouse lets a click on the link emit linkActivated, which the panel
    // connects to its actions.
    LinkLabel(const QString& caption, QWidget* parent) : QLabel(parent), caption_(caption) {
        setTextInteractionFlags(Qt::LinksAccessibleByMouse);
        restyle();
    }

protected:
    // The base class handles the event first. On a change of enabled state the markup is rebuilt,
    // so `renameLink_->setEnabled(false)` turns the link grey and enabling it again turns it blue.
    void changeEvent(QEvent* event) override {
        QLabel::changeEvent(event);
        if (event->type() == QEvent::EnabledChange)
            restyle();
    }

private:
    // The whole text is rebuilt from caption_, coloured #8ab4f8 while enabled and #707070 while
    // disabled. The href is only a placeholder: the connected slots take no argument, so the link
    // target is dropped. Escaping keeps a caption with "<" or "&" shown as written.
    void restyle() {
        setText(QStringLiteral("<a href=\"#\" style=\"color:%1\">%2</a>")
                    .arg(isEnabled() ? QStringLiteral("#8ab4f8") : QStringLiteral("#707070"),
                         caption_.toHtmlEscaped()));
    }

    // The plain caption is kept apart from the markup so that each restyle can wrap it again.
    QString caption_;
};

// The object name lets findChild locate the label; the caller places it in a layout.
QLabel* link(QWidget* parent, const char* name, const QString& text) {
    auto* l = new LinkLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

} // namespace

// Builds a vertical splitter. Its top part holds the drive row, the folder list, the folder search
// row and the button row; its bottom part holds the filter box, the file search, the file list,
// the rename row, the link row and the count line. `model_` is handed to the file view as it
// stands here, so it must exist before this runs.
void FilePanel::buildLayout() {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    splitter_ = new QSplitter(Qt::Vertical, this);
    splitter_->setObjectName(QStringLiteral("Splitter2"));
    splitter_->setHandleWidth(3);
    splitter_->setChildrenCollapsible(false);
    column->addWidget(splitter_);

    auto* top = new QWidget(splitter_);
    auto* topLayout = new QVBoxLayout(top);
    topLayout->setContentsMargins(2, 2, 2, 0);
    topLayout->setSpacing(2);
    auto* driveRow = new QHBoxLayout;
    driveBox_ = new DriveBox(top);
    gauge_ = new FreeSpaceGauge(top);
    // Stretch 1 gives the drive box the spare width, while the gauge keeps its own size.
    driveRow->addWidget(driveBox_, 1);
    driveRow->addWidget(gauge_);
    topLayout->addLayout(driveRow);
    folderList_ = new FolderList(top);
    topLayout->addWidget(folderList_, 1);

    auto* searchRow = new QHBoxLayout;
    folderSearch_ = new QLineEdit(top);
    folderSearch_->setObjectName(QStringLiteral("Edit3"));
    folderSearch_->setPlaceholderText(QStringLiteral("Search"));
    folderSearch_->setToolTip(QStringLiteral("Find folders"));
    folderSearch_->setClearButtonEnabled(true);
    allBox_ = new QCheckBox(QStringLiteral("All"), top);
    allBox_->setObjectName(QStringLiteral("CheckBox1"));
    allBox_->setToolTip(QStringLiteral("Including subfolders"));
    searchRow->addWidget(folderSearch_, 1);
    searchRow->addWidget(allBox_);
    topLayout->addLayout(searchRow);

    folderButtons_ = new QWidget(top);
    folderButtons_->setObjectName(QStringLiteral("Panel5"));
    auto* buttons = new QHBoxLayout(folderButtons_);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(0);
    auto* up = toolButton(folderButtons_, "SpeedButton1", QStringLiteral(":/files/up.svg"),
                          QStringLiteral("Up (Backspace)"));
    auto* back = toolButton(folderButtons_, "SpeedButton2", QStringLiteral(":/files/back.svg"),
                            QStringLiteral("Back"));
    auto* refresh = toolButton(folderButtons_, "SpeedButton3", QStringLiteral(":/files/refresh.svg"),
                               QStringLiteral("Refresh"));
    favoritesButton_ = toolButton(folderButtons_, "SpeedButton4", QStringLiteral(":/files/star.svg"),
                                  QStringLiteral("Your favorite folders"));
    auto* trash = toolButton(folderButtons_, "SpeedButton5", QStringLiteral(":/files/trash.svg"),
                             QStringLiteral("Recycle Bin"));
    auto* desktop = toolButton(folderButtons_, "SpeedButton6", QStringLiteral(":/files/desktop.svg"),
                               QStringLiteral("Go to Desktop"));
    auto* goTo = toolButton(folderButtons_, "SpeedButton7", QStringLiteral(":/files/down.svg"),
                            QStringLiteral("Go to"));
    // The go-to arrow is narrower than the other buttons; the trailing stretch keeps the whole row
    // packed to the left.
    goTo->setFixedWidth(14);
    for (QToolButton* b : {up, back, refresh, favoritesButton_, trash, desktop, goTo})
        buttons->addWidget(b);
    buttons->addStretch(1);
    topLayout->addWidget(folderButtons_);
    folderList_->setHintAnchor(folderButtons_);

    // Parented to the go-to button, so the menu lives as long as the button does.
    auto* goMenu = new QMenu(goTo);
    goMenu->addAction(QStringLiteral("Go to Desktop"), this, &FilePanel::goToDesktop);
    // A screenshots folder from the settings wins. When it is empty, a default MainSettings
    // supplies its folder under the program folder. A folder that cannot be opened leaves the
    // panel as it was.
    goMenu->addAction(QStringLiteral("Go to Screenshots"), this, [this] {
        const MainSettings defaults;
        QString folder = screenshotsFolder_;
        if (folder.isEmpty())
            folder = defaults.screenshotFolder(workbench_.programFolder());
        openFolder(folder);
    });
    goMenu->addAction(QStringLiteral("Go Home"), this, [this] { openFolder(workbench_.programFolder()); });
    connect(goTo, &QToolButton::clicked, this, [goMenu] { goMenu->popup(QCursor::pos()); });
    connect(up, &QToolButton::clicked, this, &FilePanel::goUp);
    connect(back, &QToolButton::clicked, this, &FilePanel::goBack);
    connect(refresh, &QToolButton::clicked, this, &FilePanel::refresh);
    connect(trash, &QToolButton::clicked, this, [this] { openTrash(this); });
    connect(desktop, &QToolButton::clicked, this, &FilePanel::goToDesktop);
    // The favorites window opens 5 pixels right of and below the pointer, marked as called by this
    // panel, so a folder chosen there opens here.
    connect(favoritesButton_, &QToolButton::clicked, this, [this] {
        openFavoritesFor(FavoriteFoldersWindow::Caller::FilePanel, QCursor::pos() + QPoint(5, 5));
    });

    auto* bottom = new QWidget(splitter_);
    auto* bottomLayout = new QVBoxLayout(bottom);
    bottomLayout->setContentsMargins(2, 0, 2, 2);
    bottomLayout->setSpacing(2);
    filterBox_ = new QComboBox(bottom);
    filterBox_->setObjectName(QStringLiteral("FilterComboBox1"));
    // Each filter's mask is stored as the item's data; the activated handler in connectSignals
    // reads it back by index.
    for (const FileMask::FilterItem& item : FileMask::filterItems())
        filterBox_->addItem(item.caption, item.mask);
    fileSearch_ = new QLineEdit(bottom);
    fileSearch_->setObjectName(QStringLiteral("Edit4"));
    fileSearch_->setPlaceholderText(QStringLiteral("Search"));
    fileSearch_->setToolTip(QStringLiteral("Find file"));
    fileSearch_->setClearButtonEnabled(true);
    bottomLayout->addWidget(filterBox_);
    bottomLayout->addWidget(fileSearch_);
    fileView_ = new FileListView(model_, bottom);
    bottomLayout->addWidget(fileView_, 1);

    auto* renameRow = new QHBoxLayout;
    renameBox_ = new QLineEdit(bottom);
    renameBox_->setObjectName(QStringLiteral("Edit1"));
    renameBox_->setAccessibleName(QStringLiteral("New name"));
    wButton_ = new QToolButton(bottom);
    wButton_->setObjectName(QStringLiteral("SpeedButtonW"));
    wButton_->setText(QStringLiteral("W"));
    wButton_->setToolTip(QStringLiteral("Open with default program"));
    // Checkable, so "W" stays down until it is clicked again; the style sheet draws it silver
    // while up and blue while down.
    wButton_->setCheckable(true);
    wButton_->setStyleSheet(
        QStringLiteral("QToolButton { color: silver; } QToolButton:checked { color: #158aff; }"));
    renameRow->addWidget(renameBox_, 1);
    renameRow->addWidget(wButton_);
    bottomLayout->addLayout(renameRow);

    auto* linkRow = new QHBoxLayout;
    auto* selectAllLink = link(bottom, "LabelSelectAll", QStringLiteral("Select All"));
    renameLink_ = link(bottom, "LabelRename", QStringLiteral("Rename"));
    renameLink_->setEnabled(false);
    auto* wider = new QToolButton(bottom);
    wider->setObjectName(QStringLiteral("SpeedButtonWide"));
    wider->setText(QStringLiteral("\u25B6"));
    wider->setToolTip(QStringLiteral("Wide file panel"));
    wider->setAutoRaise(true);
    auto* narrower = new QToolButton(bottom);
    narrower->setObjectName(QStringLiteral("SpeedButtonNarrow"));
    narrower->setText(QStringLiteral("\u25C0"));
    narrower->setToolTip(QStringLiteral("Narrow file panel"));
    narrower->setAutoRaise(true);
    linkRow->addWidget(selectAllLink);
    linkRow->addSpacing(8);
    linkRow->addWidget(renameLink_);
    linkRow->addStretch(1);
    // These are added after the stretch, narrow then wide, so the two arrows sit at the right end
    // as ◀ ▶.
    linkRow->addWidget(narrower);
    linkRow->addWidget(wider);
    bottomLayout->addLayout(linkRow);
    countLine_ = new QLabel(QStringLiteral("Files: "), bottom);
    countLine_->setObjectName(QStringLiteral("LabelCount"));
    countLine_->setCursor(Qt::PointingHandCursor);
    // The panel's eventFilter receives the count line's events; the pointing-hand cursor marks the
    // line as clickable.
    countLine_->installEventFilter(this);
    bottomLayout->addWidget(countLine_);

    connect(selectAllLink, &QLabel::linkActivated, this, &FilePanel::selectAll);
    connect(renameLink_, &QLabel::linkActivated, this, &FilePanel::renameCurrentFile);
    connect(wider, &QToolButton::clicked, this, [this] { widen(true); });
    connect(narrower, &QToolButton::clicked, this, [this] { widen(false); });

    // Index 0 is the top part and index 1 the bottom. Stretch factor 1 on the bottom sends extra
    // height there, so a panel made 100 pixels taller than the starting 264 + 400 gives those 100
    // to the file list's part.
    splitter_->addWidget(top);
    splitter_->addWidget(bottom);
    splitter_->setStretchFactor(1, 1);
    splitter_->setSizes({264, 400});
}

// Wires the widgets made by buildLayout to the panel's flows, so it must run after buildLayout;
// before that, every widget pointer used here is still null.
void FilePanel::connectSignals() {
    // A chosen drive first updates the free-space gauge and then opens the drive's root as the
    // current folder.
    connect(driveBox_, &DriveBox::driveChosen, this, [this](const QString& root) {
        gauge_->showVolume(root);
        openFolder(root);
    });
    connect(gauge_, &FreeSpaceGauge::clicked, this, &FilePanel::listRootInSearch);
    connect(folderList_, &FolderList::folderOpened, this, &FilePanel::openRawFolder);
    connect(folderList_, &FolderList::quickLookRequested, this, &FilePanel::quickLook);
    // While "Hide files info" is on, hovering a folder leaves the status line as it is.
    connect(folderList_, &FolderList::hovered, this, [this](const QString& path) {
        if (!noHint_)
            workbench_.setStatusLine(QDir::toNativeSeparators(path));
    });
    connect(folderList_, &FolderList::keyCommand, this, &FilePanel::onFolderKey);
    // Queued: the drop's own event loop must end before copying starts.
    connect(folderList_, &FolderList::filesDropped, this, &FilePanel::dropFiles, Qt::QueuedConnection);
    // With a custom menu policy the list emits a position relative to its viewport, which is
    // mapped to screen coordinates here for the popup.
    folderList_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(folderList_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { showFolderMenu(folderList_->viewport()->mapToGlobal(pos)); });

    // textEdited fires only on the user's edits, not when code sets the text.
    connect(folderSearch_, &QLineEdit::textEdited, this, &FilePanel::folderSearchChanged);
    // activated fires only on a user's choice; an item whose mask is empty changes nothing.
    connect(filterBox_, &QComboBox::activated, this, [this](int index) {
        const QString mask = filterBox_->itemData(index).toString();
        if (!mask.isEmpty())
            setMask(mask);
    });
    // textChanged also fires when code changes the text. The text is wrapped into a mask: typing
    // "abc" gives "*abc*.*", and clearing the box gives "**.*".
    connect(fileSearch_, &QLineEdit::textChanged, this,
            [this](const QString& text) { setMask(QLatin1Char('*') + text + QStringLiteral("*.*")); });

    connect(fileView_, &FileListView::selectionClicked, this, &FilePanel::onSelectionClicked);
    connect(fileView_, &FileListView::hovered, this, &FilePanel::onHoverFile);
    connect(fileView_, &FileListView::keyCommand, this, &FilePanel::onFileKey);
    connect(fileView_, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& index) { openFile(index.row()); });
    connect(fileView_, &FileListView::currentEntryChanged, this, [this] {
        onCurrentChanged();
        announceCurrentFile();
    });
    connect(fileView_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &FilePanel::onSelectionChanged);
    fileView_->setContextMenuPolicy(Qt::CustomContextMenu);
    // menuFromFileList_ is set before showing, recording that the file list opened the file menu.
    connect(fileView_, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        menuFromFileList_ = true;
        showFileMenu(fileView_->viewport()->mapToGlobal(pos));
    });
}
