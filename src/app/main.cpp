#include "app/mainwindow.h"
#include "app/theme.h"
#include "platform/mpvengine.h"
#include "platform/shutdownsignals.h"
#include "ui/dialogs.h"

#include <QApplication>
#include <QSessionManager>

#include <cstdlib>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("trevalon-player"));
    QApplication::setApplicationDisplayName(QStringLiteral("Trevalon Player"));
    QApplication::setApplicationVersion(QStringLiteral("3.7"));
    QApplication::setDesktopFileName(QStringLiteral("trevalon-player"));
    // The tray icon keeps the program alive; it ends only through the close handler.
    QApplication::setQuitOnLastWindowClosed(false);

    if (!MpvEngine::loadedVersionMatches()) {
        Dialogs::error(nullptr, QStringLiteral("An incorrect version of libmpv was loaded"));
        return 1;
    }
    Theme::apply(app);

    MpvEngine engine;
    ShutdownSignals signals;
    MainWindow* created = nullptr;
    QObject::connect(&signals, &ShutdownSignals::terminationRequested, [&created] {
        // Until the window exists (start-up may wait on a message box) nothing has changed that
        // needs saving, so the program simply ends.
        if (created)
            created->terminate();
        else
            std::_Exit(EXIT_SUCCESS);
    });
    MainWindow window(QApplication::applicationDirPath(), engine);
    created = &window;
    // The desktop session is ending: save everything a confirmed exit saves, without asking.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &window,
                     [&window](QSessionManager&) { window.endSession(); });
    window.show();
    return app.exec();
}
