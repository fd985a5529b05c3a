/*
 * Keeps seven favorite folder slots read from Settings.ini in the program folder, each key
 * defaulting to "/". Every change reopens the settings file, writes the one key and saves at once.
 * The in-memory slot changes only after the save succeeds, so a refused change leaves both file
 * and slot as they were.
 */
#include "files/model/favoritefolders.h"

#include "core/settingsstore.h"

#include <QDir>

namespace {

const QString kSection = QStringLiteral("FavDirs");

QString keyOf(int slot) {
    return QStringLiteral("FavDir%1").arg(slot);
}

} // namespace

QString FavoriteFolders::defaultFolder() {
    return QStringLiteral("/");
}

FavoriteFolders::FavoriteFolders(const QString& settingsPath) : settingsPath_(settingsPath) {}

FavoriteFolders FavoriteFolders::load(const QString& programFolder) {
    FavoriteFolders favorites(programFolder + QStringLiteral("/Settings.ini"));
    const SettingsStore store = SettingsStore::open(favorites.settingsPath_);
    // Slots 1 to 7 map to indexes 0 to 6 of folders_, which is why folder() and setFolder()
    // subtract one.
    for (int slot = 1; slot <= kSlotCount; ++slot)
        favorites.folders_.append(store.readString(kSection, keyOf(slot), defaultFolder()));
    return favorites;
}

bool FavoriteFolders::setFolder(int slot, const QString& path, QString* error) {
    Q_ASSERT(slot >= 1 && slot <= kSlotCount);
    // Checked before the file is opened, so a refused name writes nothing.
    if (SettingsStore::hasLineBreak(path)) {
        *error = QStringLiteral("The folder was not made a favorite: its name holds a line break, which "
                                "the settings file cannot keep.");
        return false;
    }
    SettingsStore store = SettingsStore::open(settingsPath_);
    store.writeString(kSection, keyOf(slot), path);
    QString reason;
    if (!store.save(&reason)) {
        *error = QStringLiteral("The favorite folder was not saved to \"%1\": %2. The slot keeps \"%3\".")
                     .arg(QDir::toNativeSeparators(settingsPath_), reason, folders_.at(slot - 1));
        return false;
    }
    // Updated only after a successful save, so the error message above can still quote the old
    // folder.
    folders_[slot - 1] = path;
    return true;
}

bool FavoriteFolders::clearFolder(int slot, QString* error) {
    return setFolder(slot, defaultFolder(), error);
}
