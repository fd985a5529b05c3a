/*
 * Finds and launches the applications that desktop entries declare for MIME types. forMimeTypes
 * scans every applications folder, parsing each .desktop file through readEntry and parseEntry,
 * then puts the defaults gathered by preferred from mimeapps.list files first. forFile widens one
 * file's type with its ancestors and aliases before that lookup. launch turns an entry's Exec line
 * into an argument list through splitExec and expandExec and starts it detached, wrapping console
 * programs in a terminal. openWithDefault hands an address to xdg-open and reports failures later
 * through a callback.
 */
#include "platform/desktopapps.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QMimeDatabase>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTextStream>
#include <QUrl>

namespace DesktopApps {

namespace {

// Size cap for a .desktop or mimeapps.list file: larger files are skipped, and parseEntry never
// reads past this many bytes.
constexpr qint64 kEntryLimit = 256 * 1024;

// One parsed entry plus what forMimeTypes needs to filter it: the types it declares and whether
// NoDisplay or Hidden was true.
struct Entry {
    App app;
    QStringList mimeTypes;
    bool hidden = false;
};

QStringList applicationDirs() {
    return QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation);
}

// The size is checked before opening, so a file over the cap is rejected outright rather than read
// in part. The id and path are filled in here because parseEntry only sees the bytes.
bool readEntry(const QString& file, const QString& id, Entry& entry) {
    QFile f(file);
    if (f.size() > kEntryLimit || !f.open(QIODevice::ReadOnly))
        return false;
    if (!parseEntry(f.read(kEntryLimit), entry.app, &entry.mimeTypes, &entry.hidden))
        return false;
    entry.app.id = id;
    entry.app.desktopFile = file;
    return true;
}

// Defaults from mimeapps.list files ("Default Applications" and "Added Associations").
QHash<QString, QStringList> preferred() {
    QHash<QString, QStringList> map;
    QStringList files;
    for (const QString& dir : QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation))
        files << dir + QStringLiteral("/mimeapps.list");
    for (const QString& dir : applicationDirs())
        files << dir + QStringLiteral("/mimeapps.list");
    // Ids are appended per type in file order, config folders first. If the user config lists
    // "a.desktop;b.desktop" for "text/plain" and a system folder lists "c.desktop", the result is
    // [a, b, c]; duplicates are left for forMimeTypes to skip.
    for (const QString& file : files) {
        QFile f(file);
        if (f.size() > kEntryLimit || !f.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        QTextStream in(&f);
        bool relevant = false;
        while (!in.atEnd()) {
            const QString line = in.readLine().trimmed();
            // Each group header switches reading on or off, so only lines under the two named
            // groups count.
            if (line.startsWith(QLatin1Char('['))) {
                relevant = line == QLatin1String("[Default Applications]") ||
                           line == QLatin1String("[Added Associations]");
                continue;
            }
            const qsizetype eq = line.indexOf(QLatin1Char('='));
            if (relevant && eq > 0)
                map[line.left(eq)] += line.mid(eq + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        }
    }
    return map;
}

// Splits by the desktop-entry rules: double quotes group, backslash escapes inside quotes.
bool splitExec(const QString& exec, QStringList& out) {
    // `have` records that a quoted part was opened, so an empty pair of quotes still yields one
    // empty argument instead of vanishing.
    QString current;
    bool inQuotes = false;
    bool have = false;
    // Example: `app "my file" --x` splits into ["app", "my file", "--x"]. A backslash escapes the
    // next character only inside quotes; outside them it is copied as it is.
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec.at(i);
        if (inQuotes) {
            if (c == QLatin1Char('\\') && i + 1 < exec.size()) {
                current += exec.at(++i);
            } else if (c == QLatin1Char('"')) {
                inQuotes = false;
            } else {
                current += c;
            }
        } else if (c == QLatin1Char('"')) {
            inQuotes = true;
            have = true;
        } else if (c == QLatin1Char(' ') || c == QLatin1Char('\t')) {
            if (have || !current.isEmpty())
                out << current;
            current.clear();
            have = false;
        } else {
            current += c;
        }
    }
    // An unclosed quote makes the whole line malformed, and expandExec then returns no command.
    if (inQuotes)
        return false;
    if (have || !current.isEmpty())
        out << current;
    return true;
}

} // namespace

// For a repeated key the last value wins. Keys are compared exactly, so a localized key such as
// Name with a language suffix is not taken. A NoDisplay or Hidden set to true marks the entry
// hidden. The out-parameters are written even when the entry is rejected.
bool parseEntry(const QByteArray& bytes, App& app, QStringList* mimeTypes, bool* hidden) {
    bool inMain = false;
    bool isHidden = false;
    QString type;
    QStringList types;
    // Only lines of the [Desktop Entry] group are read; any later group turns reading off again.
    for (const QByteArray& raw : bytes.left(kEntryLimit).split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            inMain = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        if (!inMain || line.startsWith(QLatin1Char('#')))
            continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1).trimmed();
        if (key == QLatin1String("Name"))
            app.name = value;
        else if (key == QLatin1String("Exec"))
            app.exec = value;
        else if (key == QLatin1String("Icon"))
            app.icon = value;
        else if (key == QLatin1String("Type"))
            type = value;
        else if (key == QLatin1String("Terminal"))
            app.terminal = value == QLatin1String("true");
        else if (key == QLatin1String("MimeType"))
            types = value.split(QLatin1Char(';'), Qt::SkipEmptyParts);
        else if (key == QLatin1String("NoDisplay") || key == QLatin1String("Hidden"))
            isHidden = isHidden || value == QLatin1String("true");
    }
    if (mimeTypes)
        *mimeTypes = types;
    if (hidden)
        *hidden = isHidden;
    // An entry is usable only with Type=Application and a non-empty Exec and Name. Hidden entries
    // still pass here; forMimeTypes filters them.
    return type == QLatin1String("Application") && !app.exec.isEmpty() && !app.name.isEmpty();
}

QList<App> forFile(const QString& path) {
    const QMimeDatabase db;
    const QMimeType mime = db.mimeTypeForFile(path);
    // The exact type comes first, then its ancestors and aliases, and this order decides which
    // defaults lead the result.
    QStringList types{mime.name()};
    types += mime.allAncestors();
    types += mime.aliases();
    return forMimeTypes(types);
}

QList<App> forMimeTypes(const QStringList& types) {
    QHash<QString, Entry> entries;
    const QStringList dirs = applicationDirs();
    // Earlier folders take precedence (the user's own before the system's).
    for (auto dirIt = dirs.crbegin(); dirIt != dirs.crend(); ++dirIt) {
        // The folders are walked from last to first, so a later insert of the same id overwrites
        // an earlier one and the earliest folder's version wins. An unusable file there removes
        // the id entirely, which hides the same id from lower folders.
        const QDir dir(*dirIt);
        QStringList files;
        QDirIterator it(dir.path(), {QStringLiteral("*.desktop")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            // The id is the path below the applications folder with slashes turned into dashes, so
            // "kde/app.desktop" becomes "kde-app.desktop".
            QString id = dir.relativeFilePath(file);
            id.replace(QLatin1Char('/'), QLatin1Char('-'));
            Entry e;
            if (readEntry(file, id, e))
                entries.insert(id, e);
            else
                entries.remove(id);
        }
    }
    // Defaults come first, in the order of `types` and then of each mimeapps list. Each id is
    // taken once, and only if an entry with that id was found; the hidden flag is not checked for
    // them.
    const QHash<QString, QStringList> prefs = preferred();
    QList<App> result;
    QSet<QString> seen;
    for (const QString& type : types)
        for (const QString& id : prefs.value(type))
            if (entries.contains(id) && !seen.contains(id)) {
                seen.insert(id);
                result.append(entries.value(id).app);
            }
    QList<App> rest;
    // Every other visible entry that declares any of the types is added once, and these are sorted
    // by name, ignoring case, after the defaults.
    for (auto it = entries.cbegin(); it != entries.cend(); ++it) {
        if (seen.contains(it.key()) || it->hidden)
            continue;
        for (const QString& type : types)
            if (it->mimeTypes.contains(type)) {
                rest.append(it->app);
                break;
            }
    }
    std::sort(rest.begin(), rest.end(),
              [](const App& a, const App& b) { return a.name.compare(b.name, Qt::CaseInsensitive) < 0; });
    return result + rest;
}

QStringList expandExec(const App& app, const QStringList& files) {
    QStringList parts;
    if (!splitExec(app.exec, parts) || parts.isEmpty())
        return {};
    QStringList args;
    bool filesUsed = false;
    for (const QString& part : parts) {
        // Whole-argument list codes expand to several arguments.
        if (part == QLatin1String("%F") || part == QLatin1String("%U")) {
            for (const QString& f : files)
                args << (part == QLatin1String("%U") ? QUrl::fromLocalFile(f).toString(QUrl::FullyEncoded)
                                                     : f);
            filesUsed = true;
            continue;
        }
        // %i becomes two arguments, "--icon" and the icon name, or nothing when the entry has no
        // icon.
        if (part == QLatin1String("%i")) {
            if (!app.icon.isEmpty())
                args << QStringLiteral("--icon") << app.icon;
            continue;
        }
        QString out;
        bool drop = false;
        // Codes inside a longer argument expand in place, so "--file=%f" becomes "--file=/tmp/x".
        // "%%" gives a literal percent, and a "%" at the very end of the argument is kept as it
        // is.
        for (qsizetype i = 0; i < part.size(); ++i) {
            const QChar c = part.at(i);
            if (c != QLatin1Char('%') || i + 1 >= part.size()) {
                out += c;
                continue;
            }
            const QChar code = part.at(++i);
            switch (code.unicode()) {
            case '%':
                out += QLatin1Char('%');
                break;
            case 'f':
                out += files.value(0);
                filesUsed = true;
                // A bare %f or %u with no file is dropped rather than passed as an empty argument.
                drop = files.isEmpty() && part.size() == 2;
                break;
            case 'u':
                out += files.isEmpty() ? QString()
                                       : QUrl::fromLocalFile(files.first()).toString(QUrl::FullyEncoded);
                filesUsed = true;
                drop = files.isEmpty() && part.size() == 2;
                break;
            case 'c':
                out += app.name;
                break;
            case 'k':
                out += app.desktopFile;
                break;
            default:
                break; // deprecated or unknown codes are removed
            }
        }
        // An argument that began with a code and expanded to nothing, such as a removed %d, is
        // dropped. Text around an unknown code stays.
        if (!drop && !(out.isEmpty() && part.startsWith(QLatin1Char('%'))))
            args << out;
    }
    Q_UNUSED(filesUsed);
    return args;
}

bool launch(const App& app, const QStringList& files, QString* error) {
    QStringList args = expandExec(app, files);
    if (args.isEmpty()) {
        if (error)
            *error = QStringLiteral("The program entry \"%1\" has no valid command.").arg(app.name);
        return false;
    }
    if (app.terminal) {
        // Console programs run inside the desktop's terminal, still as an argument list.
        const QString terminal = QStandardPaths::findExecutable(QStringLiteral("x-terminal-emulator"));
        if (terminal.isEmpty()) {
            if (error)
                *error = QStringLiteral("\"%1\" needs a terminal, and none was found.").arg(app.name);
            return false;
        }
        // The result runs as `x-terminal-emulator -e program args...`, so the terminal is the
        // program started.
        args.prepend(QStringLiteral("-e"));
        args.prepend(terminal);
    }
    // The first argument is the program and the rest are its arguments, so no shell interprets the
    // line.
    const QString program = args.takeFirst();
    if (QProcess::startDetached(program, args))
        return true;
    if (error)
        *error = QStringLiteral("Could not start \"%1\" (%2).").arg(app.name, program);
    return false;
}

void openWithDefault(const QUrl& url, QObject* context, std::function<void(const QString& reason)> failed) {
    // Parenting to `context` deletes the process along with it. Using the process as the
    // connections' context means the callbacks never run once it is gone.
    auto* process = new QProcess(context);
    process->setProgram(QStringLiteral("xdg-open"));
    process->setArguments({url.toString(QUrl::FullyEncoded)});
    // xdg-open's output goes straight to this program's own stdout and stderr instead of being
    // buffered.
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    QObject::connect(process, &QProcess::errorOccurred, process, [process, failed](QProcess::ProcessError e) {
        // Other errors, such as a crash, also end in finished, which reports them. Handling only a
        // failed start here keeps the failure from being reported twice.
        if (e != QProcess::FailedToStart)
            return;
        failed(QStringLiteral("xdg-open could not be started (%1)").arg(process->errorString()));
        process->deleteLater();
    });
    QObject::connect(
        process, &QProcess::finished, process, [process, failed](int code, QProcess::ExitStatus status) {
            // The process is released on every finish; only a normal exit with code 0 counts as
            // success.
            process->deleteLater();
            if (status == QProcess::NormalExit && code == 0)
                return;
            // xdg-open's own exit codes.
            if (status != QProcess::NormalExit)
                failed(QStringLiteral("xdg-open crashed"));
            else if (code == 3)
                failed(QStringLiteral("no program on this desktop opens it (xdg-open found none)"));
            else if (code == 4)
                failed(QStringLiteral("the program that should open it failed"));
            else
                failed(QStringLiteral("xdg-open ended with code %1").arg(code));
        });
    process->start();
}

} // namespace DesktopApps
