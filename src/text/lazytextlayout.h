#pragma once

#include <QAbstractTextDocumentLayout>
#include <QFont>

// The layout of a long plain document: a block gets its lines only when it is drawn, hit or asked for
// its place; until then it counts as the lines its length would fill. Showing any part of the document,
// also its end, or a new width, costs the blocks on screen, not the text before them.
//
// Each block's height in pixels is kept in the document's own block map (QTextBlock::setLineCount), whose
// running sums give a block's top and the block at a height in logarithmic time, and which follows every
// edit by itself. Flat text only: paragraph formats, lists and character formats show, tables and
// pictures are drawn as plain paragraphs.
class LazyTextLayout final : public QAbstractTextDocumentLayout {
    Q_OBJECT
public:
    // Set on the document before its text goes in.
    explicit LazyTextLayout(QTextDocument* document);

    void draw(QPainter* painter, const PaintContext& context) override;
    int hitTest(const QPointF& point, Qt::HitTestAccuracy accuracy) const override;
    int pageCount() const override { return 1; }
    QSizeF documentSize() const override;
    QRectF frameBoundingRect(QTextFrame* frame) const override;
    QRectF blockBoundingRect(const QTextBlock& block) const override;

    // Blocks that have their lines (for tests and benchmarks).
    static bool isLaidOut(const QTextBlock& block);

protected:
    void documentChanged(int from, int charsRemoved, int charsAdded) override;

private:
    // The estimates follow the document's default font.
    void followFont();
    qreal top(const QTextBlock& block) const;
    qreal contentHeight() const;
    // The block's lines at the current width, laid out when they are not.
    void ensureLaidOut(const QTextBlock& block);
    void layOut(const QTextBlock& block);
    // The height a block not laid out counts as.
    int estimatedHeight(const QTextBlock& block) const;
    qreal lineWidth() const;
    void setHeight(const QTextBlock& block, int height);

    qreal width_ = 0;
    QFont metricsFont_;
    qreal averageCharWidth_ = 8;
    int lineHeight_ = 0;
    // Lines laid out under an older stamp (another width) are laid out again before use.
    quint32 stamp_ = 1;
    bool sizeChanged_ = false;
    bool sizeReportPending_ = false;
};
