// Saving and loading a 100,000-entry playlist file (load includes album bands and counters).
#include "media/model/playlistfile.h"
#include "media/model/playlistmodel.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? std::atoi(argv[1]) : 100000;
    QList<PlaylistModel::Entry> entries;
    // Each album number covers 12 consecutive entries with tracks 1 to 12, and each artist number
    // covers 500 entries. The flag is set on every third entry (i = 0, 3, 6…).
    for (int i = 0; i < count; ++i)
        entries.append({QStringLiteral("/home/user/Music/Artist %1/Album %2/%3 - Some Track Title.flac")
                            .arg(i / 500)
                            .arg(i / 12)
                            .arg(i % 12 + 1),
                        i % 3 == 0});
    // The end marker follows the `count` generated entries, so the model holds count + 1.
    entries.append({PlaylistModel::endMarker()});
    PlaylistModel model;
    model.setEntries(entries);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Main"));
    double save = 1e9, load = 1e9;
    for (int round = 0; round < 3; ++round) {
        QElapsedTimer t;
        t.start();
        QString error;
        // A failed save ends the program with status 1. The error text is filled in but not
        // printed.
        if (!PlaylistFile::save(path, model.entries(), &error))
            return 1;
        save = std::min(save, t.nsecsElapsed() / 1e9);
        t.restart();
        PlaylistModel loaded;
        // A fresh model each round, so the load time includes building it from the loaded entries,
        // not only parsing.
        loaded.setEntries(PlaylistFile::load(path).entries);
        load = std::min(load, t.nsecsElapsed() / 1e9);
        // If the count differs after saving and loading, the round trip lost or added entries, and
        // the program exits with status 1 before printing times.
        if (loaded.count() != model.count())
            return 1;
    }
    std::printf("playlist_save_%dk seconds=%.3f\n", count / 1000, save);
    std::printf("playlist_load_%dk seconds=%.3f\n", count / 1000, load);
    return 0;
}
