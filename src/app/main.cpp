#include "app/mainwindow.h"
#include "app/theme.h"
#include "platform/mpvengine.h"
#include "platform/shutdownsignals.h"
#include "platform/singleinstance.h"
#include "ui/dialogs.h"

#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QSessionManager>
#include <QStandardPaths>
#include <QUrl>

#include <cstdlib>

namespace {

// Files as a file manager's "Open with" gives them: paths relative to the start folder, or file:// addresses.
QStringList givenPaths(const QStringList& arguments) {
    QStringList paths;
    for (const QString& argument : arguments) {
        const QUrl url(argument);
        const QString path = url.isLocalFile() ? url.toLocalFile() : argument;
        if (!path.isEmpty())
            paths.append(QFileInfo(path).absoluteFilePath());
    }
    return paths;
}

// The program keeps its files beside itself; an installed copy in a folder the user cannot write keeps
// them in the user's data folder instead.
QString programFolder() {
    const QString beside = QApplication::applicationDirPath();
    if (QFileInfo(beside).isWritable())
        return beside;
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return QDir().mkpath(data) ? data : beside;
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("trevalon-player"));
    QApplication::setApplicationDisplayName(QStringLiteral("Trevalon Player"));
    QApplication::setApplicationVersion(QStringLiteral("3.7"));
    QApplication::setDesktopFileName(QStringLiteral("trevalon-player"));
    // The tray icon keeps the program alive; it ends only through the close handler.
    QApplication::setQuitOnLastWindowClosed(false);

    // One running program per program folder: a second start hands its files over and ends.
    const QStringList given = givenPaths(QApplication::arguments().mid(1));
    const QString folder = programFolder();
    SingleInstance instance(folder);
    const SingleInstance::Role role = instance.claim();
    if (role == SingleInstance::Role::Second) {
        if (instance.handOver(given))
            return 0;
        const qint64 holder = instance.holder();
        const QString message =
            QStringLiteral("The program folder %1 is in use by another copy of Trevalon Player%2, which "
                           "cannot be reached to take over. Two copies would overwrite each other's "
                           "settings and playlists, so this one ends without writing anything.")
                .arg(QDir::toNativeSeparators(folder),
                     holder > 0 ? QStringLiteral(" (process %1)").arg(holder) : QString());
        qCritical().noquote() << message;
        Dialogs::error(nullptr, message);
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
    MainWindow window(folder, engine);
    created = &window;
    // The desktop session is ending: save everything a confirmed exit saves, without asking.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &window,
                     [&window](QSessionManager&) { window.endSession(); });
    window.show();
    window.openWhenStarted(given, role == SingleInstance::Role::First ? &instance : nullptr);
    return app.exec();
}
