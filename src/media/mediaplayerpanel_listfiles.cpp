// Playlists of other players: reading their entries into the playlist, and writing the playlist out.
#include "media/mediaplayerpanel.h"

#include "core/localpath.h"
#include "media/model/playlistformats.h"
#include "media/model/playlistmodel.h"
#include "ui/dialogs.h"
#include "ui/savefiledialog.h"
#include "ui/workbench.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

// Paths that are not playlist files pass through unchanged. Each playlist file is replaced in
// place by the paths it lists, so the order is kept. For example, {a.mp3, b.m3u holding x, y}
// becomes {a.mp3, x, y}. A file that fails to load adds a message to `reading.failures` and
// contributes no paths. Names, remote counts and unreadable counts from the files that do load
// accumulate in `reading`.
QStringList MediaPlayerPanel::expandListFiles(const QStringList& paths, ListReading& reading) {
    QStringList files;
    for (const QString& path : paths) {
        if (!PlaylistFormats::isListFile(path)) {
            files.append(path);
            continue;
        }
        const PlaylistFormats::Import list = PlaylistFormats::load(path);
        if (!list.error.isEmpty()) {
            reading.failures.append(QStringLiteral("\"%1\" could not be read as a playlist: %2. Nothing was "
                                                   "added from it.")
                                        .arg(LocalPath::shown(path), list.error));
            continue;
        }
        reading.names.append(u'"' + QFileInfo(path).fileName() + u'"');
        reading.remote += list.remote;
        reading.unreadable += list.unreadable;
        files += list.paths;
    }
    return files;
}

void MediaPlayerPanel::openListFile(const QString& path) {
    // The panel must be built before entries are added to its model.
    ensureBuilt();
    ListReading reading;
    const QStringList files = expandListFiles({path}, reading);
    addEntries(files, true, reading);
    QHash<QString, int> rows;
    rows.reserve(list_->fileCount());
    // Walking from the last row to the first means that when a path appears twice, the lower row
    // overwrites the higher one in the hash. A path at rows 2 and 7 therefore maps to 2.
    for (int i = list_->fileCount() - 1; i >= 0; --i)
        rows.insert(list_->text(i), i);
    // The first of its entries that the playlist kept (a media file) plays.
    for (const QString& file : files) {
        // Entries the playlist did not keep have no row and are skipped. If none was kept, nothing
        // plays.
        if (const auto row = rows.constFind(file); row != rows.cend()) {
            playFile(file, *row);
            return;
        }
    }
}

// End-marker rows are left out. An empty result produces a message instead of a file. An empty
// name from the save dialog means it was cancelled.
void MediaPlayerPanel::exportPlaylist() {
    QStringList paths;
    for (int i = 0; i < list_->count(); ++i)
        if (!list_->isEndMarker(i))
            paths.append(list_->text(i));
    if (paths.isEmpty()) {
        Dialogs::information(workbench().window(),
                             QStringLiteral("The playlist is empty: there is nothing to export."));
        return;
    }
    QString chosen =
        SaveFileDialog::saveFileName(workbench().window(), QStringLiteral("Export playlist"),
                                     QDir::home().filePath(playlistName_ + QStringLiteral(".m3u8")),
                                     QStringLiteral("M3U8 playlist (*.m3u8);;XSPF playlist (*.xspf)"));
    if (chosen.isEmpty())
        return;
    PlaylistFormats::Format format = PlaylistFormats::formatOf(chosen);
    // A name with no known list format, or with the PLS format, gets ".m3u8" appended and is
    // written as M3U8. For example, "songs.txt" becomes "songs.txt.m3u8" and "mix.pls" becomes
    // "mix.pls.m3u8".
    if (format == PlaylistFormats::Format::None || format == PlaylistFormats::Format::Pls) {
        chosen += QStringLiteral(".m3u8");
        format = PlaylistFormats::Format::M3u8;
    }
    QString error;
    // On failure the reason from `save` is shown and no status line is set. On success the status
    // line reports the path and the number of files written.
    if (!PlaylistFormats::save(chosen, format, paths, &error)) {
        Dialogs::warning(workbench().window(),
                         QStringLiteral("The playlist could not be exported to \"%1\": %2")
                             .arg(LocalPath::shown(chosen), error));
        return;
    }
    workbench().setStatusLine(QStringLiteral("Playlist exported to \"%1\" (%2 file(s))")
                                  .arg(LocalPath::shown(chosen))
                                  .arg(paths.size()));
}
