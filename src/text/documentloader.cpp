#include "text/documentloader.h"

#include "core/textfile.h"
#include "text/lazytextlayout.h"
#include "text/model/editorfile.h"
#include "text/model/rtfreader.h"

#include <QFile>
#include <QFutureWatcher>
#include <QScopeGuard>
#include <QtConcurrent/QtConcurrentRun>
#include <QTextDocument>
#include <QThread>
#include <QTimer>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// `expectedChars`: how long the document will be, when the text comes later.
QTextDocument* makeDocument(QString text, const QFont& font, qsizetype expectedChars = 0) {
    auto* document = new QTextDocument;
    // Laying out all of a long text would cost seconds of processor time and hundreds of megabytes.
    if (qMax(text.size(), expectedChars) > DocumentLoader::kLazyLayoutChars)
        document->setDocumentLayout(new LazyTextLayout(document));
    document->setDefaultFont(font);
    document->setUndoRedoEnabled(false);
    document->setPlainText(text);
    document->setUndoRedoEnabled(true);
    return document;
}

// The first bytes of a regular file larger than the preview; empty for anything else. Never blocks on a
// pipe or a device.
QByteArray headOf(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return {};
    const auto closeFd = qScopeGuard([fd] { ::close(fd); });
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size <= DocumentLoader::kPreviewBytes)
        return {};
    QByteArray head(DocumentLoader::kPreviewBytes, Qt::Uninitialized);
    qint64 total = 0;
    while (total < head.size()) {
        const ssize_t n = ::read(fd, head.data() + total, size_t(head.size() - total));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        total += n;
    }
    head.truncate(total);
    return head;
}

// The head's text up to its last whole line: a line end never falls inside a UTF-8 sequence, and in
// UTF-16 the cut stays on a character.
QString previewOf(QByteArray head) {
    if (head.startsWith("\xFF\xFE") || head.startsWith("\xFE\xFF"))
        head.truncate(head.size() & ~qsizetype(1));
    else if (const qsizetype lineEnd = head.lastIndexOf('\n'); lineEnd > 0)
        head.truncate(lineEnd);
    const QString text = TextFile::decode(head);
    const qsizetype lineEnd = text.lastIndexOf(u'\n');
    return lineEnd > 0 ? text.left(lineEnd) : text;
}

} // namespace

struct DocumentLoader::Built {
    QTextDocument* document = nullptr;
    QString error;
};

DocumentLoader::DocumentLoader(QObject* parent) : QObject(parent) {}

DocumentLoader::~DocumentLoader() {
    for (auto* watcher : findChildren<QFutureWatcher<Built>*>()) {
        watcher->waitForFinished();
        delete watcher->result().document;
    }
}

void DocumentLoader::dispose(QTextDocument* document) {
    if (!document)
        return;
    document->setParent(nullptr);
    // Not in the same turn as the swap that let it go: the window first paints the new document.
    QTimer::singleShot(kDisposeDelayMs, document, &QObject::deleteLater);
}

DocumentLoader::Built DocumentLoader::build(const QString& path, const QFont& font, quint64 load) {
    QThread* uiThread = thread();
    const QByteArray head = headOf(path);
    // RTF needs the whole file: its header and tables come first.
    if (!head.isEmpty() && !Rtf::looksLikeRtf(head)) {
        QTextDocument* preview = makeDocument(previewOf(head), font);
        preview->moveToThread(uiThread);
        QMetaObject::invokeMethod(
            this,
            [this, preview, path, load] {
                if (load == started_)
                    Q_EMIT previewReady(path, preview);
                else
                    dispose(preview);
            },
            Qt::QueuedConnection);
    }
    EditorFile::Loaded file = EditorFile::read(path, &Rtf::looksLikeRtf);
    if (!file.ok())
        return {nullptr, file.error};
    QTextDocument* document = nullptr;
    if (file.rtf.isEmpty()) {
        // Handed over, the decoded text is freed as soon as the document holds it.
        document = makeDocument(std::move(file.text), font);
    } else {
        document = makeDocument(QString(), font, file.rtf.size());
        document->setUndoRedoEnabled(false);
        QString error;
        const bool read = Rtf::read(std::move(file.rtf), *document, &error);
        document->setUndoRedoEnabled(true);
        if (!read) {
            delete document;
            return {nullptr, error};
        }
    }
    document->moveToThread(uiThread);
    return {document, {}};
}

void DocumentLoader::load(const QString& path, const QFont& font) {
    const quint64 load = ++started_;
    auto* watcher = new QFutureWatcher<Built>(this);
    connect(watcher, &QFutureWatcher<Built>::finished, this, [this, watcher, path, load] {
        // Its document is handed on here: the destructor, which frees what no one took, must not
        // find this watcher while it waits to be deleted.
        watcher->setParent(nullptr);
        watcher->deleteLater();
        const Built built = watcher->result();
        if (load != started_) {
            dispose(built.document);
            return;
        }
        finished_ = load;
        if (built.document)
            Q_EMIT loaded(path, built.document);
        else
            Q_EMIT failed(path, built.error);
    });
    watcher->setFuture(QtConcurrent::run(&DocumentLoader::build, this, path, font, load));
}
