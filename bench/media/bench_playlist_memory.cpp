// Memory of a 100,000-entry playlist shown in the playlist view, above the empty view.
#include "media/model/playlistmodel.h"
#include "media/playlistdelegate.h"
#include "media/playlistview.h"

#include <QApplication>
#include <QFile>

#include <cstdio>
#include <unistd.h>

namespace {

// The second field of /proc/self/statm is the resident size in pages; multiplied by the page size
// it gives bytes, shown in MiB. For example, 25,600 pages of 4096 bytes is 100.0. If the file
// cannot be opened the result is 0, so the difference printed below would be meaningless.
double residentMb() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.value(1).toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

} // namespace

int main(int argc, char** argv) {
    // The platform is read when QApplication is constructed, so this must be set first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int count = argc > 1 ? std::atoi(argv[1]) : 100000;
    PlaylistModel model;
    PlaylistView view;
    view.setItemDelegate(new PlaylistDelegate(&view));
    view.setModel(&model);
    view.resize(800, 600);
    view.show();
    // Lets the empty view show and paint before the baseline, so its own start-up memory is not
    // counted in the difference.
    QApplication::processEvents();
    const double before = residentMb();
    QStringList paths;
    for (int i = 0; i < count; ++i)
        paths.append(QStringLiteral("/home/user/Music/Artist %1/Album %2/%3 - Some Track Title.flac")
                         .arg(i / 500)
                         .arg(i / 12)
                         .arg(i % 12 + 1));
    model.addPaths(paths);
    // Clearing and squeezing frees the path list's storage, so only what the model and view keep
    // is measured.
    paths.clear();
    paths.squeeze();
    // Scrolling to the end and handling events makes the view lay out and paint the last rows of
    // the long list before the second reading.
    view.scrollToBottom();
    QApplication::processEvents();
    const double after = residentMb();
    // The printed mb is the growth over the empty view. entries is the model's count after adding.
    std::printf("playlist_memory_%dk entries=%d mb=%.1f\n", count / 1000, model.count(), after - before);
    return 0;
}
