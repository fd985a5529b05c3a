// Opens the Image Viewer panel in a window of its own and shows the picture given, for looking at it
// by eye (not a test). Usage: viewer_harness PICTURE [info] [grayscale] [fit] [rotate45] [color] [text]
#include "images/imageviewerpanel.h"
#include "images/pictureview.h"
#include "ui/workbench.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// A bare Workbench for the panel: status text goes to a read-only line under it, and choosing a
// panel just calls chosen() on it. Balloons and tick requests are ignored, and the program folder
// is empty.
class HarnessWindow final : public QWidget, public Workbench {
public:
    HarnessWindow() {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        // The panel receives this window as its Workbench, so every status line it sets lands in
        // the line edit below it.
        panel = new ImageViewerPanel(*this, this);
        status = new QLineEdit(this);
        status->setReadOnly(true);
        // Stretch 1 gives the panel all the height the status line does not take.
        column->addWidget(panel, 1);
        column->addWidget(status);
        setStyleSheet(QStringLiteral("QWidget { background: #0a0c0a; color: #c0c0c0; }"));
    }
    QString programFolder() const override { return {}; }
    void setStatusLine(const QString& text) override { status->setText(text); }
    QString statusLine() const override { return status->text(); }
    void choosePanel(PanelId) override { panel->chosen(); }
    void showBalloon(const QString&, const QString&) override {}
    // The timer is handed out but never started here, so nothing waiting on it ticks.
    QTimer* uiTick() override { return &tick; }
    void needTicks(QObject*, bool) override {}
    QWidget* window() override { return this; }

    ImageViewerPanel* panel;
    QLineEdit* status;
    QTimer tick;
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    HarnessWindow window;
    window.resize(1400, 900);
    window.show();
    const QStringList args = app.arguments();
    // 200 ms after the loop starts, once the window is on screen, the first argument is shown,
    // then each later word is applied in the order given; unknown words are skipped.
    QTimer::singleShot(200, &window, [&] {
        window.panel->showPicture(args.value(1));
        for (const QString& step : args.mid(2)) {
            if (step == QLatin1String("info"))
                window.panel->findChild<QAction*>(QStringLiteral("ShowInfo1"))->trigger();
            else if (step == QLatin1String("grayscale"))
                window.panel->grayscale();
            else if (step == QLatin1String("fit"))
                window.panel->fitToWindow();
            else if (step == QLatin1String("rotate45"))
                window.panel->rotateBy(45, window.panel->background());
            else if (step == QLatin1String("color"))
                window.panel->findChild<QAction*>(QStringLiteral("ColorCorrection1"))->trigger();
            else if (step == QLatin1String("text")) {
                window.panel->view()->setPen(Qt::yellow, 20);
                window.panel->view()->putText(QPointF(40, 40), QStringLiteral("Hello, picture"));
            }
        }
    });
    // After 1.5 s, the info titles and the sizes of the panel, frame, logical picture, decoded
    // image and displayed rectangle are printed to be checked by eye.
    QTimer::singleShot(1500, &window, [&] {
        const PictureView* v = window.panel->view();
        for (const QObject* o : window.panel->findChildren<QObject*>(QStringLiteral("InfoTitle")))
            qInfo("info title %s", qPrintable(o->property("text").toString()));
        qInfo("panel %dx%d frame %d,%d %dx%d logical %dx%d picture %dx%d shown %dx%d", window.panel->width(),
              window.panel->height(), v->frame().x(), v->frame().y(), v->frame().width(), v->frame().height(),
              v->pictureSize().width(), v->pictureSize().height(), v->picture().image().width(),
              v->picture().image().height(), v->displayedRect().width(), v->displayedRect().height());
    });
    return app.exec();
}
