#pragma once

#include "media/model/playlistfile.h"
#include "media/model/playlistmodel.h"

#include <QString>
#include <QStringList>

// The named playlists: one file per name, without extension, in the `Playlists` folder of the program
// folder; the selected entry of each in section `Playlists` of Settings.ini.
class NamedPlaylists final {
public:
    explicit NamedPlaylists(const QString& programFolder);

    static const QString& mainName();

    QString folder() const;
    QString pathOf(const QString& name) const;
    // The names of the files without an extension, sorted.
    QStringList list() const;
    bool exists(const QString& name) const;

    // A name must be usable as one plain file name inside the folder and show up in list(): empty
    // when it is, else the reason it is not.
    static QString nameProblem(const QString& name);

    // `missing` when the file does not exist (or the name is not a playlist name).
    PlaylistFile::LoadResult load(const QString& name) const;
    bool save(const QString& name, const QList<PlaylistModel::Entry>& entries, QString* error) const;
    // Writes the empty playlist (only the byte-order mark); refuses to replace an existing file.
    bool create(const QString& name, QString* error) const;
    // Moves the file to the trash (or deletes it where there is none) and drops its settings key.
    bool remove(const QString& name, QString* error) const;

    int storedPosition(const QString& name) const;
    bool storePosition(const QString& name, int index, QString* error) const;

private:
    QString settingsPath() const;

    QString programFolder_;
};
