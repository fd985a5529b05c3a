/*
 * Runs the file side of the workbench: a drive box, a folder list, search and filter boxes and the
 * file list, all fed by one FileListModel that a FolderWatcher updates when the open folder
 * changes on disk. The list view's signals come here (keys, hover, clicks, current entry) and
 * leave as requests to open, show or queue files. applySettings runs at start, and deferredStart
 * then restores the remembered current entry once the first read has finished; storeSettings
 * writes the state back. The open folder is held as raw bytes and turned into text only for
 * settings, the status line and signals.
 */
#include "files/filepanel.h"

#include "core/colorvalue.h"
#include "core/extensionkey.h"
#include "core/mainsettings.h"
#include "core/viewrules.h"
#include "files/drivebox.h"
#include "files/filelistview.h"
#include "files/folderlist.h"
#include "files/model/filelistmodel.h"
#include "files/model/rawpath.h"
#include "files/model/sizetext.h"
#include "files/searchwindow.h"
#include "platform/desktopapps.h"
#include "platform/folderwatcher.h"
#include "ui/workbench.h"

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

// The locale's long time format without the time zone ("HH:mm:ss").
QString longTimeFormat(const QLocale& locale) {
    // Removes the time-zone letters from the format, leaving hours, minutes and seconds; trimmed
    // drops the space left behind.
    QString format = locale.timeFormat(QLocale::LongFormat);
    format.remove(QLatin1Char('t'));
    return format.trimmed();
}

} // namespace

FilePanel::FilePanel(Workbench& workbench, QWidget* parent) : QWidget(parent), workbench_(workbench) {
    // Registers the resources compiled in under the name files before any widget uses them.
    Q_INIT_RESOURCE(files);
    setObjectName(QStringLiteral("Panel1"));
    model_ = new FileListModel(this);
    // Files that other panels or programs save, delete or rename show without Refresh.
    watcher_ = new FolderWatcher(this);
    connect(watcher_, &FolderWatcher::changed, model_, &FileListModel::update);
    // Every model update refreshes the count line without adding up sizes.
    connect(model_, &FileListModel::updated, this, [this] { updateCountLine(false); });
    // The drive box is loaded only after connectSignals, so whatever it emits while loading
    // reaches connected slots.
    buildLayout();
    buildMenus();
    connectSignals();
    driveBox_->reload();
}

FilePanel::~FilePanel() = default;

bool FilePanel::eventFilter(QObject* watched, QEvent* event) {
    // A press on the count line opens the file menu 35 pixels above the pointer and is consumed.
    // menuFromFileList_ false marks the menu as not opened from the list.
    if (watched == countLine_ && event->type() == QEvent::MouseButtonPress) {
        const QPoint pos = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
        menuFromFileList_ = false;
        showFileMenu(QPoint(pos.x(), pos.y() - 35));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void FilePanel::applySettings(const MainSettings& s) {
    hidden_ = s.displayHiddenFiles;
    hiddenAction_->setChecked(hidden_);
    model_->setShowHidden(hidden_);
    setMoveMode(s.moveCopy);
    noHint_ = s.noHint;
    screenshotsFolder_ = s.screenshots;
    directory1Height_ = s.directory1Height;
    // The folder area gets the saved height and the file list the rest, but at least 100: a saved
    // 300 in a 350-high splitter gives 300 and 100.
    splitter_->setSizes({s.directory1Height, qMax(100, splitter_->height() - s.directory1Height)});
    // Kept until deferredStart, when the folder's entries exist.
    pendingFileIndex_ = s.fileIndex;
    QString start = workbench_.programFolder();
    // The saved folder is used only while it still is a folder. If it fails to open, home is
    // opened instead.
    if (!s.directory1.isEmpty() && QFileInfo(s.directory1).isDir())
        start = s.directory1;
    if (!openFolder(start))
        openFolder(QDir::homePath());
}

void FilePanel::storeSettings(MainSettings& s) const {
    // The setting is text: a folder whose name is not valid text would come back as another path.
    s.directory1 = RawPath::text(RawPath::nearestTextPath(folder_));
    // A panel that was never laid out has no real splitter sizes yet: keep the value read at start.
    s.directory1Height =
        splitter_->isVisible() ? splitter_->sizes().value(0, directory1Height_) : directory1Height_;
    s.displayHiddenFiles = hidden_;
    s.moveCopy = moveMode_;
    // Row 0, and -1 for no current entry, leave the stored index as it was.
    const int row = fileView_->currentIndex().row();
    if (row > 0)
        s.fileIndex = row;
}

void FilePanel::deferredStart() {
    const int index = pendingFileIndex_;
    // The lambda captures the folder at call time, so it can tell whether another folder was
    // opened before it runs.
    auto select = [this, index, folder = folder_] {
        // A folder opened meanwhile (a picture given on the command line) has its own current entry.
        if (folder != folder_)
            return;
        // A remembered row beyond the folder's entries, for example after files were deleted, is
        // ignored.
        if (index >= 0 && index < model_->rowCount()) {
            fileView_->setCurrentIndex(model_->index(index, 0));
            fileView_->scrollTo(model_->index(index, 0));
        }
    };
    // While the model is still reading, the selection waits for one readFinished;
    // SingleShotConnection drops the connection after it fires.
    if (model_->isReading())
        connect(model_, &FileListModel::readFinished, this, select, Qt::SingleShotConnection);
    else
        select();
}

void FilePanel::setTouchMode(bool touch) {
    // Asking for the current mode again returns here, so beforeTouch_ is taken only on the way in
    // and is never overwritten by touch sizes.
    if (touch == touch_)
        return;
    touch_ = touch;
    const ViewRules::TouchMetrics m = ViewRules::touchMetrics(touch);
    if (touch) {
        // Off again, both lists get back what they had: their fonts may have been scaled meanwhile.
        beforeTouch_ = {folderList_->font(), folderList_->rowHeight(), fileView_->font(),
                        fileView_->rowHeight()};
        QFont folderFont = folderList_->font();
        folderFont.setPointSize(m.folderTreeFont);
        folderList_->setFont(folderFont);
        folderList_->setRowHeight(m.folderTreeRow);
        QFont fileFont = fileView_->font();
        fileFont.setPointSize(m.fileListFont);
        fileView_->setFont(fileFont);
        fileView_->setRowHeight(m.fileListRow);
    } else {
        folderList_->setFont(beforeTouch_.folderFont);
        folderList_->setRowHeight(beforeTouch_.folderRow);
        fileView_->setFont(beforeTouch_.fileFont);
        fileView_->setRowHeight(beforeTouch_.fileRow);
    }
    // In both directions the folder area takes the height the metrics give for the new mode, and
    // an open search window switches too.
    setFolderAreaHeight(m.folderAreaHeight);
    if (search_)
        search_->setTouchMode(touch);
}

void FilePanel::setFolderAreaHeight(int height) {
    splitter_->setSizes({height, qMax(100, splitter_->height() - height)});
}

void FilePanel::rowsFollowFonts() {
    // Each list's row height is derived from its own current point size.
    folderList_->setRowHeight(ViewRules::fileListRowForFont(folderList_->font().pointSize()));
    fileView_->setRowHeight(ViewRules::fileListRowForFont(fileView_->font().pointSize()));
}

void FilePanel::applyStyle(quint32 background, quint32 text) {
    const QColor back = ColorValue::toQColor(background);
    const QColor fore = ColorValue::toQColor(text);
    // A frame keeps the boxes flat: without one the style shades a box's background as a button.
    const QString box = QStringLiteral("{ background: %1; color: %2; border: 1px solid %3; }")
                            .arg(back.name(), fore.name(), fore.darker(250).name());
    const QString list = QStringLiteral("{ background: %1; color: %2; }").arg(back.name(), fore.name());
    const QString comboStyle =
        QStringLiteral("QComboBox ") + box + QStringLiteral(" QComboBox QAbstractItemView ") + list;
    // The same background and text colours go to all six widgets, both as palette and as style
    // sheet.
    const std::pair<QWidget*, QString> styled[] = {
        {driveBox_, comboStyle},
        {folderList_, QStringLiteral("QAbstractItemView ") + list},
        {folderSearch_, QStringLiteral("QLineEdit ") + box},
        {filterBox_, comboStyle},
        {fileSearch_, QStringLiteral("QLineEdit ") + box},
        {fileView_, QStringLiteral("QAbstractItemView ") + list},
    };
    for (const auto& [widget, style] : styled) {
        QPalette p = widget->palette();
        p.setColor(QPalette::Base, back);
        p.setColor(QPalette::Window, back);
        p.setColor(QPalette::Button, back);
        p.setColor(QPalette::Text, fore);
        p.setColor(QPalette::WindowText, fore);
        p.setColor(QPalette::ButtonText, fore);
        widget->setPalette(p);
        widget->setStyleSheet(style);
    }
    // Styled lists get the fixed style row height, replacing any height set before by touch mode
    // or by the fonts.
    folderList_->setRowHeight(ViewRules::kStyleRowHeight);
    fileView_->setRowHeight(ViewRules::kStyleRowHeight);
}

void FilePanel::rereadFiles(std::function<void()> then) {
    // Icons are 4 pixels smaller than the row, the same square the delegate paints.
    model_->setIconSize(fileView_->rowHeight() - 4);
    // After the read, the delegate learns whether the model made icons, and the count line and
    // rename box are reset. Then `then` runs, and last the rename link and current file are worked
    // out again.
    model_->reread([this, then = std::move(then)] {
        fileView_->delegate()->setIconsOn(model_->iconsOn());
        updateCountLine(false);
        renameBox_->clear();
        if (then)
            then();
        onSelectionChanged();
    });
}

void FilePanel::openFile(int row) {
    const QByteArray raw = model_->rawPath(row);
    if (raw.isEmpty())
        return;
    // Until opening by type is wired, the desktop's default program opens the file.
    if (wButton_->isChecked() || !isSignalConnected(QMetaMethod::fromSignal(&FilePanel::openFileRequested)))
        QDesktopServices::openUrl(RawPath::toUrl(raw));
    else if (RawPath::spellsItself(RawPath::fileName(raw)))
        Q_EMIT openFileRequested(model_->path(row));
    else
        // No text names the file itself: its file:// address keeps every byte, and its extension.
        Q_EMIT openFileRequested(RawPath::toUrl(raw).toString(QUrl::FullyEncoded));
}

void FilePanel::announceCurrentFile() {
    const QString file = currentFile();
    // Emits only on a change, so repeated selection events for one file announce it once; an empty
    // string announces that no file is current.
    if (file != lastCurrentFile_) {
        lastCurrentFile_ = file;
        Q_EMIT currentFileChanged(file);
    }
}

void FilePanel::onSelectionChanged() {
    const qsizetype selected = fileView_->selectedRowsInOrder().size();
    // Rename is enabled for one selected entry, or for several when a renamer exists or can be
    // made.
    renameLink_->setEnabled(selected == 1 || (selected > 1 && (!renamer_.isNull() || makeRenamer_)));
    announceCurrentFile();
}

QByteArray FilePanel::pathOf(const QString& name) const {
    return RawPath::child(folder_, RawPath::fromText(name));
}

QString FilePanel::currentFolder() const {
    return RawPath::text(folder_);
}

QString FilePanel::currentFile() const {
    const QModelIndex current = fileView_->currentIndex();
    // The current entry counts as the current file only while it is selected; an entry that is
    // current but not selected gives an empty result.
    if (!current.isValid() || !fileView_->selectionModel()->isSelected(current))
        return QString();
    return model_->path(current.row());
}

QByteArray FilePanel::currentRawFile() const {
    const QModelIndex current = fileView_->currentIndex();
    if (!current.isValid() || !fileView_->selectionModel()->isSelected(current))
        return QByteArray();
    return model_->rawPath(current.row());
}

QList<QByteArray> FilePanel::selectedRawPaths() const {
    QList<QByteArray> paths;
    // Paths come in list order, top to bottom, whatever order the entries were selected in.
    for (int row : fileView_->selectedRowsInOrder())
        paths.append(model_->rawPath(row));
    return paths;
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

void FilePanel::selectAll() {
    fileView_->selectAll();
    // The count line is refreshed without sizes, however many entries were selected.
    updateCountLine(false);
}

void FilePanel::setMask(const QString& mask) {
    // A new mask takes effect only through a full reread of the folder.
    model_->setMask(mask);
    rereadFiles();
}

void FilePanel::updateCountLine(bool withSize) {
    const QList<int> rows = fileView_->selectedRowsInOrder();
    const int files = model_->rowCount();
    // Sizes are added only when asked for and when two or more rows are selected; each size comes
    // from RawPath::info for that row's path.
    if (!withSize || rows.size() <= 1) {
        countLine_->setText(SizeText::countLine(files, int(rows.size())));
        return;
    }
    qint64 total = 0;
    for (int row : rows)
        total += RawPath::info(model_->rawPath(row)).size;
    countLine_->setText(SizeText::countLine(files, int(rows.size()), total));
}

void FilePanel::onSelectionClicked() {
    const QList<int> rows = fileView_->selectedRowsInOrder();
    // One selected entry puts its name in the rename box with the cursor at the end. None or
    // several clear it, and several also show their total size.
    if (rows.size() == 1) {
        updateCountLine(false);
        renameBox_->setText(model_->name(rows.first()));
        renameBox_->setCursorPosition(int(renameBox_->text().size()));
    } else {
        renameBox_->clear();
        updateCountLine(rows.size() > 1);
    }
}

// Follows the click event when the current entry moved, so a click on an entry that was not current
// leaves the rename box empty and a second click fills it.
void FilePanel::onCurrentChanged() {
    if (fileView_->selectedRowsInOrder().size() <= 1)
        updateCountLine(false);
    renameBox_->clear();
    const QString file = currentFile();
    // A picture is requested only when the current entry is selected, since currentFile is empty
    // otherwise.
    if (!file.isEmpty() && ExtensionKey::isPicture(file))
        Q_EMIT showPictureRequested(file);
}

void FilePanel::onHoverFile(int row) {
    if (noHint_)
        return;
    const RawPath::Info info = RawPath::info(model_->rawPath(row));
    if (!info.exists)
        return; // vanished meanwhile
    const QLocale locale;
    const QDateTime& changed = info.modified;
    // The status line is the size, three spaces, the name, then the short date and the long time
    // without a zone in parentheses.
    workbench_.setStatusLine(SizeText::format(info.size) + QStringLiteral("   ") + model_->name(row) +
                             QStringLiteral("   (last change: ") +
                             locale.toString(changed.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
                             changed.time().toString(longTimeFormat(locale)) + QLatin1Char(')'));
}

void FilePanel::onFileKey(int key, Qt::KeyboardModifiers mods) {
    const bool ctrl = mods & Qt::ControlModifier;
    // Only plain Space can arrive here, because the view keeps Ctrl+Space for itself. Enter opens
    // only a current entry that is also selected.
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
    else if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !currentFile().isEmpty())
        openFile(fileView_->currentIndex().row());
}

void FilePanel::onFolderKey(int key, Qt::KeyboardModifiers mods) {
    const bool ctrl = mods & Qt::ControlModifier;
    // F2 and Ctrl+R both rename the highlighted folder; "+" sends the highlighted folder's path,
    // as text, to the playlist.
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
        Q_EMIT addFolderToPlaylistRequested(RawPath::text(folderList_->highlightedPath()));
}
