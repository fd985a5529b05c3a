/*
 * Lists the desktop's applications that can open a file and starts the one the user picks.
 * programsFor reads each .desktop file in the application directories through readEntry and drops
 * entries that are hidden, unnamed, or whose Exec line commandFor cannot turn into arguments. It
 * sorts the programs that declare the file's MIME type, or one of its parent types, before the
 * others. openWith builds that list, shows it in the modal dialog and starts the chosen program
 * detached; the dialog adds one row per program in list order, so the selected row number indexes
 * the same list.
 */
#include "media/openwithdialog.h"

#include "app/dialogs.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMimeDatabase>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The [Desktop Entry] group of a .desktop file: only the keys we need, read as plain text.
struct DesktopEntry {
    QString name;
    QString exec;
    QStringList mimeTypes;
    bool hidden = false;
};

// Returns a default entry, whose empty name makes programsFor skip it, when the file cannot be
// opened or is larger than 256 KiB. A key that appears twice keeps its last value, and a Type
// other than Application hides the entry just as NoDisplay or Hidden set to true do.
DesktopEntry readEntry(const QString& path) {
    DesktopEntry e;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > 256 * 1024)
        return e;
    bool inGroup = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        // Every group header resets inGroup, so keys under later groups such as desktop actions
        // are not mixed into the main entry.
        if (line.startsWith(u'[')) {
            inGroup = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        if (!inGroup)
            continue;
        const qsizetype eq = line.indexOf(u'=');
        // An index of -1 (no '=') or 0 (empty key) skips the line.
        if (eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1).trimmed();
        // Keys are matched exactly, so localized variants such as Name[de] never replace the plain
        // Name.
        if (key == QLatin1String("Name"))
            e.name = value;
        else if (key == QLatin1String("Exec"))
            e.exec = value;
        else if (key == QLatin1String("MimeType"))
            e.mimeTypes = value.split(u';', Qt::SkipEmptyParts);
        else if ((key == QLatin1String("NoDisplay") || key == QLatin1String("Hidden")) &&
                 value == QLatin1String("true"))
            e.hidden = true;
        else if (key == QLatin1String("Type") && value != QLatin1String("Application"))
            e.hidden = true;
    }
    return e;
}

} // namespace

QList<OpenWithDialog::Program> OpenWithDialog::programsFor(const QString& path) {
    const QMimeType type = QMimeDatabase().mimeTypeForFile(path);
    QStringList types = type.parentMimeTypes();
    // The file's own type goes first, followed by its parents; for a plain text file that is
    // text/plain and then its parent types.
    types.prepend(type.name());
    QList<Program> programs;
    QStringList seen;
    for (const QString& dir : QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation)) {
        for (const QFileInfo& info : QDir(dir).entryInfoList({QStringLiteral("*.desktop")}, QDir::Files)) {
            // The name is recorded before the entry is read, so an earlier entry also hides later
            // ones when it is itself hidden or unusable.
            if (seen.contains(info.fileName()))
                continue; // the user's own entry hides the system's
            seen.append(info.fileName());
            const DesktopEntry e = readEntry(info.filePath());
            // Running commandFor here keeps only entries whose Exec can produce a command, so the
            // chooser offers nothing that openWith would refuse.
            if (e.hidden || e.name.isEmpty() || commandFor(e.exec, path).isEmpty())
                continue;
            // True when any of the collected types appears verbatim in the entry's MimeType list.
            const bool handles = std::any_of(types.begin(), types.end(),
                                             [&](const QString& t) { return e.mimeTypes.contains(t); });
            programs.append({e.name, e.exec, handles});
        }
    }
    // Programs that handle the type come first, then names in case-insensitive order; std::sort is
    // not stable, so entries with equal names keep no defined order.
    std::sort(programs.begin(), programs.end(), [](const Program& a, const Program& b) {
        if (a.handlesType != b.handlesType)
            return a.handlesType;
        return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
    });
    return programs;
}

QStringList OpenWithDialog::commandFor(const QString& exec, const QString& path) {
    QStringList parts = QProcess::splitCommand(exec);
    QStringList args;
    bool placed = false;
    for (const QString& part : parts) {
        // Each occurrence of a file code adds the path again.
        if (part == QLatin1String("%f") || part == QLatin1String("%F")) {
            args.append(path);
            placed = true;
        } else if (part == QLatin1String("%u") || part == QLatin1String("%U")) {
            args.append(QUrl::fromLocalFile(path).toString());
            placed = true;
        } else if (part.size() == 2 && part.startsWith(u'%')) {
            continue; // %i, %c, %k and the deprecated codes carry nothing we need
        } else {
            QString arg = part;
            arg.replace(QLatin1String("%%"), QLatin1String("%"));
            args.append(arg);
        }
    }
    if (args.isEmpty())
        return {};
    // An Exec line without a file code still receives the file as its last argument, so "player"
    // becomes player followed by the path.
    if (!placed)
        args.append(path);
    return args;
}

OpenWithDialog::OpenWithDialog(const QList<Program>& programs, const QString& path, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(QStringLiteral("Open with..."));
    auto* layout = new QVBoxLayout(this);
    auto* label =
        new QLabel(QStringLiteral("Choose the program to open\n%1").arg(QFileInfo(path).fileName()), this);
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("OpenWithList"));
    for (const Program& p : programs) {
        auto* item = new QListWidgetItem(p.name, list_);
        if (!p.handlesType)
            item->setForeground(QColor(0x909090));
    }
    // Programs are never empty here because openWith returns before building the dialog, so row 0
    // is the best match after sorting.
    list_->setCurrentRow(0);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(list_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    layout->addWidget(label);
    layout->addWidget(list_, 1);
    layout->addWidget(buttons);
    resize(380, 440);
}

bool OpenWithDialog::openWith(const QString& path, QWidget* parent) {
    const QList<Program> programs = programsFor(path);
    if (programs.isEmpty()) {
        Dialogs::information(parent, QStringLiteral("No program to open this file was found."));
        return false;
    }
    OpenWithDialog dialog(programs, path, parent);
    // A negative current row means nothing is selected, which counts the same as cancelling.
    if (dialog.exec() != QDialog::Accepted || dialog.list_->currentRow() < 0)
        return false;
    const QStringList command = commandFor(programs.at(dialog.list_->currentRow()).exec, path);
    // The first argument is the executable and the rest go to it unchanged.
    if (command.isEmpty() || !QProcess::startDetached(command.first(), command.mid(1))) {
        Dialogs::error(parent, QStringLiteral("The program could not be started."));
        return false;
    }
    return true;
}
