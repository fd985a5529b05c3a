#include "files/filepanel.h"

#include "app/model/colorvalue.h"
#include "app/model/mainsettings.h"
#include "app/model/viewrules.h"
#include "app/workbench.h"
#include "files/drivebox.h"
#include "files/filelistview.h"
#include "files/folderlist.h"
#include "files/model/filelistmodel.h"
#include "files/model/sizetext.h"
#include "files/searchwindow.h"
#include "platform/desktopapps.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QSplitter>
#include <QStandardPaths>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <numeric>

namespace {

constexpr int kWideWidth = 800;
constexpr int kNarrowWidth = 220;
constexpr int kSearchWidth = 750;

QToolButton* toolButton(QWidget* parent, const char* name, const QString& icon, const QString& hint) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setIcon(QIcon(icon));
    b->setToolTip(hint);
    b->setAutoRaise(true);
    b->setIconSize(QSize(18, 18));
    return b;
}

QLabel* link(QWidget* parent, const char* name, const QString& text) {
    auto* l = new QLabel(
        QStringLiteral("<a href=\"#\" style=\"color:#8ab4f8\">%1</a>").arg(text.toHtmlEscaped()), parent);
    l->setObjectName(QLatin1String(name));
    l->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    return l;
}

// The four-character extension keys of pictures the image viewer takes.
bool isPictureKey(const QString& path) {
    const QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return false;
    const QString key = name.mid(dot).toUpper().left(4);
    static const QStringList keys{QStringLiteral(".BMP"), QStringLiteral(".ICO"), QStringLiteral(".WMF"),
                                  QStringLiteral(".EMF"), QStringLiteral(".JPG"), QStringLiteral(".JPE"),
                                  QStringLiteral(".PNG"), QStringLiteral(".TIF"), QStringLiteral(".GIF")};
    return keys.contains(key);
}

// The locale's long time format without the time zone ("HH:mm:ss").
QString longTimeFormat(const QLocale& locale) {
    QString format = locale.timeFormat(QLocale::LongFormat);
    format.remove(QLatin1Char('t'));
    return format.trimmed();
}

qint64 sizeOf(const QString& path) {
    const QFileInfo info(path);
    return info.exists() || info.isSymLink() ? info.size() : -1;
}

} // namespace

FilePanel::FilePanel(Workbench& workbench, QWidget* parent) : QWidget(parent), workbench_(workbench) {
    Q_INIT_RESOURCE(files);
    setObjectName(QStringLiteral("Panel1"));
    model_ = new FileListModel(this);
    buildLayout();
    buildMenus();
    connectSignals();
    driveBox_->reload();
}

FilePanel::~FilePanel() = default;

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
    favoritesButton_->setEnabled(false); // the favorite-folders window is not built yet
    auto* trash = toolButton(folderButtons_, "SpeedButton5", QStringLiteral(":/files/trash.svg"),
                             QStringLiteral("Recycle Bin"));
    auto* desktop = toolButton(folderButtons_, "SpeedButton6", QStringLiteral(":/files/desktop.svg"),
                               QStringLiteral("Go to Desktop"));
    auto* goTo = toolButton(folderButtons_, "SpeedButton7", QStringLiteral(":/files/down.svg"), QString());
    goTo->setFixedWidth(14);
    for (QToolButton* b : {up, back, refresh, favoritesButton_, trash, desktop, goTo})
        buttons->addWidget(b);
    buttons->addStretch(1);
    topLayout->addWidget(folderButtons_);
    folderList_->setHintAnchor(folderButtons_);

    auto* goMenu = new QMenu(goTo);
    goMenu->addAction(QStringLiteral("Go to Desktop"), this, &FilePanel::goToDesktop);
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
    connect(trash, &QToolButton::clicked, this, &FilePanel::openTrash);
    connect(desktop, &QToolButton::clicked, this, &FilePanel::goToDesktop);
    connect(favoritesButton_, &QToolButton::clicked, this,
            [this] { Q_EMIT favoriteFoldersRequested(QCursor::pos() + QPoint(5, 5)); });

    auto* bottom = new QWidget(splitter_);
    auto* bottomLayout = new QVBoxLayout(bottom);
    bottomLayout->setContentsMargins(2, 0, 2, 2);
    bottomLayout->setSpacing(2);
    filterBox_ = new QComboBox(bottom);
    filterBox_->setObjectName(QStringLiteral("FilterComboBox1"));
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
    wButton_ = new QToolButton(bottom);
    wButton_->setObjectName(QStringLiteral("SpeedButtonW"));
    wButton_->setText(QStringLiteral("W"));
    wButton_->setToolTip(QStringLiteral("Open with default program"));
    wButton_->setCheckable(true);
    wButton_->setStyleSheet(
        QStringLiteral("QToolButton { color: silver; } QToolButton:checked { color: #158aff; }"));
    renameRow->addWidget(renameBox_, 1);
    renameRow->addWidget(wButton_);
    bottomLayout->addLayout(renameRow);

    auto* linkRow = new QHBoxLayout;
    auto* selectAllLink = link(bottom, "LabelSelectAll", QStringLiteral("Select All"));
    auto* renameLink = link(bottom, "LabelRename", QStringLiteral("Rename"));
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
    linkRow->addWidget(renameLink);
    linkRow->addStretch(1);
    linkRow->addWidget(narrower);
    linkRow->addWidget(wider);
    bottomLayout->addLayout(linkRow);
    countLine_ = new QLabel(QStringLiteral("Files: "), bottom);
    countLine_->setObjectName(QStringLiteral("LabelCount"));
    countLine_->setCursor(Qt::PointingHandCursor);
    countLine_->installEventFilter(this);
    bottomLayout->addWidget(countLine_);

    connect(selectAllLink, &QLabel::linkActivated, this, &FilePanel::selectAll);
    connect(renameLink, &QLabel::linkActivated, this, &FilePanel::renameCurrentFile);
    connect(wider, &QToolButton::clicked, this, [this] { widen(true); });
    connect(narrower, &QToolButton::clicked, this, [this] { widen(false); });

    splitter_->addWidget(top);
    splitter_->addWidget(bottom);
    splitter_->setStretchFactor(1, 1);
    splitter_->setSizes({264, 400});
}

void FilePanel::connectSignals() {
    connect(driveBox_, &DriveBox::driveChosen, this, [this](const QString& root) {
        gauge_->showVolume(root);
        openFolder(root);
    });
    connect(gauge_, &FreeSpaceGauge::clicked, this, &FilePanel::listRootInSearch);
    connect(folderList_, &FolderList::folderOpened, this, &FilePanel::openFolder);
    connect(folderList_, &FolderList::quickLookRequested, this, &FilePanel::quickLook);
    connect(folderList_, &FolderList::hovered, this, [this](const QString& path) {
        if (!noHint_)
            workbench_.setStatusLine(QDir::toNativeSeparators(path));
    });
    connect(folderList_, &FolderList::keyCommand, this, &FilePanel::onFolderKey);
    // Queued: the drop's own event loop must end before copying starts.
    connect(folderList_, &FolderList::filesDropped, this, &FilePanel::dropFiles, Qt::QueuedConnection);
    folderList_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(folderList_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { showFolderMenu(folderList_->viewport()->mapToGlobal(pos)); });

    connect(folderSearch_, &QLineEdit::textEdited, this, &FilePanel::folderSearchChanged);
    connect(filterBox_, &QComboBox::activated, this, [this](int index) {
        const QString mask = filterBox_->itemData(index).toString();
        if (!mask.isEmpty())
            setMask(mask);
    });
    connect(fileSearch_, &QLineEdit::textChanged, this,
            [this](const QString& text) { setMask(QLatin1Char('*') + text + QStringLiteral("*.*")); });

    connect(fileView_, &FileListView::selectionClicked, this, &FilePanel::onSelectionClicked);
    connect(fileView_, &FileListView::hovered, this, &FilePanel::onHoverFile);
    connect(fileView_, &FileListView::keyCommand, this, &FilePanel::onFileKey);
    connect(fileView_, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& index) { openFile(model_->path(index.row())); });
    connect(fileView_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        onCurrentChanged();
        announceCurrentFile();
    });
    connect(fileView_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &FilePanel::announceCurrentFile);
    fileView_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(fileView_, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        menuFromFileList_ = true;
        showFileMenu(fileView_->viewport()->mapToGlobal(pos));
    });
}

bool FilePanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == countLine_ && event->type() == QEvent::MouseButtonPress) {
        const QPoint pos = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
        menuFromFileList_ = false;
        showFileMenu(QPoint(pos.x(), pos.y() - 35));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void FilePanel::setSearchWindow(SearchWindow* search) {
    search_ = search;
    if (!search)
        return;
    connect(search, &SearchWindow::openInFilePanel, this, &FilePanel::openFolder);
    connect(search, &SearchWindow::trashRequested, this, &FilePanel::openTrash);
    connect(search, &SearchWindow::addToPlaylistRequested, this, &FilePanel::addToPlaylistRequested);
    connect(search, &SearchWindow::addFolderToPlaylistRequested, this,
            &FilePanel::addFolderToPlaylistRequested);
    connect(search, &SearchWindow::openFileRequested, this, [this](const QString& path) {
        // Until opening by type is wired, the desktop's default program opens the file.
        if (isSignalConnected(QMetaMethod::fromSignal(&FilePanel::searchFileOpenRequested)))
            Q_EMIT searchFileOpenRequested(path);
        else
            QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    });
    connect(search, &SearchWindow::focusFolderSearchRequested, this, [this] {
        window()->activateWindow();
        folderSearch_->setFocus();
    });
}

void FilePanel::applySettings(const MainSettings& s) {
    hidden_ = s.displayHiddenFiles;
    hiddenAction_->setChecked(hidden_);
    model_->setShowHidden(hidden_);
    setMoveMode(s.moveCopy);
    noHint_ = s.noHint;
    screenshotsFolder_ = s.screenshots;
    splitter_->setSizes({s.directory1Height, qMax(100, splitter_->height() - s.directory1Height)});
    pendingFileIndex_ = s.fileIndex;
    QString start = workbench_.programFolder();
    if (!s.directory1.isEmpty() && QFileInfo(s.directory1).isDir())
        start = s.directory1;
    if (!openFolder(start))
        openFolder(QDir::homePath());
}

void FilePanel::storeSettings(MainSettings& s) const {
    s.directory1 = folder_;
    s.directory1Height = splitter_->sizes().value(0, s.directory1Height);
    s.displayHiddenFiles = hidden_;
    s.moveCopy = moveMode_;
    const int row = fileView_->currentIndex().row();
    if (row > 0)
        s.fileIndex = row;
}

void FilePanel::deferredStart() {
    const int index = pendingFileIndex_;
    auto select = [this, index] {
        if (index >= 0 && index < model_->rowCount()) {
            fileView_->setCurrentIndex(model_->index(index, 0));
            fileView_->scrollTo(model_->index(index, 0));
            currentMoved_ = false;
        }
    };
    if (model_->isReading())
        connect(model_, &FileListModel::readFinished, this, select, Qt::SingleShotConnection);
    else
        select();
}

void FilePanel::setTouchMode(bool touch) {
    touch_ = touch;
    const ViewRules::TouchMetrics m = ViewRules::touchMetrics(touch);
    QFont folderFont = folderList_->font();
    folderFont.setPointSize(m.folderTreeFont);
    folderList_->setFont(folderFont);
    folderList_->setRowHeight(m.folderTreeRow);
    QFont fileFont = fileView_->font();
    fileFont.setPointSize(m.fileListFont);
    fileView_->setFont(fileFont);
    fileView_->setRowHeight(m.fileListRow);
    splitter_->setSizes({m.folderAreaHeight, qMax(100, splitter_->height() - m.folderAreaHeight)});
    if (search_)
        search_->setTouchMode(touch);
}

void FilePanel::applyStyle(quint32 background, quint32 text) {
    const QColor back = ColorValue::toQColor(background);
    const QColor fore = ColorValue::toQColor(text);
    for (QAbstractItemView* view :
         {static_cast<QAbstractItemView*>(folderList_), static_cast<QAbstractItemView*>(fileView_)}) {
        QPalette p = view->palette();
        p.setColor(QPalette::Base, back);
        p.setColor(QPalette::Window, back);
        p.setColor(QPalette::Text, fore);
        p.setColor(QPalette::WindowText, fore);
        view->setPalette(p);
        view->setStyleSheet(
            QStringLiteral("QAbstractItemView { background: %1; color: %2; }").arg(back.name(), fore.name()));
    }
    folderList_->setRowHeight(ViewRules::kStyleRowHeight);
    fileView_->setRowHeight(ViewRules::kStyleRowHeight);
}

bool FilePanel::openFolder(const QString& path) {
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    const QString clean = QDir::cleanPath(info.absoluteFilePath());
    if (clean == folder_)
        return true;
    if (!info.isDir() || !QDir(clean).isReadable())
        return false;
    const QString oldRoot = DriveBox::rootOf(folder_);
    folder_ = clean;
    history_.record(clean);
    const QString root = DriveBox::rootOf(clean);
    if (root != oldRoot || gauge_->toolTip().isEmpty()) {
        driveBox_->showVolumeOf(clean);
        gauge_->showVolume(root);
    }
    showFolder(clean);
    return true;
}

void FilePanel::showFolder(const QString& folder) {
    folderList_->showFolder(folder, hidden_);
    model_->setFolder(folder);
    rereadFiles();
    Q_EMIT folderShown(folder);
}

void FilePanel::rereadFiles(std::function<void()> then) {
    model_->setIconSize(fileView_->rowHeight() - 4);
    model_->reread([this, then = std::move(then)] {
        fileView_->delegate()->setIconsOn(model_->iconsOn());
        lastCurrentRow_ = -1;
        currentMoved_ = false;
        updateCountLine(false);
        renameBox_->clear();
        if (then)
            then();
        currentMoved_ = false;
        announceCurrentFile();
    });
}

void FilePanel::openFile(const QString& path) {
    if (path.isEmpty())
        return;
    // Until opening by type is wired, the desktop's default program opens the file.
    if (wButton_->isChecked() || !isSignalConnected(QMetaMethod::fromSignal(&FilePanel::openFileRequested)))
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    else
        Q_EMIT openFileRequested(path);
}

void FilePanel::announceCurrentFile() {
    const QString file = currentFile();
    if (file != lastCurrentFile_) {
        lastCurrentFile_ = file;
        Q_EMIT currentFileChanged(file);
    }
}

QString FilePanel::pathOf(const QString& name) const {
    return folder_.endsWith(QLatin1Char('/')) ? folder_ + name : folder_ + QLatin1Char('/') + name;
}

QString FilePanel::currentFile() const {
    const QModelIndex current = fileView_->currentIndex();
    if (!current.isValid() || !fileView_->selectionModel()->isSelected(current))
        return QString();
    return model_->path(current.row());
}

QStringList FilePanel::selectedNames() const {
    QStringList names;
    for (int row : fileView_->selectedRowsInOrder())
        names.append(model_->name(row));
    return names;
}

QStringList FilePanel::selectedPaths() const {
    QStringList paths;
    for (int row : fileView_->selectedRowsInOrder())
        paths.append(model_->path(row));
    return paths;
}

void FilePanel::setFavoriteFoldersAvailable(bool available) {
    favoritesButton_->setEnabled(available);
}

bool FilePanel::openWithDefaultProgram() const {
    return wButton_->isChecked();
}

void FilePanel::refresh() {
    const int position = fileView_->currentIndex().row();
    folderList_->showFolder(folder_, hidden_);
    rereadFiles([this, position] {
        if (position >= 0 && position < model_->rowCount() - 1) {
            const QModelIndex index = model_->index(position, 0);
            fileView_->setCurrentIndex(index);
            fileView_->scrollTo(index);
        }
    });
}

void FilePanel::goUp() {
    if (folder_.isEmpty())
        return;
    QDir dir(folder_);
    const QString oldName = dir.dirName();
    if (!dir.cdUp())
        return; // at the root nothing is selected
    if (openFolder(dir.absolutePath()))
        folderList_->highlightContaining(oldName);
}

void FilePanel::goBack() {
    const QString target = history_.back();
    if (target.isEmpty())
        return;
    openFolder(target);
    history_.afterBack();
}

void FilePanel::goToDesktop() {
    if (desktopPath_.isEmpty())
        desktopPath_ = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    openFolder(desktopPath_);
}

void FilePanel::openTrash() {
    // The desktop's file manager shows trash:/ where it knows it; otherwise the trash folder itself.
    if (!DesktopApps::forMimeTypes({QStringLiteral("x-scheme-handler/trash")}).isEmpty() &&
        QDesktopServices::openUrl(QUrl(QStringLiteral("trash:/"))))
        return;
    const QString files = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                          QStringLiteral("/Trash/files");
    QDir().mkpath(files);
    QDesktopServices::openUrl(QUrl::fromLocalFile(files));
}

void FilePanel::selectAll() {
    fileView_->selectAll();
    updateCountLine(false);
}

void FilePanel::setMask(const QString& mask) {
    model_->setMask(mask);
    rereadFiles();
}

void FilePanel::updateCountLine(bool withSize) {
    const QList<int> rows = fileView_->selectedRowsInOrder();
    const int files = model_->rowCount();
    if (!withSize || rows.size() <= 1) {
        countLine_->setText(SizeText::countLine(files, int(rows.size())));
        return;
    }
    qint64 total = 0;
    for (int row : rows)
        total += sizeOf(model_->path(row));
    countLine_->setText(SizeText::countLine(files, int(rows.size()), total));
}

void FilePanel::onSelectionClicked() {
    const QList<int> rows = fileView_->selectedRowsInOrder();
    if (rows.size() == 1) {
        updateCountLine(false);
        renameBox_->setText(model_->name(rows.first()));
        renameBox_->setCursorPosition(int(renameBox_->text().size()));
    } else {
        renameBox_->clear();
        updateCountLine(rows.size() > 1);
    }
    // The current-entry event follows the click event and empties the rename box again, so a click
    // on an entry that was not current leaves it empty; a second click fills it.
    if (currentMoved_) {
        currentMoved_ = false;
        renameBox_->clear();
    }
}

void FilePanel::onCurrentChanged() {
    const int row = fileView_->currentIndex().row();
    if (row == lastCurrentRow_)
        return;
    lastCurrentRow_ = row;
    currentMoved_ = true;
    if (fileView_->selectedRowsInOrder().size() <= 1)
        updateCountLine(false);
    renameBox_->clear();
    const QString file = currentFile();
    if (!file.isEmpty() && isPictureKey(file))
        Q_EMIT showPictureRequested(file);
}

void FilePanel::onHoverFile(int row) {
    if (noHint_)
        return;
    const QFileInfo info(model_->path(row));
    if (!info.exists())
        return; // vanished meanwhile
    const QLocale locale;
    const QDateTime changed = info.lastModified();
    workbench_.setStatusLine(SizeText::format(info.size()) + QStringLiteral("   ") + info.fileName() +
                             QStringLiteral("   (last change: ") +
                             locale.toString(changed.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
                             changed.time().toString(longTimeFormat(locale)) + QLatin1Char(')'));
}

void FilePanel::onFileKey(int key, Qt::KeyboardModifiers mods) {
    const bool ctrl = mods & Qt::ControlModifier;
    if (key == Qt::Key_Delete)
        deleteSelectedFiles();
    else if (key == Qt::Key_F5)
        refresh();
    else if (key == Qt::Key_Backspace)
        goUp();
    else if (ctrl && key == Qt::Key_A)
        selectAll();
    else if (ctrl && key == Qt::Key_F)
        fileSearch_->setFocus();
    else if (key == Qt::Key_Space)
        Q_EMIT randomImageRequested();
    else if (key == Qt::Key_Return || key == Qt::Key_Enter)
        openFile(currentFile());
}

void FilePanel::onFolderKey(int key, Qt::KeyboardModifiers mods) {
    const bool ctrl = mods & Qt::ControlModifier;
    if (key == Qt::Key_Delete)
        deleteFolder();
    else if (key == Qt::Key_F2 || (ctrl && key == Qt::Key_R))
        renameFolder();
    else if (key == Qt::Key_F5)
        refresh();
    else if (key == Qt::Key_Backspace)
        goUp();
    else if (ctrl && key == Qt::Key_F)
        folderSearch_->setFocus();
    else if (key == Qt::Key_Plus)
        Q_EMIT addFolderToPlaylistRequested(folderList_->highlightedPath());
}

void FilePanel::folderSearchChanged(const QString& text) {
    if (!search_)
        return;
    const bool all = allBox_->isChecked();
    if ((!all && text.size() <= 1) || (all && text.size() <= 2))
        return;
    const QString pattern = QLatin1Char('*') + text + QStringLiteral("*.*");
    const bool wasHidden = search_->isHidden();
    if (all)
        search_->searchRecursive(folder_, pattern);
    else
        search_->listFolder(folder_, pattern);
    if (wasHidden) {
        QWidget* main = window();
        const QPoint topLeft(main->x() + folderList_->width() + 20,
                             main->y() + folderList_->mapTo(main, QPoint(0, 0)).y() + (all ? 20 : 0));
        search_->showAt(topLeft, kSearchWidth);
    }
    if (!folderSearch_->hasFocus()) {
        window()->activateWindow();
        folderSearch_->setFocus();
    }
}

void FilePanel::quickLook(const QString& folder, const QPoint& globalPos) {
    if (!search_ || folder == quickLookFolder_)
        return;
    quickLookFolder_ = folder;
    search_->listFolder(folder, QStringLiteral("*.*"));
    const int labelWidth = search_->pathLabelWidth();
    search_->showAt(globalPos + QPoint(30, -35), labelWidth > 720 ? labelWidth + 30 : kSearchWidth);
}

void FilePanel::listRootInSearch(const QPoint& globalPos) {
    if (!search_)
        return;
    search_->listFolder(driveBox_->currentRoot(), QStringLiteral("*.*"));
    search_->showAt(globalPos + QPoint(30, -35), kSearchWidth);
}

void FilePanel::widen(bool wide) {
    auto* splitter = qobject_cast<QSplitter*>(parentWidget());
    const int width = wide ? kWideWidth : kNarrowWidth;
    QWidget* main = window();
    if (wide && splitter && main != this) {
        // What lies beside the splitter (the chooser bar) must still fit next to the wide panel.
        const int beside = main->width() - splitter->width();
        if (main->width() < width + beside)
            main->resize(width + beside + 25, main->height());
    }
    if (splitter) {
        QList<int> sizes = splitter->sizes();
        const int total = std::accumulate(sizes.begin(), sizes.end(), 0);
        sizes[0] = width;
        if (sizes.size() > 1)
            sizes[1] = qMax(0, total - width);
        splitter->setSizes(sizes);
    } else {
        resize(width, height());
    }
}
