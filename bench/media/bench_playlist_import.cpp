// Importing an M3U8 of 100,000 entries into the playlist (read, parse, add with the refresh) against
// `wc -l` on the list plus a stat of each file it names, in the same run.
#include "media/model/playlistformats.h"
#include "media/model/playlistmodel.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <sys/stat.h>

namespace {

// The folder layout is 100 files per album folder and 2,000 per artist folder. Paths are returned
// relative to root, which is how they are written into the list. For example, i = 2150 gives
// "artist1/album 21/050 track.mp3".
QStringList makeFiles(const QString& root, int files) {
    QStringList relative;
    for (int i = 0; i < files; ++i) {
        const QString dir = QStringLiteral("artist%1/album %2").arg(i / 2000).arg(i / 100);
        // The album changes only at multiples of 100, so its folder is created with its first
        // file.
        if (i % 100 == 0)
            QDir(root).mkpath(dir);
        relative.append(dir + QStringLiteral("/%1 track.mp3").arg(i % 100, 3, 10, QLatin1Char('0')));
        // The temporary QFile creates the file empty and closes it when it is destroyed at the end
        // of the statement.
        QFile(root + u'/' + relative.last()).open(QIODevice::WriteOnly);
    }
    return relative;
}

// The baseline is the minimum real work of an import: counting the list's lines and looking up
// each named file. The wc time includes starting its process.
double timeBaseline(const QString& list, const QStringList& paths) {
    QElapsedTimer t;
    t.start();
    QProcess wc;
    wc.setStandardOutputFile(QProcess::nullDevice());
    wc.start(QStringLiteral("wc"), {QStringLiteral("-l"), list});
    wc.waitForFinished(-1);
    // The stat results are discarded. Only the cost of the 100,000 lookups counts.
    struct stat st;
    for (const QString& path : paths)
        ::stat(QFile::encodeName(path).constData(), &st);
    return t.nsecsElapsed() / 1e9;
}

// The time covers parsing the list, adding the paths and the model's refresh. fileCount, not
// count, is reported as the number of entries.
double timeImport(const QString& list, int* entries) {
    QElapsedTimer t;
    t.start();
    PlaylistModel model;
    model.addPaths(PlaylistFormats::load(list).paths);
    *entries = model.fileCount();
    return t.nsecsElapsed() / 1e9;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int files = argc > 1 ? std::atoi(argv[1]) : 100000;
    QTemporaryDir dir;
    const QStringList relative = makeFiles(dir.path(), files);
    // The whole list is built in memory: a header, then for each file an EXTINF line and its
    // relative path line.
    QByteArray text("#EXTM3U\n");
    QStringList full;
    for (const QString& path : relative) {
        text += "#EXTINF:-1,Artist - Title\n" + path.toUtf8() + '\n';
        // full holds the absolute form of each path, for the baseline's stat calls.
        full.append(dir.filePath(path));
    }
    // The list is written beside the artist folders, so each relative path inside it names a
    // created file from the list's own folder.
    const QString list = dir.filePath(QStringLiteral("big.m3u8"));
    QFile out(list);
    out.open(QIODevice::WriteOnly);
    out.write(text);
    out.close();
    double baseline = 1e9, import = 1e9;
    int entries = 0;
    // The baseline and the import alternate within each round, and the best of three is kept for
    // each.
    for (int round = 0; round < 3; ++round) {
        baseline = std::min(baseline, timeBaseline(list, full));
        import = std::min(import, timeImport(list, &entries));
    }
    std::printf("import_m3u8_%dk entries=%d wc+stat=%.3fs import=%.3fs\n", files / 1000, entries, baseline,
                import);
    // A ratio above 1 means the import took longer than wc plus the stat calls.
    std::printf("import_m3u8_%dk ratio=%.2f\n", files / 1000, import / baseline);
    return 0;
}
