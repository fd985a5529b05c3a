// Owns the clipboard the way a password manager does: a text marked secret for clipboard keepers.
// Prints "ready" once it owns the clipboard and serves it until it is ended, a minute at most.
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QTimer>

#include <cstdio>

int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    if (app.arguments().size() < 2)
        return 2;
    auto* data = new QMimeData;
    data->setText(app.arguments().at(1));
    data->setData("x-kde-passwordManagerHint", "secret");
    QGuiApplication::clipboard()->setMimeData(data);
    QTimer::singleShot(60000, &app, &QCoreApplication::quit);
    std::fputs("ready\n", stdout);
    std::fflush(stdout);
    return app.exec();
}
