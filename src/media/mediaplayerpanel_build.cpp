// Building the media player panel's information and playlist areas.
#include "media/mediaplayerpanel.h"

#include "media/mediaplayer.h"
#include "media/mediawidgets.h"
#include "media/model/mediatime.h"
#include "media/model/playlistmodel.h"
#include "media/playlistdelegate.h"
#include "media/playlistview.h"
#include "ui/flowlayout.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMetaMethod>
#include <QStackedWidget>
#include <QStringListModel>
#include <QToolButton>
#include <QVBoxLayout>

void MediaPlayerPanel::buildInfoArea(QWidget* area) {
    auto* row = new QHBoxLayout(area);
    row->setContentsMargins(0, 0, 0, 0);
    auto* fields = new QGridLayout;
    fields->setVerticalSpacing(1);
    const auto field = [&](int r, const QString& caption, const char* name) {
        auto* label = new QLabel(caption, area);
        auto* edit = new QLineEdit(area);
        label->setBuddy(edit);
        edit->setObjectName(QLatin1String(name));
        edit->setReadOnly(true);
        edit->setProperty("info", true);
        edit->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(edit, &QWidget::customContextMenuRequested, this, [this, edit](const QPoint& pos) {
            QMenu menu(this);
            QAction* copy = menu.addAction(QStringLiteral("Copy"));
            QAction* find = menu.addAction(QStringLiteral("Find on Internet"));
            // Alive only once something (the browser) takes the search.
            find->setEnabled(
                isSignalConnected(QMetaMethod::fromSignal(&MediaPlayerPanel::webSearchRequested)));
            QAction* chosen = menu.exec(edit->mapToGlobal(pos));
            // Without a selection the whole field is meant.
            const QString text = edit->hasSelectedText() ? edit->selectedText() : edit->text();
            if (chosen == copy && !text.isEmpty())
                QApplication::clipboard()->setText(text);
            else if (chosen == find && !text.isEmpty())
                Q_EMIT webSearchRequested(text);
        });
        fields->addWidget(label, r, 0);
        fields->addWidget(edit, r, 1);
        return edit;
    };
    artistField_ = field(0, QStringLiteral("Artist:"), "ArtistField");
    titleField_ = field(1, QStringLiteral("Title:"), "TitleField");
    albumField_ = field(2, QStringLiteral("Album:"), "AlbumField");
    yearField_ = field(3, QStringLiteral("Year:"), "YearField");
    genreField_ = field(4, QStringLiteral("Genre:"), "GenreField");
    commentField_ = field(5, QStringLiteral("Comment:"), "CommentField");
    filesPlayedLabel_ = new QLabel(area);
    filesPlayedLabel_->setObjectName(QStringLiteral("FilesPlayedLabel"));
    lastPlayedLabel_ = new QLabel(QStringLiteral("Last played:"), area);
    lastPlayedLabel_->setObjectName(QStringLiteral("LastPlayedLabel"));
    lastPlayedLabel_->setCursor(Qt::PointingHandCursor);
    lastPlayedLabel_->installEventFilter(this);
    lastPlayedLabel_->setMinimumWidth(50);
    fields->addWidget(filesPlayedLabel_, 6, 0, 1, 2);
    fields->addWidget(lastPlayedLabel_, 7, 0, 1, 2);
    fields->setColumnStretch(1, 1);
    row->addLayout(fields, 1);

    auto* middle = new QVBoxLayout;
    timeLabel_ = new QLabel(MediaTime::display(0, 0), area);
    timeLabel_->setObjectName(QStringLiteral("TimeLabel"));
    QFont timeFont = timeLabel_->font();
    timeFont.setPointSize(14);
    timeLabel_->setFont(timeFont);
    timeLabel_->setAlignment(Qt::AlignCenter);
    meters_ = new LevelMeters(area);
    meters_->setObjectName(QStringLiteral("LevelMeters"));
    meters_->setFixedHeight(12);
    meters_->setMinimumWidth(170);
    bitrateLabel_ = new QLabel(area);
    bitrateLabel_->setObjectName(QStringLiteral("BitrateLabel"));
    bitrateLabel_->setAlignment(Qt::AlignCenter);
    auto* help =
        makeMediaButton(area, QStringLiteral("?"), QStringLiteral("Shortcuts"), "ShortcutHelpButton");
    auto* toggleArt = makeMediaButton(area, QStringLiteral("\u25A3"), QStringLiteral("Album art 330 / 210"),
                                      "ArtSizeButton");
    auto* growArt =
        makeMediaButton(area, QStringLiteral("+"), QStringLiteral("Larger album art"), "ArtGrowButton");
    auto* shrinkArt = makeMediaButton(area, QStringLiteral("\u2212"), QStringLiteral("Smaller album art"),
                                      "ArtShrinkButton");
    connect(help, &QToolButton::clicked, this, &MediaPlayerPanel::showShortcutHelp);
    connect(toggleArt, &QToolButton::clicked, this,
            [this] { setArtSide(artSide_ > 270 || artSide_ < 205 ? 210 : 330); });
    connect(growArt, &QToolButton::clicked, this, [this] { setArtSide(artSide_ + 20); });
    connect(shrinkArt, &QToolButton::clicked, this, [this] { setArtSide(artSide_ - 20); });
    middle->addWidget(timeLabel_);
    middle->addWidget(meters_);
    middle->addWidget(bitrateLabel_);
    middle->addWidget(help, 0, Qt::AlignHCenter);
    middle->addStretch(1);
    row->addLayout(middle);

    // The art's buttons sit above it at the right edge, which stays put when the art changes size, so
    // repeated clicks land on the same button.
    auto* artColumn = new QVBoxLayout;
    artColumn->setSpacing(2);
    auto* artButtons = new QHBoxLayout;
    artButtons->setSpacing(2);
    artButtons->addStretch(1);
    for (QToolButton* b : {toggleArt, growArt, shrinkArt})
        artButtons->addWidget(b);
    artLabel_ = new QLabel(area);
    artLabel_->setObjectName(QStringLiteral("AlbumArt"));
    artLabel_->setAlignment(Qt::AlignCenter);
    artLabel_->setStyleSheet(QStringLiteral("background: #000000;"));
    artColumn->addLayout(artButtons);
    artColumn->addWidget(artLabel_, 0, Qt::AlignRight | Qt::AlignTop);
    artColumn->addStretch(1);
    row->addLayout(artColumn);
}

void MediaPlayerPanel::buildPlaylistArea(QWidget* area) {
    auto* column = new QVBoxLayout(area);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(3);

    auto* selectors = new FlowLayout(nullptr, 6);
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
    connect(chooser_, &QComboBox::textActivated, this, &MediaPlayerPanel::switchPlaylist);
    connect(relist, &QToolButton::clicked, this, &MediaPlayerPanel::listPlaylists);
    connect(create, &QToolButton::clicked, this, &MediaPlayerPanel::createPlaylist);
    connect(remove, &QToolButton::clicked, this, &MediaPlayerPanel::deletePlaylist);
    selectors->addWidget(playlistLabel_);
    selectors->addWidget(chooser_);
    selectors->addWidget(relist);
    selectors->addWidget(create);
    selectors->addWidget(remove);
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
    connect(searchBox_, &QLineEdit::textEdited, this, [this](const QString& text) {
        const int hit = list_->find(text, 0, 1);
        if (hit >= 0)
            player_->select(hit);
    });
    connect(down, &QToolButton::clicked, this, [this] { search(1); });
    connect(up, &QToolButton::clicked, this, [this] { search(-1); });
    connect(albumBox_, &QComboBox::textActivated, this, [this](const QString& album) {
        const int hit = list_->findAlbum(album);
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
    view_->setSelectionModel(player_->selection());
    delegate_ = new PlaylistDelegate(view_);
    view_->setItemDelegate(delegate_);
    view_->setContextMenuPolicy(Qt::CustomContextMenu);
    QPalette palette = view_->palette();
    palette.setColor(QPalette::Base, QColor(0x0a0c0a));
    view_->setPalette(palette);
    history_ = new QStringListModel(this);
    historyView_ = new QListView(stack);
    historyView_->setObjectName(QStringLiteral("HistoryList"));
    historyView_->setModel(history_);
    historyView_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    historyView_->setUniformItemSizes(true);
    stack->addWidget(view_);
    stack->addWidget(historyView_);
    column->addWidget(stack, 1);

    connect(player_->selection(), &QItemSelectionModel::currentChanged, view_,
            [this](const QModelIndex& current) {
                if (current.isValid())
                    view_->scrollTo(current);
            });
    connect(view_, &PlaylistView::entryActivated, this, [this](int row) { playFile(list_->text(row), row); });
    connect(view_, &PlaylistView::deletePressed, this, &MediaPlayerPanel::removeSelected);
    connect(view_, &PlaylistView::moveRequested, this, &MediaPlayerPanel::moveEntry);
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
