// The named playlists: list, load, save, switch, create and delete.
#include "media/mediaplayerpanel.h"

#include "media/mediaplayer.h"
#include "media/model/namedplaylists.h"
#include "media/model/playlistfile.h"
#include "media/model/playlistmodel.h"
#include "media/playlistview.h"
#include "ui/dialogs.h"
#include "ui/workbench.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLabel>

namespace {

// Builds "Error", then a new line, then the action, the quoted path and the reason, which is the
// shape used by every error dialog in this file.
QString errorText(const QString& what, const QString& path, const QString& reason) {
    return QStringLiteral("Error\n%1 \"%2\": %3").arg(what, path, reason);
}

} // namespace

void MediaPlayerPanel::listPlaylists() {
    // Before the panel is built there is no chooser to fill.
    if (!isBuilt())
        return; // build() lists them
    // Blocking the chooser's signals keeps clearing and refilling it from notifying its connected
    // slots of index changes.
    const QSignalBlocker block(chooser_);
    chooser_->clear();
    chooser_->addItems(named_->list());
    chooser_->setCurrentText(playlistName_);
    const int at = chooser_->findText(playlistName_);
    // If the current name is not among the listed playlists, findText returns -1 and the chooser
    // shows no item.
    chooser_->setCurrentIndex(at);
}

// A missing file leaves the model's entries in place here, because clearWhenMissing is false.
void MediaPlayerPanel::loadPlaylist() {
    loadPlaylistFile(false);
}

// Handles three outcomes. A missing file counts as whole, so the next save creates it. A read
// error marks the list as not whole, which makes saveCurrentPlaylist skip writing and leaves the
// file on disk untouched. A successful read replaces the entries, and whether it counts as whole
// comes from the load result. The name display and computeBands run in every case.
void MediaPlayerPanel::loadPlaylistFile(bool clearWhenMissing) {
    cancelScans();
    PlaylistFile::LoadResult loaded = named_->load(playlistName_);
    const QString path = named_->pathOf(playlistName_);
    if (loaded.missing) {
        // The file vanished: show the chosen playlist as empty rather than another list under its name.
        if (clearWhenMissing)
            list_->clear();
        playlistWhole_ = true;
    } else if (!loaded.error.isEmpty()) {
        playlistWhole_ = false;
        Dialogs::error(
            workbench().window(),
            errorText(QStringLiteral("Could not read the playlist"), path, loaded.error) +
                QStringLiteral("\nThe file is left as it is; changes to this list will not be saved."));
    } else {
        playlistWhole_ = loaded.whole();
        // Read before std::move hands the loaded entries over to the model.
        const QString skipped = loaded.skippedText();
        list_->setEntries(std::move(loaded.entries));
        const int position = named_->storedPosition(playlistName_);
        // The stored position is restored only from 0 to count() - 2. For example, with 5 rows,
        // positions 0 to 3 are accepted and 4 or any negative value is ignored.
        if (position >= 0 && position <= list_->count() - 2) {
            list_->setNowPlaying(position);
            player_->select(position);
        }
        if (!skipped.isEmpty())
            Dialogs::warning(
                workbench().window(),
                QStringLiteral("The playlist \"%1\" was not read whole: %2.\nThe file is left as it "
                               "is; changes to this list will not be saved.")
                    .arg(path, skipped));
    }
    showPlaylistName();
    list_->computeBands();
}

void MediaPlayerPanel::showPlaylistName() {
    if (!isBuilt())
        return;
    const QSignalBlocker block(chooser_);
    // A name missing from the chooser, such as a playlist whose file is gone, is added so that it
    // can still be shown as current.
    if (chooser_->findText(playlistName_) < 0)
        chooser_->addItem(playlistName_);
    chooser_->setCurrentIndex(chooser_->findText(playlistName_));
    playlistLabel_->setText(QStringLiteral("Playlist: ") + playlistName_);
}

// Returns true without writing when the list is not whole, so callers carry on without overwriting
// a file that was only partly read. A failed save shows a message that depends on the occasion and
// returns false. On a list change the selected row is also stored; a failure there is reported but
// still returns true, because the list itself was saved.
bool MediaPlayerPanel::saveCurrentPlaylist(SaveOccasion occasion) {
    if (!playlistWhole_)
        return true;
    QString error;
    if (!named_->save(playlistName_, list_->entries(), &error)) {
        const QString kept = occasion == SaveOccasion::Exit
                                 ? QStringLiteral("\nThe file on disk keeps the list as it was last saved; "
                                                  "the changes of this session are not kept.")
                                 : QStringLiteral("\nThe list stays as it is in the player.");
        Dialogs::error(workbench().window(), errorText(QStringLiteral("Could not save the playlist"),
                                                       named_->pathOf(playlistName_), error) +
                                                 kept);
        return false;
    }
    if (occasion == SaveOccasion::ListChange &&
        !named_->storePosition(playlistName_, player_->selectedIndex(), &error))
        Dialogs::error(workbench().window(),
                       errorText(QStringLiteral("Could not save the settings file"),
                                 workbench().programFolder() + QStringLiteral("/Settings.ini"), error));
    return true;
}

void MediaPlayerPanel::switchPlaylist(const QString& name) {
    ensureBuilt();
    // Choosing the current playlist again, or an empty name, changes nothing.
    if (name == playlistName_ || name.isEmpty())
        return;
    cancelScans();
    // A list that cannot be saved is not replaced: the user would lose it.
    if (!saveCurrentPlaylist(SaveOccasion::ListChange)) {
        // Refilling the chooser sets it back to the playlist that is still current, undoing the
        // user's pick.
        listPlaylists();
        return;
    }
    playlistName_ = name;
    // clearWhenMissing is true, so a playlist whose file is missing shows as empty instead of
    // keeping the previous entries.
    loadPlaylistFile(true);
}

void MediaPlayerPanel::createPlaylist() {
    ensureBuilt();
    QString name;
    // Returns if the dialog is cancelled or the name is empty. The name is then checked by
    // NamedPlaylists::nameProblem before anything is saved.
    if (!Dialogs::input(workbench().window(), QStringLiteral("New playlist"),
                        QStringLiteral("Enter the name of new playlist: "), name) ||
        name.isEmpty())
        return;
    const QString problem = NamedPlaylists::nameProblem(name);
    if (!problem.isEmpty()) {
        Dialogs::error(workbench().window(),
                       QStringLiteral("Error\n\"%1\" cannot be a playlist name. %2").arg(name, problem));
        return;
    }
    cancelScans();
    // If the current list cannot be saved, no new playlist is created and the current one stays
    // loaded.
    if (!saveCurrentPlaylist(SaveOccasion::ListChange))
        return;
    QString error;
    if (!named_->create(name, &error)) {
        Dialogs::error(workbench().window(), errorText(QStringLiteral("Could not create the playlist"),
                                                       named_->pathOf(name), error));
        return;
    }
    // The model is cleared and the name set before the chooser is refilled, so that listPlaylists
    // can select the new name.
    list_->clear();
    playlistName_ = name;
    listPlaylists();
    loadPlaylistFile(true);
}

void MediaPlayerPanel::deletePlaylist() {
    ensureBuilt();
    // The main playlist is never deleted, whether it is the chooser's text or the current name. A
    // playlist with no file returns silently.
    if (chooser_->currentText() == NamedPlaylists::mainName() || playlistName_ == NamedPlaylists::mainName())
        return;
    QString error;
    if (!named_->exists(playlistName_))
        return;
    cancelScans();
    if (!named_->remove(playlistName_, &error)) {
        Dialogs::error(workbench().window(), errorText(QStringLiteral("Could not delete the playlist"),
                                                       named_->pathOf(playlistName_), error));
        return;
    }
    // After a deletion the main playlist becomes current and is reloaded, cleared first if its
    // file is missing.
    playlistName_ = NamedPlaylists::mainName();
    listPlaylists();
    loadPlaylistFile(true);
}
