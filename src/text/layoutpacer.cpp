#include "text/layoutpacer.h"

#include <QAbstractEventDispatcher>
#include <QAbstractTextDocumentLayout>
#include <QElapsedTimer>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimerEvent>

#include <algorithm>

namespace {

// The longest a turn keeps laying out before the event loop gets the thread back.
constexpr int kTurnMs = 8;
// Each request lays out about this much past the layout's front, up to Qt's next check point.
constexpr int kChunkChars = 4000;

bool isLaidOut(const QTextBlock& block) {
    return block.layout()->lineCount() > 0;
}

// The first block not laid out yet: the layout works from the top down, so the laid-out blocks come first.
QTextBlock firstBlockNotLaidOut(const QTextDocument& document) {
    int laidOut = 0;
    int notLaidOut = document.blockCount();
    while (laidOut < notLaidOut) {
        const int middle = laidOut + (notLaidOut - laidOut) / 2;
        if (isLaidOut(document.findBlockByNumber(middle)))
            laidOut = middle + 1;
        else
            notLaidOut = middle;
    }
    return document.findBlockByNumber(laidOut);
}

// The layout has two timers: its step timer repeats, the one that reports a new size fires at once.
bool isStepTimer(QObject* layout, int timerId) {
    const auto* dispatcher = QAbstractEventDispatcher::instance(layout->thread());
    if (!dispatcher)
        return false;
    const QList<QAbstractEventDispatcher::TimerInfo> timers = dispatcher->registeredTimers(layout);
    return std::any_of(timers.cbegin(), timers.cend(),
                       [timerId](const QAbstractEventDispatcher::TimerInfo& t) {
                           return t.timerId == timerId && t.interval > 0;
                       });
}

// A child of the layout it paces, so it moves and dies with it.
class LayoutPacer final : public QObject {
public:
    explicit LayoutPacer(QAbstractTextDocumentLayout* layout) : QObject(layout), layout_(layout) {
        setObjectName(kName);
        layout_->installEventFilter(this);
    }

    static inline const QString kName = QStringLiteral("layout pacer");

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == layout_ && event->type() == QEvent::Timer &&
            isStepTimer(watched, static_cast<QTimerEvent*>(event)->timerId()))
            return layOutForATurn();
        return QObject::eventFilter(watched, event);
    }

private:
    // Lays out from where the layout has got to for up to kTurnMs; false when Qt's own step should run.
    bool layOutForATurn() {
        const QTextDocument& document = *layout_->document();
        // A document without a page is not shown: it is laid out once it gets one.
        if (document.pageSize().isNull())
            return true;
        QElapsedTimer clock;
        clock.start();
        QTextBlock next = firstBlockNotLaidOut(document);
        if (!next.isValid())
            return false;
        while (next.isValid() && clock.elapsed() < kTurnMs) {
            const int front = next.blockNumber();
            QTextBlock target = document.findBlock(next.position() + kChunkChars);
            if (!target.isValid())
                target = document.lastBlock();
            layout_->blockBoundingRect(target);
            next = firstBlockNotLaidOut(document);
            // A block the layout skips leaves the front where it was: Qt's own step takes it from there.
            if (next.isValid() && next.blockNumber() <= front)
                return false;
        }
        return true;
    }

    QAbstractTextDocumentLayout* layout_;
};

} // namespace

void paceLayout(QTextDocument* document) {
    QAbstractTextDocumentLayout* layout = document->documentLayout();
    if (!layout->findChild<QObject*>(LayoutPacer::kName, Qt::FindDirectChildrenOnly))
        new LayoutPacer(layout);
}
