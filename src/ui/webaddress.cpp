/*
 * QUrl::fromUserInput turns the text into a URL, which reaches the desktop only if it is http,
 * https, ftp or mailto; otherwise a warning shows, and an error when the desktop fails to open it.
 */
#include "ui/webaddress.h"

#include "ui/dialogs.h"

#include <QDesktopServices>
#include <QStringList>
#include <QUrl>

namespace {

bool isWebAddress(const QUrl& url) {
    static const QStringList schemes = {QStringLiteral("http"), QStringLiteral("https"),
                                        QStringLiteral("ftp"), QStringLiteral("mailto")};
    // mailto addresses carry no host; every other scheme must name one.
    return url.isValid() && schemes.contains(url.scheme()) &&
           (url.scheme() == u"mailto" || !url.host().isEmpty());
}

} // namespace

void openWebAddressWithDesktop(QWidget* parent, const QString& text) {
    const QUrl url = QUrl::fromUserInput(text);
    if (!isWebAddress(url)) {
        Dialogs::warning(parent, QStringLiteral("\"%1\" is not a web address.").arg(text));
        return;
    }
    if (!QDesktopServices::openUrl(url))
        Dialogs::error(parent, QStringLiteral("The desktop could not open %1.").arg(url.toDisplayString()));
}
