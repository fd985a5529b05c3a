/*
 * Takes one picture per take call, of the whole screen or the active window depending on the mode.
 * It saves the picture under the folder the callback returns at that moment and reports the
 * outcome on the workbench's status line.
 */
#include "app/screenshots.h"

#include "app/model/screenshotfile.h"
#include "platform/screencapture.h"
#include "ui/workbench.h"

#include <QDir>

Screenshots::Screenshots(Workbench& workbench, std::function<QString()> folder, QObject* parent)
    : QObject(parent), workbench_(workbench), folder_(std::move(folder)) {}

QString Screenshots::take() {
    const QImage picture =
        mode_ == Mode::FullScreen ? ScreenCapture::fullScreen() : ScreenCapture::activeWindow();
    const QString folder = folder_();
    QString error;
    const QString path = picture.isNull() ? QString() : ScreenshotFile::save(picture, folder, &error);
    // A null capture skips saving, so its reason is written here; any other failure reason is the
    // one save put into error.
    if (picture.isNull())
        error = mode_ == Mode::FullScreen ? QStringLiteral("the screen could not be captured")
                                          : QStringLiteral("no active window could be captured");
    if (path.isEmpty())
        workbench_.setStatusLine(QStringLiteral("Screenshot not saved in \"%1\": %2")
                                     .arg(QDir::toNativeSeparators(folder), error));
    else
        workbench_.setStatusLine(QStringLiteral("Screenshot saved: ") + QDir::toNativeSeparators(path));
    return path;
}
