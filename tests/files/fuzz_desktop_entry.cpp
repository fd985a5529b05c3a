#include "platform/desktopapps.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

// A .desktop entry from any installed package: parsing and Exec expansion must never crash, and a
// field code that stands alone hands the file over as one whole argument.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    DesktopApps::App app;
    QStringList types;
    bool hidden = false;
    DesktopApps::parseEntry(bytes, app, &types, &hidden);
    app.exec = QString::fromUtf8(bytes.left(4096));
    const QString file = QStringLiteral("/tmp/a b;$(x) %f.txt");
    DesktopApps::expandExec(app, {file});
    app.exec = QStringLiteral("prog ") +
               QString::fromUtf8(bytes.left(64))
                   .remove(QLatin1Char('"'))
                   .remove(QLatin1Char('%'))
                   .remove(QLatin1Char(' ')) +
               QStringLiteral(" %f");
    const QStringList args = DesktopApps::expandExec(app, {file});
    if (args.isEmpty() || args.last() != file)
        __builtin_trap();
    return 0;
}
