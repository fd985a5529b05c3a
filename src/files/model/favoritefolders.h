#pragma once

#include <QString>
#include <QStringList>

// The seven favorite folders, kept in Settings.ini (`FavDirs` / `FavDir1`..`FavDir7`). Each change is
// written to the file at once, so the slots survive a crash; a change that cannot be saved is refused and
// the slot keeps its old folder.
class FavoriteFolders final {
public:
    static constexpr int kSlotCount = 7;
    // What an unset slot holds.
    static QString defaultFolder();

    // Reads the slots from the settings file of `programFolder`; a missing file or key gives the default.
    static FavoriteFolders load(const QString& programFolder);

    // Slots are numbered 1 to 7.
    const QString& folder(int slot) const { return folders_.at(slot - 1); }
    const QStringList& folders() const { return folders_; }

    // Puts `path` into the slot and saves. False with *error saying why when the path holds a line break
    // (it would break the settings file) or the file cannot be written; the slot then stays as it was.
    bool setFolder(int slot, const QString& path, QString* error);
    // Sets the slot back to the default folder, saved the same way.
    bool clearFolder(int slot, QString* error);

private:
    explicit FavoriteFolders(const QString& settingsPath);

    QString settingsPath_;
    QStringList folders_;
};
