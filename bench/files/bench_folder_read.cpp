// Re-reading a folder of 100,000 files (what the file list does) against `ls -f` on it.
#include "benchutil.h"

#include "files/model/filelistmodel.h"
#include "files/model/folderreader.h"

#include <QCoreApplication>
#include <QTemporaryDir>

// Every run below uses the same folder, so the first run of each measurement pays for filling the
// directory cache and the best-of-five result is the cached time.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // With no argument the folder holds 100,000 files. A non-numeric argument makes atoi return 0,
    // so no files are created.
    const int count = argc > 1 ? std::atoi(argv[1]) : 100000;
    QTemporaryDir dir;
    const QByteArray base = QFile::encodeName(dir.path());
    for (int i = 0; i < count; ++i)
        makeEmptyFile(base + "/track " + QByteArray::number(i) + (i % 3 ? ".mp3" : ".txt"));
    const int runs = 5;
    const double ls = bestOf(runs, [&] {
        runQuiet(QStringLiteral("ls"), {QStringLiteral("-f"), dir.path()});
    });
    QStringList names;
    // The same names list is passed to every run of both measurements.
    const double all =
        bestOf(runs, [&] { FolderReader::files(QFile::encodeName(dir.path()), FileMask(), {}, names); });
    const double masked = bestOf(runs, [&] {
        FolderReader::files(QFile::encodeName(dir.path()), FileMask(QStringLiteral("*.mp3")), {}, names);
    });
    FileListModel model;
    // setFolder comes before rereadNow so the timed re-read has a folder. rowCount, printed below,
    // shows how many entries the model holds afterwards.
    model.setFolder(QFile::encodeName(dir.path()));
    const double withModel = bestOf(runs, [&] { model.rereadNow(); });
    std::printf("folder of %d files\n", count);
    std::printf("  ls -f                      %8.1f ms\n", ls);
    std::printf("  file list re-read (*.*)    %8.1f ms   ratio %.2f (target <= 3)\n", all, all / ls);
    std::printf("  file list model re-read    %8.1f ms   ratio %.2f (entries %d)\n", withModel,
                withModel / ls, model.rowCount());
    std::printf("  file list re-read (*.mp3)  %8.1f ms   ratio %.2f\n", masked, masked / ls);
    return 0;
}
