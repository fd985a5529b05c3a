// Building the media player panel's playlist area and its own buttons in the control strip.
#include "media/mediaplayerpanel.h"

#include "media/mediaplayer.h"
#include "media/mediawidgets.h"
#include "media/model/playlistmodel.h"
#include "media/playlistdelegate.h"
#include "media/playlistview.h"
#include "ui/flowlayout.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QRandomGenerator>
#include <QStackedWidget>
#include <QStringListModel>
#include <QToolButton>
#include <QVBoxLayout>

// Stacks three rows: playlist selectors and counters in a wrapping flow layout, a search row, and
// a stack whose page 0 is the playlist view and page 1 the history list.
void MediaPlayerPanel::buildPlaylistArea(QWidget* area) {
    auto* column = new QVBoxLayout(area);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(3);

    auto* selectors = new FlowLayout(nullptr, 6);
    // The label starts with the playlist name known at build time.
    playlistLabel_ = new QLabel(QStringLiteral("Playlist: ") + playlistName_, area);
    playlistLabel_->setObjectName(QStringLiteral("PlaylistLabel"));
    chooser_ = new QComboBox(area);
    chooser_->setObjectName(QStringLiteral("ComboBox8"));
    chooser_->setMinimumWidth(140);
    auto* relist =
        makeMediaButton(area, QStringLiteral("R"), QStringLiteral("List the playlists"), "SpeedButton222");
    auto* create =
        makeMediaButton(area, QStringLiteral("New"), QStringLiteral("New playlist"), "NewPlaylistButton");
    auto* remove = makeMediaButton(area, QStringLiteral("Delete"), QStringLiteral("Delete playlist"),
                                   "DeletePlaylistButton");
    // textActivated fires only on a user's choice, so filling the combo from code switches no
    // playlist.
    connect(chooser_, &QComboBox::textActivated, this, &MediaPlayerPanel::switchPlaylist);
    connect(relist, &QToolButton::clicked, this, &MediaPlayerPanel::listPlaylists);
    connect(create, &QToolButton::clicked, this, &MediaPlayerPanel::createPlaylist);
    connect(remove, &QToolButton::clicked, this, &MediaPlayerPanel::deletePlaylist);
    selectors->addWidget(playlistLabel_);
    selectors->addWidget(chooser_);
    selectors->addWidget(relist);
    selectors->addWidget(create);
    selectors->addWidget(remove);
    // Starts with the current counters; the countersChanged connection in build() refreshes it.
    countersLabel_ = new QLabel(list_->countersText(), area);
    countersLabel_->setObjectName(QStringLiteral("CountersLabel"));
    progressLabel_ = new QLabel(area);
    progressLabel_->setObjectName(QStringLiteral("AddProgressLabel"));
    selectors->addWidget(progressLabel_);
    selectors->addWidget(countersLabel_);
    column->addLayout(selectors);

    auto* searchRow = new QHBoxLayout;
    searchBox_ = new QLineEdit(area);
    searchBox_->setObjectName(QStringLiteral("ButtonedEdit10"));
    searchBox_->setPlaceholderText(QStringLiteral("Search"));
    searchBox_->setClearButtonEnabled(true);
    auto* down = makeMediaButton(area, QStringLiteral("\u25BC"), QStringLiteral("Search down"),
                                 "SearchDownButton", "search-down");
    auto* up = makeMediaButton(area, QStringLiteral("\u25B2"), QStringLiteral("Search up"), "SearchUpButton",
                               "search-up");
    albumBox_ = new QComboBox(area);
    albumBox_->setObjectName(QStringLiteral("ComboBox6"));
    albumBox_->setMinimumWidth(110);
    albumBox_->setPlaceholderText(QStringLiteral("Albums"));
    // textEdited fires only on typing, so setting the text from code starts no search; when
    // nothing matches, the selection stays where it was.
    connect(searchBox_, &QLineEdit::textEdited, this, [this](const QString& text) {
        const int hit = list_->find(text, 0, 1);
        if (hit >= 0)
            player_->select(hit);
    });
    // search() gets the direction: 1 down the list, -1 up.
    connect(down, &QToolButton::clicked, this, [this] { search(1); });
    connect(up, &QToolButton::clicked, this, [this] { search(-1); });
    connect(albumBox_, &QComboBox::textActivated, this, [this](const QString& album) {
        const int hit = list_->findAlbum(album);
        // The entry that findAlbum() returns is selected; a negative result selects nothing.
        if (hit >= 0)
            player_->select(hit);
    });
    searchRow->addWidget(searchBox_, 1);
    searchRow->addWidget(down);
    searchRow->addWidget(up);
    searchRow->addWidget(albumBox_);
    column->addLayout(searchRow);

    auto* stack = new QStackedWidget(area);
    stack->setObjectName(QStringLiteral("PlaylistStack"));
    view_ = new PlaylistView(stack);
    view_->setObjectName(QStringLiteral("CheckListBox1"));
    view_->setModel(list_);
    // Sharing the player's selection model means player_->select() moves the view's selection too.
    view_->setSelectionModel(player_->selection());
    // The delegate belongs to the view; setPlaylistRowHeight() changes its rows later.
    delegate_ = new PlaylistDelegate(view_);
    view_->setItemDelegate(delegate_);
    view_->setContextMenuPolicy(Qt::CustomContextMenu);
    QPalette palette = view_->palette();
    // Dark background for the list; the text color comes from applyColors().
    palette.setColor(QPalette::Base, QColor(0x0a0c0a));
    view_->setPalette(palette);
    // Filled by updateHistory(), which appends only the entries not shown yet.
    history_ = new QStringListModel(this);
    historyView_ = new QListView(stack);
    historyView_->setObjectName(QStringLiteral("HistoryList"));
    historyView_->setModel(history_);
    historyView_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    historyView_->setUniformItemSizes(true);
    // Added in this order so the history button can toggle between indexes 0 and 1.
    stack->addWidget(view_);
    stack->addWidget(historyView_);
    column->addWidget(stack, 1);

    // Keeps the current entry in sight when the player moves it; view_ as context ends the
    // connection with the view.
    connect(player_->selection(), &QItemSelectionModel::currentChanged, view_,
            [this](const QModelIndex& current) {
                if (current.isValid())
                    view_->scrollTo(current);
            });
    // The row goes along so the player knows which entry plays.
    connect(view_, &PlaylistView::entryActivated, this, [this](int row) { playFile(list_->text(row), row); });
    connect(view_, &PlaylistView::deletePressed, this, &MediaPlayerPanel::removeSelected);
    connect(view_, &PlaylistView::moveRequested, this, &MediaPlayerPanel::moveEntry);
    // Files are added in one call, while each folder joins the scan queue separately.
    connect(view_, &PlaylistView::filesDropped, this,
            [this](const QStringList& files, const QStringList& folders) {
                if (!files.isEmpty())
                    addPaths(files);
                for (const QString& folder : folders)
                    addFolder(folder);
            });
    connect(view_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { contextMenu_->popup(view_->viewport()->mapToGlobal(pos)); });
    connect(historyView_, &QListView::doubleClicked, this,
            [this](const QModelIndex& index) { playFile(index.data().toString(), -1); });
}

// The buttons are parented to the panel and handed in this order to the TransportStrip.
QList<QToolButton*> MediaPlayerPanel::makeStripButtons() {
    auto* shuffle = makeMediaButton(this, QStringLiteral("\u21C4"), QStringLiteral("Randomize Playlist"),
                                    "RandomizeButton", "randomize");
    auto* clear = makeMediaButton(this, QStringLiteral("\u2715"), QStringLiteral("Clear Playlist"),
                                  "ClearPlaylistButton", "clear");
    auto* broken =
        makeMediaButton(this, QStringLiteral("\u26D3"), QStringLiteral("Remove broken links from playlist"),
                        "BrokenLinksButton", "broken-links");
    auto* history = makeMediaButton(this, QStringLiteral("Last played"), QStringLiteral("Last played"),
                                    "LastPlayedButton");
    auto* menu = makeMediaButton(this, QStringLiteral("\u2630"), QStringLiteral("Playlist menu"),
                                 "PlaylistMenuButton", "menu");
    auto* hideInfo = makeMediaButton(this, QStringLiteral("\u2195"), QStringLiteral("Hide file info"),
                                     "HideInfoButton", "hide-info");
    connect(shuffle, &QToolButton::clicked, this, [this] {
        // bounded(bound + 1) returns 0..bound inclusive: a bound of 4 gives 0 to 4.
        list_->randomize([](int bound) { return int(QRandomGenerator::global()->bounded(bound + 1)); });
    });
    connect(clear, &QToolButton::clicked, this, &MediaPlayerPanel::clearPlaylist);
    connect(broken, &QToolButton::clicked, this, &MediaPlayerPanel::removeBrokenLinks);
    connect(history, &QToolButton::clicked, this, [this] {
        // Relies on view_'s parent being the stack built in buildPlaylistArea(); it flips between
        // the playlist and the history.
        auto* stack = static_cast<QStackedWidget*>(view_->parentWidget());
        stack->setCurrentIndex(stack->currentIndex() == 0 ? 1 : 0);
    });
    // The same menu as a right click on the list, opened at the pointer.
    connect(menu, &QToolButton::clicked, this, [this] { contextMenu_->popup(QCursor::pos()); });
    connect(hideInfo, &QToolButton::clicked, this,
            [this] { infoArea_->setVisible(!infoArea_->isVisible()); });
    return {shuffle, clear, broken, history, menu, hideInfo};
}
