#include "text/spellhighlighter.h"

#include "text/model/spellwords.h"
#include "text/spellservice.h"

#include <QAbstractTextDocumentLayout>
#include <QElapsedTimer>
#include <QEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>

namespace {

constexpr int kUnchecked = 0;
// Blocks just outside the screen are checked too, so a small scroll shows its marks at once.
constexpr int kMarginBlocks = 20;
// More lines than any screen shows.
constexpr int kMaxScreenBlocks = 400;
// A paragraph this long is laid out slowly enough already; it is not checked.
constexpr int kMaxCheckedBlock = 50'000;
constexpr int kMaxFollowedDocument = 1'000'000;
// The start of the document the Latin-script language is guessed from.
constexpr int kLanguageSampleChars = 64 * 1024;
constexpr int kLanguageSampleWords = 300;
// Scrolling settles before the blocks that came into view are checked.
constexpr int kPassDelayMs = 50;
// A pass stops after this long and the next one goes on, so the window keeps answering while a screen
// full of unknown words is checked.
constexpr int kPassBudgetMs = 8;
// An edit this large (a load, a paste) may change the document's language.
constexpr int kLargeChange = 2000;

const QString kRussian = QStringLiteral("ru");

} // namespace

SpellHighlighter::SpellHighlighter(QTextEdit* edit)
    : QSyntaxHighlighter(edit), edit_(edit), passTimer_(new QTimer(this)) {
    passTimer_->setSingleShot(true);
    passTimer_->setInterval(kPassDelayMs);
    connect(passTimer_, &QTimer::timeout, this, &SpellHighlighter::checkVisibleBlocks);
    connect(&SpellService::instance(), &SpellService::ready, this, [this] {
        ++generation_;
        scheduleVisiblePass();
    });
    connect(edit_->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &SpellHighlighter::scheduleVisiblePass);
    followDocument();
    edit_->viewport()->installEventFilter(this);
}

void SpellHighlighter::followDocument() {
    QTextDocument* current = edit_->document();
    for (const QMetaObject::Connection& c : std::as_const(documentConnections_))
        disconnect(c);
    documentConnections_.clear();
    // Leaving a document clears the marks of every block, which lays all of it out again at once; the
    // text box has let go of it, so it loses its page (and layout) first. A box that shows it sets a page.
    if (QTextDocument* left = document(); left && left != current)
        left->setPageSize(QSizeF());
    // The blocks checked last were the other document's.
    firstChecked_ = 0;
    lastChecked_ = -1;
    // Taking on a document formats every block of it at once on the UI thread. A very large file is
    // checked without that: the passes over what shows mark it, and an edit has its blocks checked again.
    checked_ = current;
    setDocument(current->characterCount() > kMaxFollowedDocument ? nullptr : current);
    documentConnections_ = {connect(current, &QTextDocument::contentsChange, this,
                                    [this](int from, int removed, int added) {
                                        if (removed + added >= kLargeChange)
                                            latinSettled_ = false;
                                        if (!document())
                                            forgetChecks(from, added);
                                        scheduleVisiblePass();
                                    }),
                            connect(current->documentLayout(),
                                    &QAbstractTextDocumentLayout::documentSizeChanged, this,
                                    &SpellHighlighter::scheduleVisiblePass)};
    latinSettled_ = false;
    ++generation_;
    scheduleVisiblePass();
}

void SpellHighlighter::forgetChecks(int from, int length) {
    QTextBlock block = checked_->findBlock(from);
    QTextBlock last = checked_->findBlock(from + length);
    if (!last.isValid())
        last = checked_->lastBlock();
    if (last.blockNumber() - block.blockNumber() > kMaxScreenBlocks) {
        ++generation_;
        return;
    }
    for (; block.isValid(); block = block.next()) {
        block.setUserState(kUnchecked);
        if (block == last)
            break;
    }
}

SpellHighlighter::~SpellHighlighter() {
    // The base class takes its marks off the document as it goes, which the document reports while
    // this object is half gone.
    for (const QMetaObject::Connection& c : std::as_const(documentConnections_))
        disconnect(c);
}

bool SpellHighlighter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show || event->type() == QEvent::Resize)
        scheduleVisiblePass();
    return QSyntaxHighlighter::eventFilter(watched, event);
}

void SpellHighlighter::scheduleVisiblePass() {
    passTimer_->start();
}

QString SpellHighlighter::languageOf(bool cyrillic) const {
    return cyrillic ? kRussian : latinLanguage_;
}

void SpellHighlighter::guessLatinLanguage() {
    SpellService& service = SpellService::instance();
    QStringList latin = service.languages();
    latin.removeAll(kRussian);
    // Read block by block: a text cursor moved far would make the layout reach there first.
    QString sample;
    for (QTextBlock block = checked_->begin(); block.isValid() && sample.size() < kLanguageSampleChars;
         block = block.next())
        sample += block.text() + u'\n';
    const SpellWords::LanguageGuess guess = SpellWords::latinLanguage(
        sample, latin,
        [&service](const QString& word, const QString& language) {
            return service.isCorrect(word, language);
        },
        kLanguageSampleWords);
    latinSettled_ = guess.sampled >= kLanguageSampleWords || sample.size() >= kLanguageSampleChars;
    if (guess.language != latinLanguage_) {
        latinLanguage_ = guess.language;
        ++generation_;
    }
}

void SpellHighlighter::checkVisibleBlocks() {
    if (!edit_->isVisible() || !checked_ || checked_ != edit_->document())
        return;
    SpellService& service = SpellService::instance();
    service.requestLoad();
    if (!service.isAvailable())
        return;
    if (!latinSettled_)
        guessLatinLanguage();
    const QWidget* viewport = edit_->viewport();
    const int top = edit_->cursorForPosition(QPoint(0, 0)).blockNumber();
    const int bottom =
        edit_->cursorForPosition(QPoint(viewport->width() - 1, viewport->height() - 1)).blockNumber();
    // While a long document is still being laid out the two can disagree; the pass runs again as the
    // layout grows.
    firstChecked_ = qMax(0, qMin(top, bottom) - kMarginBlocks);
    lastChecked_ = qMin(qMax(top, bottom), qMin(top, bottom) + kMaxScreenBlocks) + kMarginBlocks;
    // Every layout change of a long document costs a pass over its layout, so the blocks that came into
    // view get their marks together and the layout hears of them once.
    int from = -1;
    int to = -1;
    QElapsedTimer clock;
    clock.start();
    for (QTextBlock block = checked_->findBlockByNumber(firstChecked_);
         block.isValid() && block.blockNumber() <= lastChecked_; block = block.next()) {
        if (block.userState() == generation_)
            continue;
        if (clock.elapsed() >= kPassBudgetMs) {
            scheduleVisiblePass();
            break;
        }
        const QString text = block.text();
        block.layout()->setFormats(text.size() > kMaxCheckedBlock ? QList<QTextLayout::FormatRange>()
                                                                  : misspelledRanges(text));
        block.setUserState(generation_);
        if (from < 0)
            from = block.position();
        to = block.position() + block.length();
    }
    if (from >= 0)
        checked_->markContentsDirty(from, to - from);
}

QList<QTextLayout::FormatRange> SpellHighlighter::misspelledRanges(const QString& text) {
    SpellService& service = SpellService::instance();
    if (latinLanguage_.isEmpty())
        guessLatinLanguage();
    QTextCharFormat misspelled;
    misspelled.setUnderlineStyle(QTextCharFormat::WaveUnderline);
    misspelled.setUnderlineColor(Qt::red);
    QList<QTextLayout::FormatRange> out;
    for (const SpellWords::Word& w : SpellWords::words(text)) {
        if (!service.isCorrect(text.mid(w.start, w.length),
                               languageOf(w.script == SpellWords::Script::Cyrillic)))
            out.append({int(w.start), int(w.length), misspelled});
    }
    return out;
}

void SpellHighlighter::highlightBlock(const QString& text) {
    SpellService& service = SpellService::instance();
    if (!service.isAvailable()) {
        setCurrentBlockState(kUnchecked);
        return;
    }
    const int number = currentBlock().blockNumber();
    if (text.size() > kMaxCheckedBlock) {
        setCurrentBlockState(generation_);
        return;
    }
    if (number < firstChecked_ || number > lastChecked_) {
        setCurrentBlockState(kUnchecked);
        return;
    }
    for (const QTextLayout::FormatRange& r : misspelledRanges(text))
        setFormat(r.start, r.length, r.format);
    setCurrentBlockState(generation_);
}

std::optional<SpellHighlighter::Misspelling> SpellHighlighter::misspellingAt(int position) {
    SpellService& service = SpellService::instance();
    if (!service.isAvailable() || !checked_)
        return std::nullopt;
    if (latinLanguage_.isEmpty())
        guessLatinLanguage();
    const QTextBlock block = checked_->findBlock(position);
    if (!block.isValid() || block.length() > kMaxCheckedBlock)
        return std::nullopt;
    const QString text = block.text();
    const int offset = position - block.position();
    for (const SpellWords::Word& w : SpellWords::words(text)) {
        if (offset < w.start || offset > w.start + w.length)
            continue;
        const QString word = text.mid(w.start, w.length);
        const QString language = languageOf(w.script == SpellWords::Script::Cyrillic);
        if (service.isCorrect(word, language))
            return std::nullopt;
        return Misspelling{block.position() + int(w.start), word, language};
    }
    return std::nullopt;
}
