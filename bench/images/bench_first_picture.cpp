// Times showing a picture in the viewer when its folder holds 100,000 other files, as a ratio to the
// same picture alone in its folder. The file list is read as the file panel reads it; the viewer must
// not pay for the size of the folder.
#include "files/filelistcursor.h"
#include "files/filelistview.h"
#include "files/model/filelistmodel.h"
#include "images/imageviewerpanel.h"
#include "ui/workbench.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kFiles = 100'000;
constexpr int kRuns = 9;

class QuietWorkbench final : public Workbench {
public:
    QString programFolder() const override { return {}; }
    void setStatusLine(const QString& text) override { status = text; }
    QString statusLine() const override { return status; }
    void choosePanel(PanelId) override {}
    void showBalloon(const QString&, const QString&) override {}
    QTimer* uiTick() override { return &tick; }
    void needTicks(QObject*, bool) override {}
    QWidget* window() override { return nullptr; }
    QString status;
    QTimer tick;
};

// Best of several showings of the folder's picture, in milliseconds.
double showTime(const QString& folder) {
    FileListModel model;
    model.setFolder(QFile::encodeName(folder));
    model.rereadNow();
    FileListView view(&model);
    FileListCursor cursor(&model, &view, nullptr);
    QuietWorkbench workbench;
    ImageViewerPanel panel(workbench);
    panel.setFileCursor(&cursor);
    panel.resize(1200, 800);
    panel.show();
    const QString picture = folder + QStringLiteral("/picture.png");
    double best = 1e30;
    for (int i = 0; i < kRuns; ++i) {
        QElapsedTimer t;
        t.start();
        panel.showPicture(picture);
        best = std::min(best, t.nsecsElapsed() / 1e6);
    }
    return best;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QTemporaryDir alone;
    QTemporaryDir crowded;
    QImage image(640, 480, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    for (const QTemporaryDir* dir : {&alone, &crowded})
        image.save(dir->filePath(QStringLiteral("picture.png")));
    for (int i = 0; i < kFiles; ++i) {
        QFile f(crowded.filePath(QStringLiteral("file%1.txt").arg(i, 6, 10, QLatin1Char('0'))));
        f.open(QIODevice::WriteOnly);
    }
    const double baseline = showTime(alone.path());
    const double crowdedTime = showTime(crowded.path());
    std::printf("show a picture alone in its folder:          %8.2f ms\n", baseline);
    std::printf("show it among %d files:                 %8.2f ms\n", kFiles, crowdedTime);
    std::printf("ratio: %.2f\n", crowdedTime / baseline);
    return 0;
}
