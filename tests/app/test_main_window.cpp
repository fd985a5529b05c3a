/*
 * Builds the main window on a temporary program folder, one window per test, and drives it through
 * menus, chooser bar clicks, keys and direct calls. It checks layout, scaling, styles,
 * accessibility names, Tab order, and what is written to Settings.ini, Notes.txt and the playlist
 * files. BoxRecorder answers every message box and keeps its text, so tests can assert on what a
 * user would be told. Many tests first wait for the media player's chooser button to be checked,
 * which marks the deferred start step as done. Failing disks come from a small mounted tmpfs, and
 * unreadable files from FIFOs, links and malformed bytes.
 */
#include "../support/main_key_order.h"
#include "app/chooserbar.h"
#include "app/mainmenu.h"
#include "app/mainwindow.h"
#include "app/theme.h"
#include "core/settingsstore.h"
#include "core/textfile.h"
#include "core/viewrules.h"
#include "files/filelistview.h"
#include "files/filepanel.h"
#include "files/folderlist.h"
#include "files/renamerwindow.h"
#include "files/searchwindow.h"
#include "media/mediaplayer.h"
#include "media/mediaplayerpanel.h"
#include "media/model/playlistmodel.h"
#include "platform/mpvengine.h"
#include "text/notespanel.h"
#include "ui/dialogs.h"
#include "ui/panel.h"

#include <QAbstractSlider>
#include <QAccessible>
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSplitter>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

#include <sys/mount.h>
#include <sys/stat.h>

namespace {

// Answers every box and remembers what was asked.
struct BoxRecorder {
    // Every box text in the order the boxes were asked, including exit questions; tests clear it
    // to look only at later boxes.
    QStringList texts;
    // The yes/no given to every box; tests set it false to refuse the exit question or to cancel a
    // colour dialog.
    bool answerYes = true;
    BoxRecorder() {
        // The responder captures this, so a recorder must be declared before any window it answers
        // for and outlive it; each answer returns r.initial, so an input box keeps the value it
        // proposed.
        Dialogs::setResponder([this](const Dialogs::Request& r) {
            texts.append(r.text);
            return Dialogs::Answer{answerYes, r.initial};
        });
    }
    // Clears the responder, so a box asked after this recorder is destroyed does not reach it.
    ~BoxRecorder() { Dialogs::setResponder({}); }
};

// Opens a menu of the menu bar with a click and clicks one of its items, as a user does.
void clickMenuItem(QMainWindow& w, const char* menuName, const char* actionName) {
    QMenuBar* bar = w.menuBar();
    // Finds the menu by object name among the bar's children; the action is then found among the
    // menu's children the same way.
    auto* menu = bar->findChild<QMenu*>(QLatin1String(menuName));
    // QVERIFY returns only from this helper on failure, so callers check QTest::currentTestFailed
    // afterwards.
    QVERIFY(menu);
    // Clicks the centre of the menu's title in the bar, not the menu's popup.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
    QTRY_VERIFY(menu->isVisible());
    auto* action = menu->findChild<QAction*>(QLatin1String(actionName));
    QVERIFY(action);
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
    // The menu closing is the sign that the item's click was taken.
    QTRY_VERIFY(!menu->isVisible());
}

// The colour a user sees most of in a control.
QColor mainColor(QWidget* w) {
    // Grabs the widget as it is painted now, so style sheet colours count, not just the palette.
    const QImage image = w->grab().toImage();
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y)];
    }
    // Dereferencing a QHash iterator gives the count, so max_element finds the largest count and
    // .key() gives its colour. Example: a box with 70 background pixels and 30 text pixels returns
    // the background.
    return QColor::fromRgb(std::max_element(counts.cbegin(), counts.cend()).key());
}

// What a screen reader lists as a control a user can operate.
bool isControl(QAccessible::Role role) {
    // Nine roles count as controls; labels, panes and static text are never required to have a
    // name.
    static const QList<QAccessible::Role> roles{
        QAccessible::Button,   QAccessible::CheckBox, QAccessible::RadioButton,
        QAccessible::ComboBox, QAccessible::MenuItem, QAccessible::Slider,
        QAccessible::SpinBox,  QAccessible::PageTab,  QAccessible::EditableText};
    return roles.contains(role);
}

// The showing controls below `iface` that a screen reader would announce without a name.
void collectUnnamed(QAccessibleInterface* iface, QStringList& unnamed) {
    // An invisible interface stops the walk, so the children of a hidden container are skipped
    // too.
    if (!iface || iface->state().invisible)
        return;
    // The name is trimmed, so a name of only spaces counts as missing.
    if (isControl(iface->role()) && iface->text(QAccessible::Name).trimmed().isEmpty()) {
        QObject* object = iface->object();
        // Reports "ClassName objectName", or "item" when the interface has no QObject, as for the
        // entries of a list.
        unnamed.append(QStringLiteral("%1 %2").arg(object ? QLatin1String(object->metaObject()->className())
                                                          : QLatin1String("item"),
                                                   object ? object->objectName() : QString()));
    }
    for (int i = 0; i < iface->childCount(); ++i)
        collectUnnamed(iface->child(i), unnamed);
}

// True only for an editable text editor that types Tab as a character; a read-only one, or one
// with tabChangesFocus set, passes Tab on like any control.
bool keepsTab(const QWidget* w) {
    if (const auto* edit = qobject_cast<const QTextEdit*>(w))
        return !edit->tabChangesFocus() && !edit->isReadOnly();
    if (const auto* edit = qobject_cast<const QPlainTextEdit*>(w))
        return !edit->tabChangesFocus() && !edit->isReadOnly();
    return false;
}

QByteArray readBytes(const QString& path) {
    QFile f(path);
    // A file that cannot be opened reads as empty, so a missing file compares equal to an empty
    // one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    // True only when every byte was written.
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

bool anyContains(const QStringList& texts, const QString& part) {
    // Substring match, so a test can look for one phrase inside a longer box text.
    return std::any_of(texts.begin(), texts.end(), [&](const QString& t) { return t.contains(part); });
}

// A program folder that asks nothing at start.
void prepareFolder(const QString& folder) {
    // With both folders present the window does not ask the "has been created" boxes seen in
    // startsWithDefaultsInAnEmptyFolder.
    QDir(folder).mkdir("Screenshots");
    QDir(folder).mkdir("Playlists");
}

// The lines of a playlist file of `entries` files.
QStringList playlistLines(int entries) {
    // Entry i starts with i % 2 and lies in album i / 10. Example: i = 13 gives "1/music/album
    // 1/track 13.mp3".
    QStringList lines;
    for (int i = 0; i < entries; ++i)
        lines.append(QStringLiteral("%1/music/album %2/track %3.mp3").arg(i % 2).arg(i / 10).arg(i));
    // The end marker is also a list row, so the loaded playlist holds entries + 1 rows, as the
    // counts of 21 and 3001 below rely on.
    lines.append("0The end of Playlist");
    return lines;
}

MediaPlayerPanel& mediaPanel(const MainWindow& w) {
    // The static_cast relies on the MediaPlayer slot holding a MediaPlayerPanel.
    return *static_cast<MediaPlayerPanel*>(w.panel(PanelId::MediaPlayer));
}

} // namespace

// Each test builds its own MainWindow on its own temporary folder, and every window gets the same
// engine_.
class TestMainWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void startsWithDefaultsInAnEmptyFolder();
    void everyMainKeySurvivesARestart_data();
    void everyMainKeySurvivesARestart();
    void unwritableFolderIsReportedAndTheProgramRuns();
    void choosesPanelsByIndex_data();
    void choosesPanelsByIndex();
    void chooserBarDocksRightOrTop();
    void narrowWindowHidesFiveMenus();
    void touchAndStyle();
    void touchOnAndOffLeavesTheListsAsBefore();
    void exitQuestionGuardsTheCloseHandler();
    void uiTickRunsOnlyOnDemand();
    void viewMenuSizesTheWindow();
    void scaleMenuScalesWindowAndFonts();
    void scaleMenuEnlargesEveryControl();
    void styleColoursEveryFilePanelBox();
    void defaultViewResetsTheFolderTree();
    void windowHasNoMinimumHeight();
    void windowLargerThanTheScreenStartsOnIt();
    void aboutHelpLinkFollowsTheHelpMenu();
    void everyShowingControlHasAName();
    void tabMovesThroughAPanelInReadingOrder_data();
    void tabMovesThroughAPanelInReadingOrder();
    void onScreenKeyboardTypesIntoTheFocusedControl();
    void exitBeforeThePlaylistLoadedKeepsIt_data();
    void exitBeforeThePlaylistLoadedKeepsIt();
    void playlistNotReadWholeIsNeverWrittenBack_data();
    void playlistNotReadWholeIsNeverWrittenBack();
    void unreadableSettingsFileIsLeftAsItIs_data();
    void unreadableSettingsFileIsLeftAsItIs();
    void settingsInAnyTextEncodingAreRead_data();
    void settingsInAnyTextEncodingAreRead();
    void aFileThatIsNotSettingsIsKeptAside_data();
    void aFileThatIsNotSettingsIsKeptAside();
    void fullDiskKeepsEveryFile();
    void notesTypedOnAFullDiskAreNamedAtExit_data();
    void notesTypedOnAFullDiskAreNamedAtExit();
    void lineBreaksAreRefused();
    void terminationReportsAFailedSaveWithoutABox();
    void choosingThePlayerShowsItsFileAgain();
    void secondaryWindowsAreBuiltOnFirstUse();
    void searchBoxClearButtonEmptiesIt();
    void menuBarMoreArrowHasItsPicture();
    void chooserBarTakesItsColour();
    void narrowestWindowKeepsEveryPlayerControlReachable();

    void initTestCase();

private:
    // One engine for the whole class, handed to each window by reference.
    MpvEngine engine_;
};

void TestMainWindow::initTestCase() {
    Theme::apply(
        *qApp); // the program's own look, whose style sheet decides how fonts and colours reach controls
}

void TestMainWindow::startsWithDefaultsInAnEmptyFolder() {
    QTemporaryDir dir;
    BoxRecorder boxes;
    MainWindow w(dir.path(), engine_);
    // With no settings file the window takes its default size.
    QCOMPARE(w.size(), QSize(1050, 810));
    QCOMPARE(w.windowTitle(), QStringLiteral("Trevalon Player"));
    QVERIFY(QDir(dir.filePath("Screenshots")).exists());
    QVERIFY(QDir(dir.filePath("Playlists")).exists());
    // Both folders were missing, so both boxes are asked, in this order.
    QCOMPARE(boxes.texts,
             (QStringList{"Screenshots folder has been created.", "Playlists folder has been created."}));
    // The settings file is written at once and holds only the UTF-16 little-endian byte order
    // mark: no keys are written for defaults.
    QCOMPARE(readBytes(dir.filePath("Settings.ini")), QByteArray("\xFF\xFE", 2));
    QCOMPARE(w.startSettings().playlist, QStringLiteral("Main"));
    QCOMPARE(w.startSettings().volume, 21666);
    // The chooser bar starts on the right side.
    QVERIFY(!w.chooserBar()->isTop());

    // The deferred step chooses the stored panel one second later.
    QTRY_COMPARE_WITH_TIMEOUT(w.chooserBar()->button(PanelId::MediaPlayer)->isChecked(), true, 3000);
}

void TestMainWindow::everyMainKeySurvivesARestart_data() {
    // Only the stored panel is built; every other panel hands its settings back as it was given them.
    QTest::addColumn<int>("pageIndex");
    QTest::newRow("settings") << int(PanelId::Settings);
    QTest::newRow("media player") << int(PanelId::MediaPlayer);
    QTest::newRow("image viewer") << int(PanelId::ImageViewer);
    QTest::newRow("about") << int(PanelId::About);
}

void TestMainWindow::everyMainKeySurvivesARestart() {
    QFETCH(int, pageIndex);
    QTemporaryDir dir;
    // Both folders exist, so the later check that no box was asked holds.
    QDir(dir.path()).mkdir("Screenshots");
    QDir(dir.path()).mkdir("Playlists");
    MainSettings s;
    s.programHeight = 700;
    s.programWidth = 900;
    s.filePanelWidth = 250;
    s.directory1Height = 300;
    s.albumArt = 180;
    s.pageIndex = pageIndex;
    s.volume = 40000;
    s.directory1 = dir.path();
    s.bestScore = 1234;
    s.screenshots = dir.filePath("Screenshots");
    s.noHint = true;
    s.fullscreen = 0;
    s.clipboard = true;
    s.penSize = "9";
    s.penColor = 0x00123456;
    s.controlPanelColor = 0x00202020;
    s.fileManagerTextColor = 0x0080FFFF;
    s.fileManagerBackColor = 0x00000000;
    s.textEditorTextColor = 0x00FF0000;
    s.textEditorBackColor = 0x00EEEEEE;
    s.mediaPlayerTextColor = 0x0000FF00;
    s.favoritesTextColor = 0x00FFFFFF;
    s.favoritesBackColor = 0x00010203;
    s.webBrowserTop = true;
    s.mainPanelTop = true;
    s.moveCopy = true;
    s.displayHiddenFiles = true;
    s.playlist = "Rock";
    s.playlistSelectedIndex = 2;
    // Three entries plus the end marker, with the third selected.
    QVERIFY(TextFile::writeLines(dir.filePath("Playlists/Rock"), {"0/music/a.mp3", "1/music/b.mp3",
                                                                  "0/music/c.mp3", "0The end of Playlist"}));
    s.fileIndex = 3;
    s.playOrder = 3;
    s.language = 1;
    SettingsStore store = SettingsStore::open(dir.filePath("Settings.ini"));
    // Keys that MainSettings does not carry, and a second section, must also come back unchanged.
    store.writeString("Main", "WebHome", "https://home.example/");
    store.writeString("Main", "TabPos", "Top");
    s.write(store);
    store.writeString("FavDirs", "FavDir1", "/");
    QVERIFY(store.save());
    // The bytes as saved before the window runs; the window's own save must reproduce them
    // exactly.
    const QByteArray before = readBytes(store.path());
    const QByteArray playlistBefore = readBytes(dir.filePath("Playlists/Rock"));

    BoxRecorder boxes;
    {
        MainWindow w(dir.path(), engine_);
        w.show();
        QVERIFY(boxes.texts.isEmpty());
        // The chooser bar moving to the top shows that the stored settings were applied.
        QTRY_VERIFY_WITH_TIMEOUT(w.chooserBar()->isTop(), 3000);
        QCOMPARE(w.pageIndex(), pageIndex);
        // Only the panel at the stored page index is built; the others keep the settings they were
        // handed.
        for (int i = 0; i < kPanelCount; ++i)
            QVERIFY2(w.panel(PanelId(i))->isBuilt() == (i == pageIndex), qPrintable(QString::number(i)));
        // Runs the close handler directly, without the exit question, so it writes the settings.
        w.runCloseHandler();
    }
    const QByteArray after = readBytes(dir.filePath("Settings.ini"));
    // Compares decoded lines first, so a failure names the differing key before the byte
    // comparison.
    QCOMPARE(TextFile::splitLines(TextFile::decode(after)), TextFile::splitLines(TextFile::decode(before)));
    // Bytes must match too, so the encoding, byte order mark and line endings survive as well as
    // the keys.
    QCOMPARE(after, before);
    // The stored playlist is written back unchanged.
    QCOMPARE(readBytes(dir.filePath("Playlists/Rock")), playlistBefore);
}

void TestMainWindow::unwritableFolderIsReportedAndTheProgramRuns() {
    // Nobody, not even root, can create folders in /proc.
    BoxRecorder boxes;
    MainWindow w("/proc", engine_);
    QVERIFY(boxes.texts.contains("Could not create screenshots folder."));
    QVERIFY(boxes.texts.contains("Could not create playlists folder."));
    QVERIFY(std::any_of(boxes.texts.begin(), boxes.texts.end(),
                        [](const QString& t) { return t.contains("/proc/Settings.ini"); }));
    // The program goes on to its deferred step after all three reports.
    QTRY_COMPARE_WITH_TIMEOUT(w.chooserBar()->button(PanelId::MediaPlayer)->isChecked(), true, 3000);
}

void TestMainWindow::choosesPanelsByIndex_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("shown");
    QTest::newRow("first") << 0 << "PanelMediaPlayer";
    QTest::newRow("draw notes") << 5 << "PanelDrawNotes";
    QTest::newRow("last") << 13 << "PanelAbout";
    // Indices 14 and -1 are out of range, so the Settings panel chosen first stays shown.
    QTest::newRow("too large chooses none") << 14 << "PanelSettings";
    QTest::newRow("negative chooses none") << -1 << "PanelSettings";
}

void TestMainWindow::choosesPanelsByIndex() {
    QFETCH(int, index);
    QFETCH(QString, shown);
    QTemporaryDir dir;
    BoxRecorder boxes;
    MainWindow w(dir.path(), engine_);
    w.choosePanel(PanelId::Settings);
    w.choosePanelByIndex(index);
    auto* stack = w.findChild<QStackedWidget*>("PanelStack");
    QCOMPARE(stack->currentWidget()->objectName(), shown);
    // Any index outside 0 to kPanelCount - 1 keeps Settings, in the page index and the checked
    // chooser button alike.
    const int expected = index >= 0 && index < kPanelCount ? index : int(PanelId::Settings);
    QCOMPARE(w.pageIndex(), expected);
    QVERIFY(w.chooserBar()->button(PanelId(expected))->isChecked());
}

void TestMainWindow::chooserBarDocksRightOrTop() {
    QTemporaryDir dir;
    BoxRecorder boxes;
    MainWindow w(dir.path(), engine_);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Fourteen 66-pixel buttons do not fit 810 pixels: the bar makes room for its scroll bar.
    QCOMPARE(w.chooserBar()->width(), 85);
    w.setChooserBarTop(true);
    w.resize(1200, 810);
    // On top at 1200 wide, the buttons fit and the bar is 60 pixels high.
    QTRY_COMPARE(w.chooserBar()->height(), 60);
    QVERIFY(w.chooserBar()->y() < 5);
    w.resize(800, 810);
    // At 800 wide the buttons no longer fit, and the bar grows to 85 to make room for its scroll
    // bar, as it does at the side.
    QTRY_COMPARE(w.chooserBar()->height(), 85);
    w.setChooserBarTop(false);
    QTRY_COMPARE(w.chooserBar()->width(), 85);
    // Back on the right side of the window.
    QTRY_VERIFY(w.chooserBar()->x() > 600);
}

void TestMainWindow::narrowWindowHidesFiveMenus() {
    QTemporaryDir dir;
    BoxRecorder boxes;
    MainWindow w(dir.path(), engine_);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    auto visible = [&](const char* name) {
        return w.menuBar()->findChild<QMenu*>(QLatin1String(name))->menuAction()->isVisible();
    };
    // 699 pixels is below the threshold and 700 is at it, so the five menus come back at exactly
    // 700.
    w.resize(699, 600);
    QTRY_VERIFY(!visible("Style1"));
    for (const char* name : {"MagnifyingGlass1", "TakeScreenshot1", "SnippingTool1", "Help1"})
        QVERIFY2(!visible(name), name);
    QVERIFY(visible("View1"));
    w.resize(700, 600);
    QTRY_VERIFY(visible("Style1"));
    QVERIFY(visible("Help1"));
    w.resize(100, 600);
    // Resizing below the minimum leaves the window at ViewRules::kMinimumWindowWidth.
    QTRY_COMPARE(w.width(), ViewRules::kMinimumWindowWidth);
}

void TestMainWindow::touchAndStyle() {
    QTemporaryDir dir;
    BoxRecorder boxes;
    MainWindow w(dir.path(), engine_);
    w.mainMenu()->touchToggle->trigger();
    QVERIFY(w.touchMode());
    QVERIFY(w.mainMenu()->touch->isChecked());
    // Choosing a style from the menu leaves touch mode on.
    w.mainMenu()->styles[3]->trigger();
    QVERIFY(w.touchMode());
    auto* settings = static_cast<SettingsPanel*>(w.panel(PanelId::Settings));
    // The fourth style sets these two file manager colours.
    QCOMPARE(settings->color(SettingsPanel::ColorKey::FileManagerBack), 0x00AC0204u);
    QCOMPARE(settings->color(SettingsPanel::ColorKey::FileManagerText), 0x00FCFE54u);
    // The touch table against the normal one: larger fonts and rows, and a shorter folder area.
    const ViewRules::TouchMetrics on = ViewRules::touchMetrics(true);
    const ViewRules::TouchMetrics off = ViewRules::touchMetrics(false);
    QCOMPARE(QList<int>({on.folderTreeFont, on.fileListRow, on.folderAreaHeight, on.playlistRow}),
             QList<int>({16, 34, 194, 30}));
    QCOMPARE(QList<int>({off.folderTreeFont, off.fileListRow, off.folderAreaHeight, off.playlistRow}),
             QList<int>({11, 20, 264, 21}));

    // A cancelled colour dialog changes nothing; a confirmed one applies.
    boxes.answerYes = false;
    // With answerYes false the colour dialog is cancelled, and the control panel colour keeps its
    // value.
    settings->chooseColor(SettingsPanel::ColorKey::ControlPanel);
    QCOMPARE(settings->color(SettingsPanel::ColorKey::ControlPanel), 0x000A0C0Au);
}

void TestMainWindow::touchOnAndOffLeavesTheListsAsBefore() {
    QTemporaryDir dir;
    prepareFolder(dir.path());
    BoxRecorder boxes;
    MainWindow w(dir.path(), engine_);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTRY_VERIFY_WITH_TIMEOUT(w.isStartedUp(), 10000);
    FolderList* tree = w.filePanel()->folderList();
    QListView* files = w.filePanel()->fileView();
    QTRY_VERIFY(tree->count() > 1);
    // The current folder is the last of its chain, shown in bold.
    const auto currentEntry = [tree] {
        for (int row = 0; row < tree->count(); ++row)
            if (tree->item(row)->font().bold())
                return tree->item(row);
        return static_cast<QListWidgetItem*>(nullptr);
    };
    QVERIFY(currentEntry());
    // Fonts and row heights before touch mode, to compare after turning it off.
    const QFont treeFont = tree->font();
    const QFont fileFont = files->font();
    const int treeRow = tree->sizeHintForRow(0);
    const int fileRow = files->sizeHintForRow(0);

    // The top-level "++" of the menu bar, clicked as a user does: on, then off.
    QMenuBar* bar = w.menuBar();
    // The toggle is a top-level action of the bar itself, so it is clicked in the bar, with no
    // menu opened.
    const QPoint plus = bar->actionGeometry(w.mainMenu()->touchToggle).center();
    QTest::mouseClick(bar, Qt::LeftButton, {}, plus);
    QVERIFY(w.touchMode());
    QCOMPARE(tree->font().pointSize(), 16);
    // The bold entry's own font is scaled too, not only the list's.
    QCOMPARE(currentEntry()->font().pointSize(), 16);
    QTest::mouseClick(bar, Qt::LeftButton, {}, plus);
    QVERIFY(!w.touchMode());

    // Turning touch mode off restores each font and row height exactly, not just close to it.
    QCOMPARE(tree->font(), treeFont);
    QCOMPARE(currentEntry()->font().pointSize(), treeFont.pointSize());
    QCOMPARE(files->font(), fileFont);
    QCOMPARE(tree->sizeHintForRow(0), treeRow);
    QCOMPARE(files->sizeHintForRow(0), fileRow);
}

void TestMainWindow::exitQuestionGuardsTheCloseHandler() {
    QTemporaryDir dir;
    BoxRecorder boxes;
    MainWindow w(dir.path(), engine_);
    w.show();
    QObject client;
    // A registered client keeps the UI tick running until the close handler runs.
    w.needTicks(&client, true);
    boxes.texts.clear();
    boxes.answerYes = false;
    // A refused exit question makes close() return false and runs nothing of the close handler.
    QVERIFY(!w.close());
    QCOMPARE(boxes.texts, QStringList{QStringLiteral("Exit program?")});
    // The tick still running and the settings file unchanged show that the handler did not run.
    QVERIFY(w.uiTick()->isActive());
    QCOMPARE(readBytes(dir.filePath("Settings.ini")), QByteArray("\xFF\xFE", 2));
    boxes.answerYes = true;
    QVERIFY(w.close());
    // The confirmed close runs the handler, which stops the tick even though the client is still
    // registered.
    QVERIFY(!w.uiTick()->isActive());
    const SettingsStore saved = SettingsStore::open(dir.filePath("Settings.ini"));
    QCOMPARE(saved.keys(u"Main"), mainKeyOrder(false)); // FileIndex is written only above 0
}

void TestMainWindow::uiTickRunsOnlyOnDemand() {
    QTemporaryDir dir;
    BoxRecorder boxes;
    MainWindow w(dir.path(), engine_);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QVERIFY(!w.uiTick()->isActive());
    w.choosePanel(PanelId::About); // the animation draws on every tick while it is visible
    QVERIFY(w.uiTick()->isActive());
    {
        // The need is registered for an object that this block destroys.
        QObject other;
        w.needTicks(&other, true);
        w.choosePanel(PanelId::Calculator);
        QVERIFY(w.uiTick()->isActive());
    }
    // The destroyed client no longer keeps the tick running, and the Calculator panel does not
    // need it.
    QVERIFY(!w.uiTick()->isActive());
}

void TestMainWindow::viewMenuSizesTheWindow() {
    QTemporaryDir dir;
    BoxRecorder boxes;
    MainWindow w(dir.path(), engine_);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The audio player view sets 800 by 750, hides the file panel and chooses page 0.
    w.mainMenu()->audioPlayer->trigger();
    QTRY_COMPARE(w.size(), QSize(800, 750));
    QVERIFY(w.filePanel()->isHidden());
    QVERIFY(!w.mainMenu()->filePanel->isChecked());
    QCOMPARE(w.pageIndex(), 0);
    // The file manager view shows the file panel 800 wide and widens the window to hold it with
    // the chooser bar.
    w.mainMenu()->fileManager->trigger();
    QVERIFY(w.filePanel()->isVisible());
    QTRY_COMPARE(w.filePanel()->width(), 800);
    QVERIFY(w.width() >= 800 + w.chooserBar()->width());
    w.mainMenu()->defaultView->trigger();
    // The default view brings back 1050 by 810 and a 220-wide file panel.
    QTRY_COMPARE(w.size(), QSize(1050, 810));
    QTRY_COMPARE(w.filePanel()->width(), 220);

    // "File renamer" shows and hides its window, built on its first showing; the tick follows the
    // window, also when it is closed.
    clickMenuItem(w, "View1", "FileRenamer1");
    auto* renamer = w.findChild<QWidget*>(QStringLiteral("FileRenamerForm"));
    QVERIFY(renamer);
    QTRY_VERIFY(renamer->isVisible());
    QVERIFY(w.mainMenu()->fileRenamer->isChecked());
    QCOMPARE(renamer->windowTitle(), QStringLiteral("File renamer"));
    clickMenuItem(w, "View1", "FileRenamer1");
    QTRY_VERIFY(renamer->isHidden());
    QVERIFY(!w.mainMenu()->fileRenamer->isChecked());
    clickMenuItem(w, "View1", "FileRenamer1");
    QTRY_VERIFY(renamer->isVisible());
    // Closing the window itself, not through the menu, also unchecks the menu item.
    renamer->close();
    QVERIFY(!w.mainMenu()->fileRenamer->isChecked());
}

void TestMainWindow::scaleMenuScalesWindowAndFonts() {
    QTemporaryDir dir;
    BoxRecorder boxes;
    MainWindow w(dir.path(), engine_);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // 800 by 600 is the base that both scale steps are measured from.
    w.resize(800, 600);
    QTRY_COMPARE(w.size(), QSize(800, 600));
    // A list given its own 16 point font checks that scaling reaches fonts set on a widget as well
    // as inherited ones.
    auto* list = new QListView(w.panel(PanelId::Calculator));
    QFont font = list->font();
    font.setPointSize(16);
    list->setFont(font);
    w.mainMenu()->scaleUp->trigger();
    // Scale up multiplies by 1.25: 800 × 1.25 = 1000, 600 × 1.25 = 750, 16 × 1.25 = 20.
    QTRY_COMPARE(w.size(), QSize(1000, 750));
    QCOMPARE(list->font().pointSize(), 20); // a font a list set for itself scales too
    // Scale down brings back the exact sizes, with no rounding drift.
    w.mainMenu()->scaleDown->trigger();
    QTRY_COMPARE(w.size(), QSize(800, 600));
    QCOMPARE(list->font().pointSize(), 16);
}

void TestMainWindow::onScreenKeyboardTypesIntoTheFocusedControl() {
    QTemporaryDir dir;
    BoxRecorder boxes;
    MainWindow w(dir.path(), engine_);
    // A line edit added to the Calculator panel is the focused control that the keys must type
    // into.
    auto* edit = new QLineEdit(w.panel(PanelId::Calculator));
    w.choosePanel(PanelId::Calculator);
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    edit->setFocus();
    auto* keyboard = w.findChild<QWidget*>("Panel40");
    QVERIFY(keyboard->isHidden());
    QVERIFY(keyboard->findChildren<QToolButton*>().size() < 5); // its keys come with its first showing
    w.toggleKeyboard();
    // Once shown, the keyboard is 250 pixels high and its keys have been built.
    QTRY_COMPARE(keyboard->height(), 250);
    const QList<QToolButton*> keys = keyboard->findChildren<QToolButton*>();
    // Finds a key by its label, or nullptr when none has it.
    auto key = [&](const QString& text) {
        auto it = std::find_if(keys.begin(), keys.end(), [&](QToolButton* b) { return b->text() == text; });
        return it == keys.end() ? nullptr : *it;
    };
    QVERIFY(key("q") && key("Space"));
    key("q")->click();
    key("Space")->click();
    key("1")->click();
    // "q", Space and "1" typed in order give "q 1".
    QCOMPARE(edit->text(), QStringLiteral("q 1"));
    // Clicking the keys does not take the focus from the edit.
    QCOMPARE(QApplication::focusWidget(), edit);
    w.toggleKeyboard();
    QVERIFY(keyboard->isHidden());
}

void TestMainWindow::exitBeforeThePlaylistLoadedKeepsIt_data() {
    QTest::addColumn<bool>("terminate");
    QTest::newRow("SIGTERM") << true;
    QTest::newRow("confirmed exit") << false;
}

void TestMainWindow::exitBeforeThePlaylistLoadedKeepsIt() {
    QFETCH(bool, terminate);
    QTemporaryDir dir;
    prepareFolder(dir.path());
    // 5000 entries make a playlist that is not loaded before the window closes.
    QVERIFY(TextFile::writeLines(dir.filePath("Playlists/Main"), playlistLines(5000)));
    SettingsStore store = SettingsStore::open(dir.filePath("Settings.ini"));
    // The stored selection for the Main playlist, which must also survive.
    store.writeInt("Playlists", "Main", 7);
    QVERIFY(store.save());
    const QByteArray before = readBytes(dir.filePath("Playlists/Main"));

    BoxRecorder boxes;
    {
        // No event loop has run: the deferred step that loads the playlist is still a second away.
        MainWindow w(dir.path(), engine_);
        // Nothing has been loaded yet when the window closes or terminates.
        QCOMPARE(mediaPanel(w).playlist().count(), 0);
        if (terminate)
            w.terminate();
        else
            QVERIFY(w.close());
    }
    // Neither way of ending writes the empty, unloaded list over the file, or changes its stored
    // selection.
    QCOMPARE(readBytes(dir.filePath("Playlists/Main")), before);
    QCOMPARE(SettingsStore::open(dir.filePath("Settings.ini")).readInt(u"Playlists", u"Main", -1), 7);
}

void TestMainWindow::playlistNotReadWholeIsNeverWrittenBack_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("shown");
    const QStringList lines = playlistLines(3000);
    const QByteArray little = TextFile::encode(TextFile::joinLines(lines));
    // A big-endian mark in front of little-endian bytes; the window must load no entries and
    // report one unreadable line.
    QTest::newRow("big-endian mark on little-endian text")
        << QByteArray("\xFE\xFF") + little.mid(2) << "1 line(s) could not be read" << 0;
    QStringList withLongLine = lines;
    // A line of 1 MiB inserted after the first entry; the other 3000 entries and the end marker
    // load, so 3001 rows show.
    withLongLine.insert(1, "0/" + QString(1024 * 1024, u'a'));
    QTest::newRow("one 1 MB line") << TextFile::encode(TextFile::joinLines(withLongLine))
                                   << "1 line(s) could not be read" << 3001;
    // An empty value tells the test body to build a file larger than the cap.
    QTest::newRow("over the 64 MB cap") << QByteArray() << "larger than 64 MB" << 0;
}

void TestMainWindow::playlistNotReadWholeIsNeverWrittenBack() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    QFETCH(int, shown);
    QTemporaryDir dir;
    prepareFolder(dir.path());
    const QString path = dir.filePath("Playlists/Main");
    if (bytes.isEmpty()) {
        QVERIFY(TextFile::writeLines(path, {"0/a.mp3"}));
        // Resizing pads the small file to two bytes past TextFile::kMaxReadBytes.
        QVERIFY(QFile::resize(path, TextFile::kMaxReadBytes + 2));
    } else {
        QVERIFY(writeBytes(path, bytes));
    }
    const QByteArray before = readBytes(path);

    BoxRecorder boxes;
    {
        MainWindow w(dir.path(), engine_);
        // The report comes from the deferred load, so it is polled for.
        QTRY_VERIFY_WITH_TIMEOUT(anyContains(boxes.texts, message), 5000);
        // Every case also tells the user that the file stays unchanged.
        QVERIFY(anyContains(boxes.texts, "The file is left as it is"));
        QCOMPARE(mediaPanel(w).playlist().count(), shown);
        QVERIFY(w.close());
    }
    // Closing the window does not write a partly read list back.
    QVERIFY(readBytes(path) == before);
}

void TestMainWindow::unreadableSettingsFileIsLeftAsItIs_data() {
    QTest::addColumn<bool>("fifo");
    QTest::newRow("FIFO") << true;
    QTest::newRow("link to /dev/zero") << false;
}

void TestMainWindow::unreadableSettingsFileIsLeftAsItIs() {
    QFETCH(bool, fifo);
    QTemporaryDir dir;
    prepareFolder(dir.path());
    const QString path = dir.filePath("Settings.ini");
    // A FIFO with no writer, which cannot be read as a settings file.
    if (fifo)
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else
        QVERIFY(QFile::link("/dev/zero", path));

    BoxRecorder boxes;
    {
        MainWindow w(dir.path(), engine_);
        // The read failure is reported at construction, and the window goes on with defaults.
        QVERIFY(anyContains(boxes.texts, "Could not read the settings file"));
        QCOMPARE(w.size(), QSize(1050, 810));
        QTRY_COMPARE_WITH_TIMEOUT(w.chooserBar()->button(PanelId::MediaPlayer)->isChecked(), true, 3000);
        QVERIFY(w.close());
        // Saving over such a file is refused and reported, too.
        QVERIFY(anyContains(boxes.texts, "Could not save the settings file"));
    }
    const QFileInfo info(path);
    // The path is still the link or the FIFO: it was not replaced by a regular file.
    QCOMPARE(info.isSymLink(), !fifo);
    QCOMPARE(info.isFile(), false);
}

void TestMainWindow::settingsInAnyTextEncodingAreRead_data() {
    QTest::addColumn<QByteArray>("bytes");
    // CRLF line endings, a letter outside ASCII, and characters outside Latin-1 check that
    // decoding is right, not just guessed.
    const QString text =
        QStringLiteral("[Main]\r\nProgramWidth=1000\r\nWebHome=https://zoë.example/日本\r\n");
    QByteArray be("\xFE\xFF", 2);
    QByteArray leWithoutMark;
    // Each character fits in one UTF-16 unit, so its high and low bytes are written in both
    // orders.
    for (const QChar c : text) {
        be.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xFF));
        leWithoutMark.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
    }
    QTest::newRow("UTF-8 with mark") << QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    QTest::newRow("UTF-8 without mark") << text.toUtf8();
    QTest::newRow("UTF-16BE") << be;
    // Little-endian without a mark must be recognised from the bytes alone.
    QTest::newRow("UTF-16LE without mark") << leWithoutMark;
}

void TestMainWindow::settingsInAnyTextEncodingAreRead() {
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    prepareFolder(dir.path());
    const QString path = dir.filePath("Settings.ini");
    QVERIFY(writeBytes(path, bytes));
    BoxRecorder boxes;
    {
        MainWindow w(dir.path(), engine_);
        // The width read from the file shows the file was decoded.
        QCOMPARE(w.size().width(), 1000);
        QVERIFY(w.close());
    }
    // Only the exit question is asked: no encoding was reported as unreadable.
    QVERIFY2(boxes.texts == QStringList{"Exit program?"}, qPrintable(boxes.texts.join("\n")));
    const QByteArray saved = readBytes(path);
    // The save rewrites the file as UTF-16LE with its mark, whatever encoding it was read in.
    QVERIFY(saved.startsWith("\xFF\xFE"));
    const SettingsStore store = SettingsStore::open(path);
    QCOMPARE(store.readInt(u"Main", u"ProgramWidth", 0), 1000);
    QCOMPARE(store.readString(u"Main", u"WebHome", {}), QStringLiteral("https://zoë.example/日本"));
}

void TestMainWindow::aFileThatIsNotSettingsIsKeptAside_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");
    // 300000 bytes that are not text.
    QByteArray garbage(300000, Qt::Uninitialized);
    quint32 seed = 12345;
    for (char& c : garbage) {
        // A fixed linear congruential step, with the top byte of each state taken, so every run
        // gets the same bytes.
        seed = seed * 1103515245u + 12345u;
        c = char(seed >> 24);
    }
    QTest::newRow("binary") << garbage << "binary data";
    QTest::newRow("binary after a UTF-8 mark") << QByteArray("\xEF\xBB\xBF") + garbage << "binary data";
    // Readable text that has no section header.
    QTest::newRow("a letter") << QByteArray("Dear Anna,\nsee you soon.\n") << "without any [section]";
}

void TestMainWindow::aFileThatIsNotSettingsIsKeptAside() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    prepareFolder(dir.path());
    const QString path = dir.filePath("Settings.ini");
    QVERIFY(writeBytes(path, bytes));
    // An earlier one is never replaced.
    QVERIFY(writeBytes(path + ".unreadable", "earlier"));
    BoxRecorder boxes;
    {
        MainWindow w(dir.path(), engine_);
        QCOMPARE(w.size(), QSize(1050, 810));
        QVERIFY2(anyContains(boxes.texts, reason) &&
                     anyContains(boxes.texts, "kept as \"" + path + ".unreadable.2\""),
                 qPrintable(boxes.texts.join("\n")));
        QVERIFY(w.close());
    }
    // The kept copy holds exactly the rejected bytes.
    QCOMPARE(readBytes(path + ".unreadable.2"), bytes);
    QCOMPARE(readBytes(path + ".unreadable"), QByteArray("earlier"));
    const SettingsStore store = SettingsStore::open(path);
    // The new file reads without error and holds the default width.
    QVERIFY(store.readError().isEmpty());
    QCOMPARE(store.readInt(u"Main", u"ProgramWidth", 0), 1050);
    QVERIFY(readBytes(path).startsWith("\xFF\xFE"));
}

void TestMainWindow::fullDiskKeepsEveryFile() {
    QTemporaryDir dir;
    const QByteArray folder = QFile::encodeName(dir.path());
    // Mounting needs privileges, so the test skips when mount fails.
    if (::mount("tmpfs", folder.constData(), "tmpfs", 0, "size=128k") != 0)
        QSKIP("this machine does not let the test mount a tmpfs");
    // Declared after dir, so it is destroyed first: the tmpfs is unmounted before the temporary
    // folder is removed.
    const auto unmount = qScopeGuard([&folder] { ::umount(folder.constData()); });
    prepareFolder(dir.path());
    // 20 entries, so the list shows 21 rows with the end marker.
    QVERIFY(TextFile::writeLines(dir.filePath("Playlists/Main"), playlistLines(20)));
    SettingsStore store = SettingsStore::open(dir.filePath("Settings.ini"));
    store.writeString("Main", "WebHome", "https://home.example/");
    store.writeString("FavDirs", "FavDir1", "/music");
    QVERIFY(store.save());
    const QByteArray settingsBefore = readBytes(store.path());
    const QByteArray playlistBefore = readBytes(dir.filePath("Playlists/Main"));
    {
        QFile filler(dir.filePath("filler"));
        // Unbuffered 512-byte writes go on until a write fails, which fills the 128 KiB tmpfs.
        QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(512, 'f');
        while (filler.write(block) > 0) {
        }
    }

    BoxRecorder boxes;
    {
        MainWindow w(dir.path(), engine_);
        // The save during construction fails, and the old settings file stays byte for byte.
        QVERIFY(anyContains(boxes.texts, "Could not save the settings file"));
        QCOMPARE(readBytes(store.path()), settingsBefore);
        // The playlist still loads from the full disk: 20 entries plus the end marker.
        QTRY_COMPARE_WITH_TIMEOUT(mediaPanel(w).playlist().count(), 21, 5000);
        boxes.texts.clear();
        QVERIFY(w.close());
        // At exit the boxes say what stays on disk, and that the disk is full.
        QVERIFY(anyContains(boxes.texts, "Could not save the playlist"));
        QVERIFY(anyContains(boxes.texts, "keeps the list as it was last saved"));
        QVERIFY(anyContains(boxes.texts, "Could not save the settings file"));
        QVERIFY(anyContains(boxes.texts, "keeps the settings it held before"));
        QVERIFY2(!anyContains(boxes.texts, "kept only until it ends") &&
                     anyContains(boxes.texts, "disk is full"),
                 qPrintable(boxes.texts.join("\n")));
    }
    // After the failed saves at exit, both files hold the bytes they held before.
    QCOMPARE(readBytes(store.path()), settingsBefore);
    QCOMPARE(readBytes(dir.filePath("Playlists/Main")), playlistBefore);
}

void TestMainWindow::notesTypedOnAFullDiskAreNamedAtExit_data() {
    QTest::addColumn<bool>("terminate");
    QTest::newRow("Exit") << false;
    QTest::newRow("SIGTERM") << true;
}

void TestMainWindow::notesTypedOnAFullDiskAreNamedAtExit() {
    QFETCH(bool, terminate);
    QTemporaryDir dir;
    const QByteArray folder = QFile::encodeName(dir.path());
    if (::mount("tmpfs", folder.constData(), "tmpfs", 0, "size=128k") != 0)
        QSKIP("this machine does not let the test mount a tmpfs");
    const auto unmount = qScopeGuard([&folder] { ::umount(folder.constData()); });
    prepareFolder(dir.path());
    // "old" is what the notes panel must show, and what must still be on disk at the end.
    QVERIFY(TextFile::write(dir.filePath("Notes.txt"), "old"));
    const QByteArray notesBefore = readBytes(dir.filePath("Notes.txt"));
    {
        QFile filler(dir.filePath("filler"));
        QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(512, 'f');
        // The same fill as in fullDiskKeepsEveryFile, made before the window opens.
        while (filler.write(block) > 0) {
        }
    }

    BoxRecorder boxes;
    {
        MainWindow w(dir.path(), engine_);
        w.show();
        // The deferred start step has run before the notes are opened.
        QTRY_COMPARE_WITH_TIMEOUT(w.chooserBar()->button(PanelId::MediaPlayer)->isChecked(), true, 3000);
        QTest::mouseClick(w.chooserBar()->button(PanelId::Notes), Qt::LeftButton);
        auto* notes = static_cast<NotesPanel*>(w.panel(PanelId::Notes));
        QTextEdit* editor = notes->editor();
        QCOMPARE(editor->toPlainText(), "old");
        editor->moveCursor(QTextCursor::End);
        QTest::keyClicks(editor, " typed");
        // Typing starts a save of the notes, which fails on the full disk and is reported within
        // 10 seconds.
        QTRY_VERIFY_WITH_TIMEOUT(anyContains(boxes.texts, "Could not save the notes"), 10000);

        // Away and back: the old file is not loaded over the typed text.
        QTest::mouseClick(w.chooserBar()->button(PanelId::Calculator), Qt::LeftButton);
        QTest::mouseClick(w.chooserBar()->button(PanelId::Notes), Qt::LeftButton);
        // Coming back keeps the unsaved text in the editor.
        QCOMPARE(editor->toPlainText(), "old typed");

        boxes.texts.clear();
        if (terminate) {
            // On termination the failure goes to the log as a critical message, which this marks
            // as expected.
            QTest::ignoreMessage(
                QtCriticalMsg, QRegularExpression("(?s)Could not save the notes to .*Notes.txt.*last saved"));
            w.terminate();
            // Termination asks no box about the notes.
            QVERIFY(!anyContains(boxes.texts, "notes"));
        } else {
            QVERIFY(w.close());
            // The exit box names the notes file by path and says that it is kept as last saved.
            QVERIFY2(anyContains(boxes.texts, dir.filePath("Notes.txt") + ": ") &&
                         anyContains(boxes.texts, "keeps the notes as they were last saved"),
                     qPrintable(boxes.texts.join("\n")));
        }
    }
    QCOMPARE(readBytes(dir.filePath("Notes.txt")), notesBefore);
}

void TestMainWindow::lineBreaksAreRefused() {
    QTemporaryDir dir;
    prepareFolder(dir.path());
    // A folder name with line breaks, which would read as Playlist and WebHome lines if written to
    // the settings file unchanged.
    const QString evil = dir.filePath("evil\nPlaylist=Injected\nWebHome=http:");
    QVERIFY(QDir().mkdir(evil));
    BoxRecorder boxes;
    {
        MainWindow w(dir.path(), engine_);
        QTRY_COMPARE_WITH_TIMEOUT(w.chooserBar()->button(PanelId::MediaPlayer)->isChecked(), true, 3000);
        QVERIFY(w.filePanel()->openFolder(evil));
        // The second path holds a line break, so only the first is added.
        mediaPanel(w).addPaths({"/music/a.mp3", "/music/two\nlines.mp3"});
        QVERIFY(anyContains(boxes.texts, "1 file(s) were not added"));
        // The one added file plus the end marker.
        QCOMPARE(mediaPanel(w).playlist().count(), 2);
        QVERIFY(w.close());
        // At exit a box quotes the Directory1 value that is not saved.
        QVERIFY(anyContains(boxes.texts, "Directory1 = \"" + evil));
    }
    const SettingsStore saved = SettingsStore::open(dir.filePath("Settings.ini"));
    // Neither key was injected: Playlist keeps Main, no WebHome key exists, and Directory1 does
    // not name the folder.
    QCOMPARE(saved.readString(u"Main", u"Playlist", {}), "Main");
    QVERIFY(!saved.value(u"Main", u"WebHome"));
    QVERIFY(!saved.readString(u"Main", u"Directory1", {}).contains("evil"));
    // Only the accepted file is written, with CRLF line endings.
    QCOMPARE(readBytes(dir.filePath("Playlists/Main")),
             TextFile::encode("0/music/a.mp3\r\n0The end of Playlist\r\n"));
}

void TestMainWindow::terminationReportsAFailedSaveWithoutABox() {
    QTemporaryDir dir;
    prepareFolder(dir.path());
    QVERIFY(TextFile::writeLines(dir.filePath("outside"), {"0/music/a.mp3", "0The end of Playlist"}));
    const QByteArray outsideBefore = readBytes(dir.filePath("outside"));
    // The playlist is a relative link to a file outside the Playlists folder.
    QVERIFY(QFile::link("../outside", dir.filePath("Playlists/Main")));
    BoxRecorder boxes;
    {
        MainWindow w(dir.path(), engine_);
        // The list is read through the link: one entry plus the end marker.
        QTRY_COMPARE_WITH_TIMEOUT(mediaPanel(w).playlist().count(), 2, 5000);
        // Adding a file gives the termination something to save.
        mediaPanel(w).addPaths({"/music/b.mp3"});
        boxes.texts.clear();
        // Saving through the link is refused, and the refusal goes to the log.
        QTest::ignoreMessage(
            QtCriticalMsg, QRegularExpression("Could not save the playlist.*Playlists/Main.* is a link to"));
        w.terminate();
        // Termination asks no box at all.
        QVERIFY(boxes.texts.isEmpty());
    }
    // The link's target is untouched, and the link was not replaced by a file.
    QCOMPARE(readBytes(dir.filePath("outside")), outsideBefore);
    QVERIFY(QFileInfo(dir.filePath("Playlists/Main")).isSymLink());
    // Boxes are answered again once the termination is over.
    Dialogs::information(nullptr, "after");
    QCOMPARE(boxes.texts, QStringList{"after"});
}

void TestMainWindow::choosingThePlayerShowsItsFileAgain() {
    QTemporaryDir dir;
    BoxRecorder boxes;
    const QString song = dir.filePath("song.wav");
    QProcess ffmpeg;
    // Generates a 20-second 440 Hz tone to play, so the test needs ffmpeg on the PATH.
    ffmpeg.start("ffmpeg", {"-hide_banner", "-loglevel", "error", "-f", "lavfi", "-i",
                            "sine=frequency=440:duration=20", song});
    QVERIFY(ffmpeg.waitForFinished(30000) && ffmpeg.exitCode() == 0);
    MainWindow w(dir.path(), engine_);
    w.show();
    QTRY_COMPARE_WITH_TIMEOUT(w.chooserBar()->button(PanelId::MediaPlayer)->isChecked(), true, 3000);
    auto* player = w.findChild<MediaPlayerPanel*>();
    player->playFile(song, -1);
    // Playing announces the file in the status line as its path followed by " [Last change: ".
    QTRY_VERIFY_WITH_TIMEOUT(w.statusLine().startsWith(song + " [Last change: "), 10000);
    const QString announced = w.statusLine();
    player->player().stop();

    QTest::mouseClick(w.chooserBar()->button(PanelId::Calculator), Qt::LeftButton);
    // Another panel overwrites the status line while the player is away.
    w.setStatusLine("written by another panel");
    QTest::mouseClick(w.chooserBar()->button(PanelId::MediaPlayer), Qt::LeftButton);
    // Choosing the player again brings back its announcement exactly.
    QCOMPARE(w.statusLine(), announced);
    // A file that is gone leaves the line as it was.
    QVERIFY(QFile::remove(song));
    w.setStatusLine("written by another panel");
    QTest::mouseClick(w.chooserBar()->button(PanelId::MediaPlayer), Qt::LeftButton);
    QCOMPARE(w.statusLine(), QStringLiteral("written by another panel"));
}

void TestMainWindow::narrowestWindowKeepsEveryPlayerControlReachable() {
    // At the minimum width the file panel keeps its width; the player beside it scrolls sideways
    // instead of being cut off at its right edge.
    QTemporaryDir dir;
    BoxRecorder boxes;
    prepareFolder(dir.path());
    MainWindow w(dir.path(), engine_);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTRY_VERIFY_WITH_TIMEOUT(w.chooserBar()->button(PanelId::MediaPlayer)->isChecked(), 3000);
    w.resize(ViewRules::kMinimumWindowWidth, 700);
    QTRY_COMPARE(w.width(), ViewRules::kMinimumWindowWidth);
    // The file panel keeps its 220 pixels even at the minimum width.
    QCOMPARE(w.filePanel()->width(), 220);
    QWidget* player = w.panel(PanelId::MediaPlayer);
    // The part of a control that its ancestors leave visible, in window coordinates.
    const auto shown = [&w](QWidget* widget) {
        // Starts with the widget's own rect in window coordinates and intersects it with each
        // ancestor's rect, up to the window.
        QRect rect(widget->mapTo(&w, QPoint(0, 0)), widget->size());
        for (QWidget* p = widget->parentWidget(); p && p != &w; p = p->parentWidget())
            rect &= QRect(p->mapTo(&w, QPoint(0, 0)), p->size());
        return rect;
    };
    // The panel either fits or gets a scroll bar once the new width has been laid out.
    const auto scrollers = [](QWidget* widget) {
        QList<QScrollArea*> areas; // nearest first
        for (QWidget* p = widget->parentWidget(); p; p = p->parentWidget())
            if (auto* a = qobject_cast<QScrollArea*>(p); a && a->horizontalScrollBar()->isVisible())
                areas.append(a);
        return areas;
    };
    QTRY_VERIFY(shown(player).width() == player->width() || !scrollers(player).isEmpty());
    QStringList cut;
    int controls = 0;
    for (QWidget* control : player->findChildren<QWidget*>()) {
        // Checks buttons, sliders and combo boxes visible in the window; scroll bars are sliders
        // too, so they are excluded by name.
        if (!control->isVisibleTo(&w) || qobject_cast<QScrollBar*>(control) ||
            !(qobject_cast<QAbstractButton*>(control) || qobject_cast<QAbstractSlider*>(control) ||
              qobject_cast<QComboBox*>(control)))
            continue;
        ++controls;
        // Reachable: the scroll areas around it bring it into view, as Tab would; a control wider
        // than an area shows as much of itself as the area does.
        int room = control->width();
        for (QScrollArea* area : scrollers(control)) {
            // Scrolls each area from the nearest outward, and room shrinks to the narrowest
            // viewport. Example: a 300-wide slider in a 200-wide viewport passes when 200 pixels
            // show.
            area->ensureWidgetVisible(control, 0, 0);
            room = qMin(room, area->viewport()->width());
        }
        const QRect seen = shown(control);
        // The full height must show; the width must reach room.
        if (seen.height() != control->height() || seen.width() < room)
            cut << QStringLiteral("%1 (%2 of %3 wide)")
                       .arg(control->objectName())
                       .arg(seen.width())
                       .arg(control->width());
    }
    // More than 10 checked controls shows the filter did not skip them all.
    QVERIFY(controls > 10);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u", ")));
}

void TestMainWindow::scaleMenuEnlargesEveryControl() {
    QTemporaryDir dir;
    BoxRecorder boxes;
    MainWindow w(dir.path(), engine_);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTRY_VERIFY_WITH_TIMEOUT(w.chooserBar()->button(PanelId::MediaPlayer)->isChecked(), 3000);
    QHash<QWidget*, qreal> before;
    // QFontInfo gives the point size that is in effect, so fonts inherited through the style sheet
    // count as well as fonts set directly.
    for (QWidget* c : w.findChildren<QWidget*>()) {
        if (c->isVisible())
            before.insert(c, QFontInfo(c->font()).pointSizeF());
    }
    // The menu bar and the LabelCount label must be among the visible widgets measured.
    QVERIFY(before.contains(w.menuBar()));
    QVERIFY(before.contains(w.findChild<QWidget*>("LabelCount")));
    clickMenuItem(w, "Scale1", "ScaleUp1");
    // clickMenuItem's failures return only from the helper, so the test stops here.
    QVERIFY(!QTest::currentTestFailed());
    QStringList unscaled;
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        const qreal now = QFontInfo(it.key()->font()).pointSizeF();
        // Every font must grow by 1.25, within 0.6 points. Example: 9 points becomes 11.25, and a
        // list that rounds it to 11 is 0.25 off and passes.
        if (qAbs(now - it.value() * 1.25) > 0.6) // a list may round its font to whole points
            unscaled.append(
                QStringLiteral("%1 %2 (%3 -> %4)")
                    .arg(QLatin1String(it.key()->metaObject()->className()), it.key()->objectName())
                    .arg(it.value())
                    .arg(now));
    }
    QVERIFY2(unscaled.isEmpty(), qPrintable(unscaled.join(u'\n')));
}

void TestMainWindow::styleColoursEveryFilePanelBox() {
    QTemporaryDir dir;
    BoxRecorder boxes;
    MainWindow w(dir.path(), engine_);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    clickMenuItem(w, "Style1", "StyleFour1");
    QVERIFY(!QTest::currentTestFailed());
    // The stored style colour keeps red in its low byte: 0x00AC0204 means red 0x04, green 0x02,
    // blue 0xAC.
    const QColor back(0x04, 0x02, 0xAC); // $00AC0204
    const QColor text(0x54, 0xFE, 0xFC);
    for (const char* name :
         {"DriveComboBox1", "DirectoryListBox1", "Edit3", "FilterComboBox1", "Edit4", "FileListBox1"}) {
        auto* box = w.findChild<QWidget*>(QLatin1String(name));
        QVERIFY2(box, name);
        // Polled for up to 2 seconds, since the box may repaint later; the colour that covers most
        // of the box must be the style's background.
        QTRY_COMPARE_WITH_TIMEOUT(mainColor(box), back, 2000);
        // The text colour is checked in the palette, not by pixels.
        QCOMPARE(box->palette().color(QPalette::Text), text);
    }
}

void TestMainWindow::defaultViewResetsTheFolderTree() {
    QTemporaryDir dir;
    BoxRecorder boxes;
    MainWindow w(dir.path(), engine_);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    auto* splitter = w.filePanel()->findChild<QSplitter*>("Splitter2");
    // Moves the split away from its default, so the reset can be seen.
    splitter->setSizes({400, 200});
    QTRY_COMPARE(splitter->sizes().value(0), 400);
    clickMenuItem(w, "View1", "AsDefault1");
    QVERIFY(!QTest::currentTestFailed());
    QTRY_COMPARE(w.size(), QSize(1050, 810));
    // The default view puts the folder area back to 264, the non-touch height listed in
    // touchAndStyle.
    QTRY_COMPARE(splitter->sizes().value(0), 264);
}

void TestMainWindow::windowHasNoMinimumHeight() {
    QTemporaryDir dir;
    BoxRecorder boxes;
    MainWindow w(dir.path(), engine_);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTRY_VERIFY_WITH_TIMEOUT(w.chooserBar()->button(PanelId::MediaPlayer)->isChecked(), 3000);
    w.resize(600, 200);
    // 200 pixels high is accepted as it is: no minimum height pushes back.
    QTRY_COMPARE(w.size(), QSize(600, 200));
    // The menu bar and the status line stay in reach; the panels are cut off below.
    auto* status = w.findChild<QWidget*>("Panel23");
    // The bottom edge of the status panel lies on the window's bottom edge at 200.
    QTRY_COMPARE(status->mapTo(&w, QPoint(0, status->height())).y(), 200);
}

void TestMainWindow::windowLargerThanTheScreenStartsOnIt() {
    QTemporaryDir dir;
    BoxRecorder boxes;
    prepareFolder(dir.path());
    SettingsStore store = SettingsStore::open(dir.filePath("Settings.ini"));
    // Stored sizes of 6000 by 5000, larger than any screen used here.
    store.writeInt("Main", "ProgramHeight", 5000);
    store.writeInt("Main", "ProgramWidth", 6000);
    QVERIFY(store.save());
    MainWindow w(dir.path(), engine_);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTRY_VERIFY(w.isStartedUp());
    // The size is kept (a window manager fits it); its top left corner is where the menu bar is.
    QCOMPARE(w.frameGeometry().topLeft(), w.screen()->availableGeometry().topLeft());
    QCOMPARE(w.size(), QSize(6000, 5000));
}

void TestMainWindow::aboutHelpLinkFollowsTheHelpMenu() {
    QTemporaryDir dir;
    BoxRecorder boxes;
    MainWindow w(dir.path(), engine_);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTest::mouseClick(w.chooserBar()->button(PanelId::About), Qt::LeftButton);
    auto* link = w.panel(PanelId::About)->findChild<QLabel*>("Label20");
    QTRY_VERIFY(link->isVisible());
    QAction* help = w.mainMenu()->helpAndShortcuts;
    // Counts the triggers of the Help menu action, which the link must reach.
    QSignalSpy opened(help, &QAction::triggered);
    QVERIFY(help->isEnabled());
    QVERIFY(link->isEnabled());
    QVERIFY(link->text().contains(QStringLiteral("<a")));
    QTest::mouseClick(link, Qt::LeftButton, {}, link->rect().center());
    // Clicking the link triggers the menu action once.
    QTRY_COMPARE(opened.count(), 1);
    // The help page shows in the browser's Help tab.
    QTRY_COMPARE(w.pageIndex(), int(PanelId::WebBrowser));
    QVERIFY(w.panel(PanelId::WebBrowser)->isVisible());
    // Disabling the action disables the link and removes its anchor, so it no longer shows as a
    // link.
    help->setEnabled(false);
    QVERIFY(!link->isEnabled());
    QVERIFY(!link->text().contains(QStringLiteral("<a")));
}

void TestMainWindow::everyShowingControlHasAName() {
    QTemporaryDir dir;
    BoxRecorder boxes;
    MainWindow w(dir.path(), engine_);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTRY_VERIFY_WITH_TIMEOUT(w.chooserBar()->button(PanelId::MediaPlayer)->isChecked(), 3000);
    // Visits each panel in the chooser bar's order and checks the whole window's accessible tree
    // after each one.
    for (PanelId id : chooserOrder()) {
        QToolButton* button = w.chooserBar()->button(id);
        // The bar scrolls, so the button is scrolled into view before it is clicked.
        w.chooserBar()->ensureWidgetVisible(button);
        QTest::mouseClick(button, Qt::LeftButton);
        QTRY_VERIFY(w.panel(id)->isVisible());
        QStringList unnamed;
        collectUnnamed(QAccessible::queryAccessibleInterface(&w), unnamed);
        QVERIFY2(unnamed.isEmpty(), qPrintable(QLatin1String(panelInfo(id).objectName) +
                                               QStringLiteral(": ") + unnamed.join(u',')));
    }
    // The colour buttons are told apart by their rows.
    QStringList colourNames;
    // The colour buttons are found by their numbered object names, from 1 to
    // SettingsPanel::kColorCount.
    for (int i = 1; i <= SettingsPanel::kColorCount; ++i) {
        auto* button = w.findChild<QWidget*>(QStringLiteral("ColorButton%1").arg(i));
        colourNames.append(QAccessible::queryAccessibleInterface(button)->text(QAccessible::Name));
    }
    // As many distinct names as buttons means no two colour buttons share a name.
    QCOMPARE(QSet<QString>(colourNames.begin(), colourNames.end()).size(), SettingsPanel::kColorCount);
}

void TestMainWindow::tabMovesThroughAPanelInReadingOrder_data() {
    QTest::addColumn<PanelId>("id");
    // One row per panel, named after the panel's object name.
    for (PanelId id : chooserOrder())
        QTest::newRow(panelInfo(id).objectName) << id;
}

void TestMainWindow::tabMovesThroughAPanelInReadingOrder() {
    QFETCH(PanelId, id);
    QTemporaryDir dir;
    BoxRecorder boxes;
    MainWindow w(dir.path(), engine_);
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTRY_VERIFY_WITH_TIMEOUT(w.chooserBar()->button(PanelId::MediaPlayer)->isChecked(), 3000);
    QToolButton* button = w.chooserBar()->button(id);
    w.chooserBar()->ensureWidgetVisible(button);
    QTest::mouseClick(button, Qt::LeftButton);
    Panel* panel = w.panel(id);
    QTRY_VERIFY(panel->isVisible());
    QList<QWidget*> focusable;
    for (QWidget* c : panel->findChildren<QWidget*>()) {
        // Of a group of radio buttons Tab reaches the chosen one; the arrow keys move within the group.
        const auto* radio = qobject_cast<QRadioButton*>(c);
        // Unchecked buttons of an exclusive group are left out of the expected order.
        if (radio && radio->autoExclusive() && !radio->isChecked())
            continue;
        // A widget with a focus proxy passes focus to the proxy, so only the proxy is expected.
        if (c->isVisible() && c->isEnabled() && (c->focusPolicy() & Qt::TabFocus) && !c->focusProxy())
            focusable.append(c);
    }
    // A panel with nothing to focus passes as it is.
    if (focusable.isEmpty())
        return;
    // Reading order: by rows from the top, then from the left.
    const auto at = [panel](QWidget* c) { return c->mapTo(panel, QPoint(0, 0)); };
    QList<QWidget*> expected = focusable;
    // Two controls share a row when their tops differ by no more than half the shorter height.
    // Example: heights 20 and 30 at y = 100 and y = 108 differ by 8, at most 10, so the one on the
    // left comes first.
    std::stable_sort(expected.begin(), expected.end(), [&](QWidget* a, QWidget* b) {
        const QPoint pa = at(a), pb = at(b);
        if (qAbs(pa.y() - pb.y()) > qMin(a->height(), b->height()) / 2)
            return pa.y() < pb.y();
        return pa.x() < pb.x();
    });
    // Focus starts at the first control in reading order, and one Tab follows for each further
    // control.
    expected.first()->setFocus(Qt::TabFocusReason);
    QList<QWidget*> visited{QApplication::focusWidget()};
    for (int i = 1; i < expected.size(); ++i) {
        QWidget* current = QApplication::focusWidget();
        if (keepsTab(current)) {
            // A text editor types the Tab; follow the chain its next control would be reached by.
            QWidget* next = current->nextInFocusChain();
            // Skips hidden, disabled and non-Tab widgets in the chain, as Tab itself would.
            while (!(next->isVisible() && next->isEnabled() && (next->focusPolicy() & Qt::TabFocus)))
                next = next->nextInFocusChain();
            next->setFocus(Qt::TabFocusReason);
        } else {
            QTest::keyClick(current, Qt::Key_Tab);
        }
        visited.append(QApplication::focusWidget());
    }
    const auto names = [](const QList<QWidget*>& list) {
        QStringList out;
        for (QWidget* c : list)
            out.append(c ? c->objectName() + QLatin1Char('/') + QLatin1String(c->metaObject()->className())
                         : QStringLiteral("none"));
        return out.join(u' ');
    };
    // The visited and expected orders are printed by name and class when they differ.
    QVERIFY2(visited == expected,
             qPrintable(names(visited) + QStringLiteral("\nexpected: ") + names(expected)));
}

void TestMainWindow::secondaryWindowsAreBuiltOnFirstUse() {
    QTemporaryDir dir;
    prepareFolder(dir.path());
    QVERIFY(QDir(dir.path()).mkdir("needle folder"));
    BoxRecorder boxes;
    MainWindow w(dir.path(), engine_);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Neither secondary window exists before it is first used.
    QVERIFY(w.findChildren<RenamerWindow*>().isEmpty());
    QVERIFY(w.findChildren<SearchWindow*>().isEmpty());

    w.filePanel()->openFolder(dir.path());
    auto* folderSearch = w.filePanel()->findChild<QLineEdit*>("Edit3");
    QTest::mouseClick(folderSearch, Qt::LeftButton);
    // Typing into the folder search box builds and shows the search window.
    QTest::keyClicks(folderSearch, "needle");
    auto* search = w.findChild<SearchWindow*>();
    QVERIFY(search);
    QTRY_VERIFY(search->isVisible());
}

void TestMainWindow::searchBoxClearButtonEmptiesIt() {
    QTemporaryDir dir;
    prepareFolder(dir.path());
    BoxRecorder boxes;
    MainWindow w(dir.path(), engine_);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    auto* fileSearch = w.filePanel()->findChild<QLineEdit*>("Edit4");
    QTest::mouseClick(fileSearch, Qt::LeftButton);
    QTest::keyClicks(fileSearch, "zz");
    QToolButton* clear = nullptr;
    // The last visible tool button inside the edit is taken as its clear button, which shows once
    // there is text.
    for (QToolButton* b : fileSearch->findChildren<QToolButton*>()) {
        if (b->isVisible())
            clear = b;
    }
    QVERIFY(clear);
    // The button must show a picture, not be blank.
    QVERIFY(!clear->icon().isNull());
    QTest::mouseClick(clear, Qt::LeftButton);
    QTRY_VERIFY(fileSearch->text().isEmpty());
}

void TestMainWindow::menuBarMoreArrowHasItsPicture() {
    QTemporaryDir dir;
    prepareFolder(dir.path());
    BoxRecorder boxes;
    MainWindow w(dir.path(), engine_);
    // The arrow button that Qt's menu bar shows for menus that do not fit, found by its internal
    // object name.
    auto* more = w.menuBar()->findChild<QToolButton*>("qt_menubar_ext_button");
    QVERIFY(more);
    const QImage arrow = more->icon().pixmap(QSize(12, 12)).toImage();
    QVERIFY(!arrow.isNull());
    // A fully transparent image of the same size and format; the arrow differing from it means
    // something was drawn.
    QImage empty(arrow.size(), arrow.format());
    empty.fill(Qt::transparent);
    QVERIFY(arrow != empty);
}

void TestMainWindow::chooserBarTakesItsColour() {
    QTemporaryDir dir;
    prepareFolder(dir.path());
    BoxRecorder boxes;
    MainWindow w(dir.path(), engine_);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    auto* strip = w.chooserBar()->findChild<QWidget*>("ChooserStrip");
    QVERIFY(strip);
    const QColor colour(0x30, 0x60, 0x90);
    w.chooserBar()->setBackground(colour);
    // The colour set on the bar covers most of its strip.
    QCOMPARE(mainColor(strip), colour);
}

QTEST_MAIN(TestMainWindow)
#include "test_main_window.moc"
