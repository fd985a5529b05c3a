/*
 * Lays out a plain document one block at a time, only when a block is painted, hit-tested or asked
 * for its rectangle, and stores each block's height in pixels as its line count, so line numbers
 * are pixel offsets. Small edits lay their blocks out at once; large ones give them heights
 * estimated from the font's average character width. A width change bumps stamp_, so every block
 * counts as stale without being touched. ensureLaidOut compares a block's LaidOut stamp with
 * stamp_ and calls layOut, and sizeChanged_ with sizeReportPending_ turn height changes into one
 * documentSizeChanged.
 */
#include "text/lazytextlayout.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextList>

#include <cmath>

namespace {

// An edit touching this many blocks or fewer lays them out at once; a larger one (a load, a paste, a
// replace-all) only counts their heights, and what shows is laid out as it is painted.
constexpr int kEagerBlocks = 64;
// The width of a document without a page: it never wraps.
constexpr qreal kUnboundedWidth = 1e6;

// Marks a block's lines as laid out under one stamp of its layout.
class LaidOut final : public QTextBlockUserData {
public:
    explicit LaidOut(quint32 s) : stamp(s) {}
    const quint32 stamp;
};

// No data gives 0, which never matches stamp_, since stamp_ starts at 1 and is only incremented;
// such a block counts as not laid out.
quint32 stampOf(const QTextBlock& block) {
    const auto* laidOut = dynamic_cast<const LaidOut*>(block.userData());
    return laidOut ? laidOut->stamp : 0;
}

} // namespace

LazyTextLayout::LazyTextLayout(QTextDocument* document)
    : QAbstractTextDocumentLayout(document), width_(document->pageSize().width()) {
    followFont();
}

void LazyTextLayout::followFont() {
    const QFont font = document()->defaultFont();
    if (lineHeight_ > 0 && font == metricsFont_)
        return;
    const QFontMetricsF metrics(font);
    metricsFont_ = font;
    // Height plus any positive leading, rounded up and at least 1: height 15.2 with leading 1
    // gives 17.
    lineHeight_ = qMax(1, int(std::ceil(metrics.height() + qMax<qreal>(0, metrics.leading()))));
    averageCharWidth_ = qMax<qreal>(1, metrics.averageCharWidth());
}

bool LazyTextLayout::isLaidOut(const QTextBlock& block) {
    const auto* layout = qobject_cast<const LazyTextLayout*>(block.document()->documentLayout());
    return layout && stampOf(block) == layout->stamp_;
}

qreal LazyTextLayout::lineWidth() const {
    const qreal margin = document()->documentMargin();
    // Page width less both margins, at least 1: width 800 and margin 4 give 792. Without a page
    // width, kUnboundedWidth.
    return width_ > 0 ? qMax<qreal>(1, width_ - 2 * margin) : kUnboundedWidth;
}

qreal LazyTextLayout::top(const QTextBlock& block) const {
    // Heights are stored as line counts, so firstLineNumber is the pixel height of every block
    // above, and the document keeps it through edits.
    return document()->documentMargin() + block.firstLineNumber();
}

qreal LazyTextLayout::contentHeight() const {
    const QTextBlock last = document()->lastBlock();
    return last.firstLineNumber() + last.lineCount();
}

QSizeF LazyTextLayout::documentSize() const {
    return {width_ > 0 ? width_ : lineWidth(), contentHeight() + 2 * document()->documentMargin()};
}

QRectF LazyTextLayout::frameBoundingRect(QTextFrame* frame) const {
    return frame == document()->rootFrame() ? QRectF(QPointF(), documentSize()) : QRectF();
}

QRectF LazyTextLayout::blockBoundingRect(const QTextBlock& block) const {
    if (!block.isValid())
        return {};
    // Lays the block out first so the rectangle has its real height, not an estimate; the
    // const_cast is needed because Qt declares this query const.
    const_cast<LazyTextLayout*>(this)->ensureLaidOut(block);
    return {0, top(block), documentSize().width(), qreal(block.lineCount())};
}

int LazyTextLayout::estimatedHeight(const QTextBlock& block) const {
    if (!block.isVisible())
        return 0;
    // length() counts the block separator. Example: length 2001 at average width 8 is 16000
    // pixels; at line width 792 that is ceil(20.2) = 21 lines, which at line height 17 is 357
    // pixels.
    const qreal textWidth = (block.length() - 1) * averageCharWidth_;
    return lineHeight_ * qMax(1, int(std::ceil(textWidth / lineWidth())));
}

void LazyTextLayout::setHeight(const QTextBlock& block, int height) {
    if (block.lineCount() == height)
        return;
    QTextBlock b = block;
    b.setLineCount(height);
    sizeChanged_ = true;
}

void LazyTextLayout::ensureLaidOut(const QTextBlock& block) {
    if (stampOf(block) == stamp_)
        return;
    layOut(block);
    // Asked while painting or hit-testing: the scroll bars hear of the new height once the question is
    // answered.
    if (sizeChanged_ && !sizeReportPending_) {
        // Set before queuing, so other blocks laid out in the same paint or hit test share this
        // one report.
        sizeReportPending_ = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                // documentSize is read when the queued call runs, after every height from that
                // paint is in.
                sizeReportPending_ = false;
                sizeChanged_ = false;
                Q_EMIT documentSizeChanged(documentSize());
            },
            Qt::QueuedConnection);
    }
}

void LazyTextLayout::layOut(const QTextBlock& block) {
    const QTextDocument* document = this->document();
    QTextLayout* layout = block.layout();
    const QTextBlockFormat format = block.blockFormat();
    QTextOption option = document->defaultTextOption();
    option.setAlignment(format.alignment());
    if (format.hasProperty(QTextFormat::LayoutDirection))
        option.setTextDirection(format.layoutDirection());
    layout->setTextOption(option);

    int indentLevels = format.indent();
    if (const QTextList* list = block.textList())
        indentLevels += list->format().indent();
    // Indent 1 in a list of indent 1, with indentWidth 40 and left margin 0, gives 80.
    const qreal indent = indentLevels * document->indentWidth() + format.leftMargin();
    const qreal available = qMax<qreal>(1, lineWidth() - indent - format.rightMargin());
    qreal y = format.topMargin();
    layout->beginLayout();
    for (bool first = true;; first = false) {
        QTextLine line = layout->createLine();
        if (!line.isValid())
            break;
        const qreal textIndent = first ? format.textIndent() : 0;
        line.setLeadingIncluded(true);
        line.setLineWidth(qMax<qreal>(1, available - textIndent));
        // Line positions are relative to the layout's position, which is set below to the block's
        // top.
        line.setPosition(QPointF(document->documentMargin() + indent + textIndent, y));
        y += line.height();
    }
    layout->endLayout();
    y += format.bottomMargin();
    QTextBlock b = block;
    b.setUserData(new LaidOut(stamp_));
    setHeight(block, block.isVisible() ? int(std::ceil(y)) : 0);
    // Blocks above that are laid out later move this top; draw sets the position again.
    layout->setPosition(QPointF(0, top(block)));
}

void LazyTextLayout::documentChanged(int from, int charsRemoved, int charsAdded) {
    Q_UNUSED(charsRemoved);
    QTextDocument* document = this->document();
    followFont();
    const qreal width = document->pageSize().width();
    if (width != width_) {
        // A new width changes no text: every block's lines are out of date, and their heights stand as
        // estimates until they are laid out again.
        width_ = width;
        // Every block's stamp now differs, so each is laid out again on its next use; no block is
        // visited here.
        ++stamp_;
        Q_EMIT documentSizeChanged(documentSize());
        Q_EMIT update();
        return;
    }
    QTextBlock block = document->findBlock(from);
    // The range ends at the block holding the last added character, or at the last block when that
    // lies past the end.
    QTextBlock last = document->findBlock(from + charsAdded);
    if (!last.isValid())
        last = document->lastBlock();
    // Blocks 10 to 73 (63 apart) are laid out now; blocks 10 to 74 are only estimated.
    const bool eager = last.blockNumber() - block.blockNumber() < kEagerBlocks;
    for (; block.isValid(); block = block.next()) {
        if (eager) {
            layOut(block);
        } else {
            // Dropping the stamp makes the block count as not laid out, so it gets its lines when
            // it is next shown.
            if (block.userData())
                block.setUserData(nullptr);
            setHeight(block, estimatedHeight(block));
        }
        if (block == last)
            break;
    }
    // A pending queued report will carry this change too, so none is sent now.
    if (sizeChanged_ && !sizeReportPending_) {
        sizeChanged_ = false;
        Q_EMIT documentSizeChanged(documentSize());
    }
    Q_EMIT update();
}

int LazyTextLayout::hitTest(const QPointF& point, Qt::HitTestAccuracy accuracy) const {
    const QTextDocument* document = this->document();
    const qreal y = point.y() - document->documentMargin();
    // Above the top margin: no hit when exact, else the first position.
    if (y < 0)
        return accuracy == Qt::ExactHit ? -1 : 0;
    // The line number at y finds the block covering that pixel row, using heights that may still
    // be estimates.
    QTextBlock block = document->findBlockByLineNumber(int(y));
    if (!block.isValid())
        return accuracy == Qt::ExactHit ? -1 : document->characterCount() - 1;
    auto* self = const_cast<LazyTextLayout*>(this);
    // Laying a block out may change its height (never its top): the point may then lie further on.
    for (;;) {
        self->ensureLaidOut(block);
        const QTextBlock next = block.next();
        // Stops at the block whose real bottom is below the point, or at the last block.
        if (point.y() < top(block) + block.lineCount() || !next.isValid())
            break;
        block = next;
    }
    const QTextLayout* layout = block.layout();
    const QPointF at = point - QPointF(0, top(block));
    for (int i = 0; i < layout->lineCount(); ++i) {
        const QTextLine line = layout->lineAt(i);
        // Lines above the point are skipped, but the last line takes any point below it.
        if (at.y() >= line.y() + line.height() && i + 1 < layout->lineCount())
            continue;
        if (accuracy == Qt::ExactHit && !line.naturalTextRect().contains(at))
            return -1;
        return block.position() + line.xToCursor(at.x());
    }
    return block.position();
}

void LazyTextLayout::draw(QPainter* painter, const PaintContext& context) {
    const QTextDocument* document = this->document();
    const QRectF clip = context.clip.isValid() ? context.clip : QRectF(0, 0, kUnboundedWidth, 1e9);
    // Uses the layout's dynamic property cursorWidth when it is set, else a 1-pixel cursor.
    const int cursorWidth = property("cursorWidth").isValid() ? property("cursorWidth").toInt() : 1;
    painter->save();
    painter->setPen(context.palette.color(QPalette::Text));
    const qreal fromY = clip.top() - document->documentMargin();
    // Starts at the block covering the clip's top pixel row.
    QTextBlock block = fromY <= 0 ? document->firstBlock() : document->findBlockByLineNumber(int(fromY));
    for (; block.isValid(); block = block.next()) {
        if (!block.isVisible())
            continue;
        ensureLaidOut(block);
        const qreal blockTop = top(block);
        if (blockTop > clip.bottom())
            break;
        // The lines stand where the layout is: a block's top moves as the blocks above it are laid out.
        QTextLayout* layout = block.layout();
        layout->setPosition(QPointF(0, blockTop));
        const QTextBlockFormat format = block.blockFormat();
        if (format.background().style() != Qt::NoBrush)
            painter->fillRect(QRectF(0, blockTop, documentSize().width(), block.lineCount()),
                              format.background());
        const int start = block.position();
        const int length = block.length();
        QList<QTextLayout::FormatRange> selections;
        for (const Selection& selection : context.selections) {
            // Clamped into the block: block start 100, length 20 and selection 95 to 110 give
            // range start 0, length 10.
            const int selectionFrom = selection.cursor.selectionStart() - start;
            const int selectionTo = selection.cursor.selectionEnd() - start;
            if (selectionTo <= 0 || selectionFrom >= length || selectionFrom == selectionTo)
                continue;
            QTextLayout::FormatRange range;
            range.start = qMax(0, selectionFrom);
            range.length = qMin(length, selectionTo) - range.start;
            range.format = selection.format;
            selections.append(range);
        }
        if (const QTextList* list = block.textList(); list && layout->lineCount() > 0) {
            // The number or bullet stands in the indent, before the first line.
            QString marker = list->itemText(block);
            if (marker.isEmpty())
                marker = QStringLiteral("•");
            const QFont font = block.charFormat().font();
            const QFontMetricsF metrics(font);
            const QTextLine first = layout->lineAt(0);
            painter->setFont(font);
            painter->drawText(QPointF(first.x() - metrics.horizontalAdvance(marker + u' '),
                                      blockTop + first.y() + first.ascent()),
                              marker);
        }
        layout->draw(painter, QPointF(), selections, clip);
        // length includes the separator, so a cursor after the block's last character is drawn
        // here.
        if (context.cursorPosition >= start && context.cursorPosition < start + length)
            layout->drawCursor(painter, QPointF(), context.cursorPosition - start, cursorWidth);
    }
    painter->restore();
}
