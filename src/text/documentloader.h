#pragma once

#include <QFont>
#include <QObject>

class QTextDocument;

// Loads the editor's files off the UI thread: a large file first shows a preview made of its first
// bytes, then the whole file is read, decoded and built into a document that is handed over. Only the last
// load asked for is handed over; the documents of abandoned loads are dropped.
class DocumentLoader final : public QObject {
    Q_OBJECT
public:
    // Larger files first show this much of their beginning, so the first screen does not wait for the
    // whole file.
    static constexpr qint64 kPreviewBytes = 256 * 1024;
    // A plain text longer than this is laid out only where it is looked at (LazyTextLayout).
    static constexpr qsizetype kLazyLayoutChars = 1 << 20;

    explicit DocumentLoader(QObject* parent = nullptr);
    ~DocumentLoader() override;

    void load(const QString& path, const QFont& font);
    bool isLoading() const { return started_ != finished_; }

    // Deletes a document a moment later, on the UI thread. Not on a thread of its own: freeing a
    // document that has been laid out anywhere but the UI thread corrupted the heap. A laid-out 20 MB
    // text takes about 65 ms to free.
    static constexpr int kDisposeDelayMs = 200;
    static void dispose(QTextDocument* document);

Q_SIGNALS:
    // Each hands its document to the receiver, which owns it from then on.
    void previewReady(const QString& path, QTextDocument* preview);
    void loaded(const QString& path, QTextDocument* document);
    void failed(const QString& path, const QString& error);

private:
    struct Built;
    // Runs on a worker thread: a preview of the beginning first, then the whole document.
    Built build(const QString& path, const QFont& font, quint64 load);

    // Written and read on the UI thread only.
    quint64 started_ = 0;
    quint64 finished_ = 0;
};
