/*
 * Keeps each named playlist as one extensionless file in the program folder's Playlists folder,
 * and its selected entry as an integer under the playlist's name in Settings.ini. Every call that
 * takes a name, except the two position calls, first checks it with nameProblem(), so no path is
 * built from a name that fails that check. Files are read and written through PlaylistFile, and
 * each settings call opens the settings file anew.
 */
#include "media/model/namedplaylists.h"

#include "core/settingsstore.h"
#include "media/model/playlistfile.h"
#include "platform/trash.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
// The key within the section is the playlist's name itself.
const QString kSection = QStringLiteral("Playlists");
} // namespace

NamedPlaylists::NamedPlaylists(const QString& programFolder) : programFolder_(programFolder) {}

const QString& NamedPlaylists::mainName() {
    static const QString name = QStringLiteral("Main");
    return name;
}

QString NamedPlaylists::folder() const {
    return programFolder_ + QStringLiteral("/Playlists");
}

QString NamedPlaylists::pathOf(const QString& name) const {
    return folder() + u'/' + name;
}

QString NamedPlaylists::settingsPath() const {
    return programFolder_ + QStringLiteral("/Settings.ini");
}

// Names with a dot are left out, matching nameProblem(), so files with an extension in the folder
// never show as playlists; hidden files are listed, sorted ignoring case.
QStringList NamedPlaylists::list() const {
    QStringList names;
    const QDir dir(folder());
    for (const QFileInfo& info :
         dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase))
        if (!info.fileName().contains(u'.'))
            names.append(info.fileName());
    return names;
}

bool NamedPlaylists::exists(const QString& name) const {
    return nameProblem(name).isEmpty() && QFileInfo(pathOf(name)).isFile();
}

// The checks run in this order and the first one that fails is reported, so "a/b.c" gets the slash
// message. The length is counted in UTF-16 units.
QString NamedPlaylists::nameProblem(const QString& name) {
    if (name.trimmed().isEmpty())
        return QStringLiteral("The name is empty.");
    if (name.contains(u'/') || name.contains(u'\\'))
        return QStringLiteral("The name may not contain \"/\" or \"\\\".");
    if (name.contains(u'.'))
        return QStringLiteral("The name may not contain a dot: playlist files have no extension.");
    for (const QChar c : name)
        if (c.category() == QChar::Other_Control)
            return QStringLiteral("The name may not contain control characters.");
    if (name.size() > 200)
        return QStringLiteral("The name is longer than 200 characters.");
    return {};
}

PlaylistFile::LoadResult NamedPlaylists::load(const QString& name) const {
    // A bad name is reported as missing, just like an absent file, so callers have one case to
    // handle.
    if (!nameProblem(name).isEmpty() || !QFileInfo::exists(pathOf(name))) {
        PlaylistFile::LoadResult r;
        r.error = QStringLiteral("the file does not exist");
        r.missing = true;
        return r;
    }
    return PlaylistFile::load(pathOf(name));
}

bool NamedPlaylists::save(const QString& name, const QList<PlaylistModel::Entry>& entries,
                          QString* error) const {
    const QString problem = nameProblem(name);
    if (!problem.isEmpty()) {
        if (error)
            *error = problem;
        return false;
    }
    // Creates the Playlists folder on the first save, and succeeds when it is already there.
    if (!QDir().mkpath(folder())) {
        if (error)
            *error =
                QStringLiteral("the folder %1 cannot be created").arg(QDir::toNativeSeparators(folder()));
        return false;
    }
    return PlaylistFile::save(pathOf(name), entries, error);
}

bool NamedPlaylists::create(const QString& name, QString* error) const {
    const QString problem = nameProblem(name);
    if (!problem.isEmpty()) {
        if (error)
            *error = problem;
        return false;
    }
    if (QFileInfo::exists(pathOf(name)))
        return true; // an existing playlist of that name is simply chosen, never emptied
    return save(name, {}, error);
}

bool NamedPlaylists::remove(const QString& name, QString* error) const {
    if (!exists(name)) {
        if (error)
            *error = QStringLiteral("the file does not exist");
        return false;
    }
    QFile file(pathOf(name));
    // Where no trash can take it (its file system has none), the playlist is deleted as before.
    const Trash::Result trashed = Trash::moveToTrash(QFile::encodeName(file.fileName()));
    // Failed keeps the trash's own message. NoTrash falls back to deleting, and only a failed
    // delete is an error, reported with the file's message.
    if (trashed.outcome == Trash::Outcome::Failed ||
        (trashed.outcome == Trash::Outcome::NoTrash && !file.remove())) {
        if (error)
            *error = trashed.outcome == Trash::Outcome::Failed ? trashed.error : file.errorString();
        return false;
    }
    SettingsStore store = SettingsStore::open(settingsPath());
    // The file is already gone at this point, so true is returned whatever the settings write
    // gives.
    store.deleteKey(kSection, name);
    store.save(error);
    return true;
}

int NamedPlaylists::storedPosition(const QString& name) const {
    // -1 is the value given for a name with no stored entry.
    return SettingsStore::open(settingsPath()).readInt(kSection, name, -1);
}

bool NamedPlaylists::storePosition(const QString& name, int index, QString* error) const {
    SettingsStore store = SettingsStore::open(settingsPath());
    store.writeInt(kSection, name, index);
    return store.save(error);
}
