#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QObject;
class QUrl;

// "Open with...": the applications whose .desktop entries handle a file's type. Programs are started
// with argument lists; the Exec line is split and its field codes expanded without any shell.
namespace DesktopApps {

struct App {
    QString id; // desktop file id, e.g. "org.gnome.gedit.desktop"
    QString name;
    QString exec;
    QString icon;
    QString desktopFile;
    bool terminal = false;
};

// Reads the [Desktop Entry] group of a .desktop file (capped in size); false unless it is a usable
// application entry.
bool parseEntry(const QByteArray& bytes, App& app, QStringList* mimeTypes = nullptr, bool* hidden = nullptr);

// Applications for the file's MIME type (and its parent types), the default ones first.
QList<App> forFile(const QString& path);
// Applications for any of these types ("x-scheme-handler/trash" for a trash browser).
QList<App> forMimeTypes(const QStringList& types);

// Splits an Exec value by the desktop-entry quoting rules and expands %f %F %u %U %i %c %k; other field
// codes are dropped. Returns an empty list for a malformed line.
QStringList expandExec(const App& app, const QStringList& files);

// Starts the application detached; false with a reason when it cannot start.
bool launch(const App& app, const QStringList& files, QString* error = nullptr);

// Opens `url` with the desktop's default program through xdg-open, without waiting for it. `failed` runs
// (in `context`'s thread, not after `context` is gone) with the reason when xdg-open cannot start or
// reports that nothing opened the address.
void openWithDefault(const QUrl& url, QObject* context, std::function<void(const QString& reason)> failed);

} // namespace DesktopApps
