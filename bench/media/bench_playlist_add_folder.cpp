// Adding a folder of 100,000 files to the playlist (scan on a worker thread, batches inserted on the
// main thread, refresh included) against `find DIR -type f` on the same tree.
#include "media/model/folderscan.h"
#include "media/model/playlistmodel.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QtConcurrent/QtConcurrentRun>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Each album folder gets 100 files, and each artist folder spans 2,000 files, which is 20 albums.
// Album numbers run on across artists: i = 2150 goes to artist1/album21.
void makeTree(const QString& root, int files) {
    const int perFolder = 100;
    for (int i = 0; i < files; ++i) {
        const QString dir = root + QStringLiteral("/artist%1/album%2").arg(i / 2000).arg(i / perFolder);
        // Folder names change only at multiples of 100, so the folder is made once, for its first
        // file.
        if (i % perFolder == 0)
            QDir().mkpath(dir);
        // By the last digit of i: 9 gives jpg and 8 gives txt, so 80% of the files are mp3. This
        // gives the model's filter something to drop.
        const char* ext = i % 10 == 9 ? "jpg" : (i % 10 == 8 ? "txt" : "mp3");
        QFile f(dir + QStringLiteral("/track %1.%2")
                          .arg(i % perFolder, 3, 10, QLatin1Char('0'))
                          .arg(QLatin1String(ext)));
        // Opening for writing creates an empty file, which is closed when f goes out of scope.
        f.open(QIODevice::WriteOnly);
    }
}

// The time covers starting find as well as its walk, and is returned in seconds.
double timeFind(const QString& root) {
    QElapsedTimer t;
    t.start();
    QProcess find;
    find.setStandardOutputFile(QProcess::nullDevice());
    find.start(QStringLiteral("find"), {root, QStringLiteral("-type"), QStringLiteral("f")});
    find.waitForFinished(-1);
    return t.nsecsElapsed() / 1e9;
}

double timeAdd(const QString& root, int* entries) {
    QElapsedTimer t;
    t.start();
    PlaylistModel model;
    QObject context;
    QEventLoop loop;
    // The scan runs on a pool thread. Each batch is moved into a lambda queued to `context`, which
    // lives on the main thread, so appendFiltered only ever runs there, inside loop.exec.
    auto future = QtConcurrent::run([&] {
        FolderScan::scan(root, [&](QStringList&& batch) {
            QMetaObject::invokeMethod(
                &context, [&model, batch = std::move(batch)] { model.appendFiltered(batch); },
                Qt::QueuedConnection);
        });
        // The quit is queued after the last batch from the same thread. The queue keeps their
        // order, so every batch is appended before the loop ends.
        QMetaObject::invokeMethod(
            &context, [&] { loop.quit(); }, Qt::QueuedConnection);
    });
    loop.exec();
    // finishAdd runs after all batches and is inside the timing, so the refresh is measured too.
    model.finishAdd();
    *entries = model.count();
    return t.nsecsElapsed() / 1e9;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int files = argc > 1 ? std::atoi(argv[1]) : 100000;
    QTemporaryDir dir;
    makeTree(dir.path(), files);
    // 1e9 seconds is a start value that any real time is below. Each round alternates find and
    // add, and the minimum of each is kept.
    double find = 1e9, add = 1e9;
    int entries = 0;
    for (int round = 0; round < 3; ++round) {
        find = std::min(find, timeFind(dir.path()));
        add = std::min(add, timeAdd(dir.path(), &entries));
    }
    // files / 1000 names the run: 100,000 gives add_folder_100k.
    std::printf("add_folder_%dk entries=%d find=%.3fs add=%.3fs\n", files / 1000, entries, find, add);
    std::printf("add_folder_%dk ratio=%.2f\n", files / 1000, add / find);
    return 0;
}
