// The playlist's entry operations and its context menu.
#include "media/mediaplayerpanel.h"

#include "media/mediaplayer.h"
#include "media/model/playlistmodel.h"
#include "ui/dialogs.h"
#include "ui/openwithdialog.h"
#include "ui/workbench.h"

#include <QAction>
#include <QActionGroup>
#include <QDesktopServices>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QRandomGenerator>
#include <QUrl>

// Collects the row of every selected index from the player's selection model and removes them in a
// single call to the model; an empty selection passes an empty list.
void MediaPlayerPanel::removeSelected() {
    QList<int> rows;
    for (const QModelIndex& index : player_->selection()->selectedIndexes())
        rows.append(index.row());
    list_->removeRowsAt(rows);
}

// Nothing changes unless the user confirms. Running scans are cancelled before the list is
// emptied, so the cancel always comes first.
void MediaPlayerPanel::clearPlaylist() {
    if (!Dialogs::confirm(workbench().window(), QStringLiteral("Clear playlist?")))
        return;
    cancelScans();
    list_->clear();
}

// Does nothing while no row is selected. Otherwise the model tests each entry's path with
// QFileInfo::exists through the predicate.
void MediaPlayerPanel::removeBrokenLinks() {
    if (player_->selectedIndex() < 0)
        return;
    list_->removeMissing([](const QString& path) { return QFileInfo::exists(path); });
}

// When the model refuses the move, the user is told and the selection stays where it was. After a
// move, the selection follows the entry to `to`.
void MediaPlayerPanel::moveEntry(int from, int to) {
    if (!list_->moveEntry(from, to)) {
        Dialogs::information(workbench().window(), QStringLiteral("This item cannot be moved"));
        return;
    }
    player_->select(to);
}

// `step` gives the direction. A forward search starts just after the selection, or at row 0 when
// nothing is selected (-1 + 1). A backward search starts just before the selection, or at the last
// row when nothing is selected. For example, with 10 rows and no selection, step -1 starts at row
// 9. A negative result from find leaves the selection unchanged.
void MediaPlayerPanel::search(int step) {
    const int selected = player_->selectedIndex();
    const int start = step > 0 ? selected + 1 : (selected < 0 ? list_->count() - 1 : selected - 1);
    const int hit = list_->find(searchBox_->text(), start, step);
    if (hit >= 0)
        player_->select(hit);
}

// `how` is 0 for the default application, 1 for the open-with dialog and 2 for the folder that
// holds the file, found with absolutePath. Any other value does nothing, as does having no
// selection or having the end-marker row selected.
void MediaPlayerPanel::openSelected(int how) {
    const int selected = player_->selectedIndex();
    if (selected < 0 || list_->isEndMarker(selected))
        return;
    const QString path = list_->text(selected);
    switch (how) {
    case 0:
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
        break;
    case 1:
        OpenWithDialog::showFor(workbench().window(), path);
        break;
    case 2:
        QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath()));
        break;
    }
}

void MediaPlayerPanel::buildContextMenu() {
    contextMenu_ = new QMenu(this);
    contextMenu_->setObjectName(QStringLiteral("PlaylistMenu"));
    // Connects each action's triggered signal to a slot or lambda with the panel as context, and
    // returns the action.
    const auto add = [this](const QString& text, auto slot) {
        QAction* a = contextMenu_->addAction(text);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    randomAction_ = contextMenu_->addAction(QStringLiteral("Play random file"));
    randomAction_->setCheckable(true);
    // Only the random flag changes; the current mode and repeat flag are passed back unchanged.
    connect(randomAction_, &QAction::triggered, this,
            [this](bool on) { player_->setOptions(player_->order().mode, on, player_->order().repeat); });
    // The group makes the three order actions mutually exclusive, because QActionGroup is
    // exclusive by default.
    auto* group = new QActionGroup(this);
    const char* orderNames[] = {"Play all", "Play once", "Play checked"};
    for (int i = 0; i < 3; ++i) {
        orderActions_[i] = contextMenu_->addAction(QLatin1String(orderNames[i]));
        orderActions_[i]->setCheckable(true);
        group->addAction(orderActions_[i]);
        // Action index 0 maps to Mode 1 and index 2 to Mode 3, matching the radio buttons of the
        // control strip.
        const auto mode = PlayOrder::Mode(i + 1);
        connect(orderActions_[i], &QAction::triggered, this, [this, mode] {
            player_->setOptions(mode, player_->order().random, player_->order().repeat);
        });
    }
    contextMenu_->addSeparator();
    add(QStringLiteral("Open with default player"), [this] { openSelected(0); });
    add(QStringLiteral("Open with..."), [this] { openSelected(1); });
    add(QStringLiteral("Open file folder"), [this] { openSelected(2); });
    contextMenu_->addSeparator();
    add(QStringLiteral("Remove selected items (Del)"), &MediaPlayerPanel::removeSelected);
    add(QStringLiteral("Remove checked items"), [this] { list_->removeChecked(true); });
    add(QStringLiteral("Remove unchecked items"), [this] { list_->removeChecked(false); });
    add(QStringLiteral("Check all"), [this] { list_->setAllChecked(true); });
    add(QStringLiteral("Uncheck all"), [this] { list_->setAllChecked(false); });
    add(QStringLiteral("Check for broken links"), &MediaPlayerPanel::removeBrokenLinks);
    add(QStringLiteral("Randomize playlist"), [this] {
        // bounded(bound + 1) returns a number from 0 to bound inclusive. For example, bound 4
        // gives 0..4.
        list_->randomize([](int bound) { return int(QRandomGenerator::global()->bounded(bound + 1)); });
    });
    add(QStringLiteral("Export playlist..."), &MediaPlayerPanel::exportPlaylist);
    contextMenu_->addSeparator();
    add(QStringLiteral("Clear playlist"), &MediaPlayerPanel::clearPlaylist);
    // Called last, once the random action and all three order actions exist.
    updateOptionActions();
}
