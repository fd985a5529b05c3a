// The baseline of the start-up benchmark: the smallest Qt program that shows a window.
#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Baseline Window"));
    window.resize(1050, 810);
    window.show();
    return app.exec();
}
