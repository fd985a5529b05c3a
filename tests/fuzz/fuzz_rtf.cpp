#include "text/model/rtfreader.h"
#include "text/model/rtfwriter.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QTextDocument>

#include <cstddef>
#include <cstdint>

namespace {

// Fonts need a GUI application; the offscreen platform needs no display. It lives until the process
// ends, as destroying it after the fuzzer's own exit handlers is not safe.
void ensureApplication() {
    static QGuiApplication* app = nullptr;
    if (app)
        return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "fuzz_rtf";
    static char* argv[] = {name, nullptr};
    app = new QGuiApplication(argc, argv);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ensureApplication();
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QTextDocument document;
    document.setPlainText(QStringLiteral("before"));
    QString error;
    if (!Rtf::read(bytes, document, &error)) {
        // A refused file leaves the document alone and says why.
        if (error.isEmpty() || document.toPlainText() != QStringLiteral("before"))
            __builtin_trap();
        return 0;
    }
    // What we write we read back with the same text.
    const QByteArray written = Rtf::write(document);
    QTextDocument again;
    if (!Rtf::read(written, again, &error) || again.toPlainText() != document.toPlainText())
        __builtin_trap();
    return 0;
}
