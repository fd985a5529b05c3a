// The Search window's recursive search over a tree of 100,000 entries against
// `find DIR -iname '*text*'`.
#include "benchutil.h"

#include "files/model/searchlisting.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? std::atoi(argv[1]) : 100000;
    QTemporaryDir dir;
    // 100 folders of 10 folders, each with files: about `count` entries, 1 in 50 matching.
    const int perFolder = (count - 1100 + 999) / 1000;
    int made = 0;
    for (int a = 0; a < 100; ++a) {
        const QByteArray top = QFile::encodeName(dir.path()) + "/artist " + QByteArray::number(a);
        QDir().mkdir(QFile::decodeName(top));
        ++made;
        for (int b = 0; b < 10; ++b) {
            const QByteArray album = top + "/album " + QByteArray::number(b);
            QDir().mkdir(QFile::decodeName(album));
            ++made;
            // made counts files as well as folders, so the printed total is the true size of the
            // tree, not `count`.
            for (int i = 0; i < perFolder; ++i, ++made)
                makeEmptyFile(album + "/song " + QByteArray::number(i) +
                              (i % 50 == 0 ? " Text.mp3" : ".mp3"));
        }
    }
    const int runs = 5;
    const double find = bestOf(runs, [&] {
        runQuiet(QStringLiteral("find"), {dir.path(), QStringLiteral("-iname"), QStringLiteral("*text*")});
    });
    int hits = 0;
    const double ours = bestOf(runs, [&] {
        // hits is reset on each run, so the printed number comes from a single search (the last),
        // not the sum of five.
        hits = 0;
        SearchListing::searchRecursive(
            QFile::encodeName(dir.path()), QStringLiteral("*text*.*"), QFile::encodeName(dir.path()),
            [&hits](QList<SearchListing::Item>&& batch) { hits += int(batch.size()); });
    });
    std::printf("tree of %d entries, %d hits\n", made, hits);
    std::printf("  find -iname '*text*'       %8.1f ms\n", find);
    std::printf("  recursive search           %8.1f ms   ratio %.2f (target <= 2)\n", ours, ours / find);
    return 0;
}
