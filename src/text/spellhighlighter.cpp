#include "text/spellhighlighter.h"

#include "text/model/spellwords.h"
#include "text/spellservice.h"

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
// A paragraph this long is laid out slowly enough already; it is not checked.
constexpr int kMaxCheckedBlock = 50'000;
// The start of the document the Latin-script language is guessed from.
constexpr int kLanguageSampleChars = 64 * 1024;
constexpr int kLanguageSampleWords = 300;
// An edit this large (a load, a paste) may change the document's language.
constexpr int kLargeChange = 2000;

const QString kRussian = QStringLiteral("ru");

} // namespace

SpellHighlighter::SpellHighlighter(QTextEdit* edit)
    : QSyntaxHighlighter(edit), edit_(edit), passTimer_(new QTimer(this)) {
    passTimer_->setSingleShot(true);
    passTimer_->setInterval(0);
    connect(passTimer_, &QTimer::timeout, this, &SpellHighlighter::checkVisibleBlocks);
    connect(&SpellService::instance(), &SpellService::ready, this, [this] {
        ++generation_;
        scheduleVisiblePass();
    });
    connect(edit_->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &SpellHighlighter::scheduleVisiblePass);
    connect(edit_->document(), &QTextDocument::contentsChange, this, [this](int, int removed, int added) {
        if (removed + added >= kLargeChange)
            latinSettled_ = false;
        scheduleVisiblePass();
    });
    edit_->viewport()->installEventFilter(this);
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
    QTextCursor sample(document());
    sample.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    if (sample.position() > kLanguageSampleChars)
        sample.setPosition(kLanguageSampleChars, QTextCursor::KeepAnchor);
    const SpellWords::LanguageGuess guess = SpellWords::latinLanguage(
        sample.selectedText(), latin,
        [&service](const QString& word, const QString& language) {
            return service.isCorrect(word, language);
        },
        kLanguageSampleWords);
    latinSettled_ = guess.sampled >= kLanguageSampleWords || sample.position() >= kLanguageSampleChars;
    if (guess.language != latinLanguage_) {
        latinLanguage_ = guess.language;
        ++generation_;
    }
}

void SpellHighlighter::checkVisibleBlocks() {
    if (!edit_->isVisible())
        return;
    SpellService& service = SpellService::instance();
    service.requestLoad();
    if (!service.isAvailable())
        return;
    if (!latinSettled_)
        guessLatinLanguage();
    const QWidget* viewport = edit_->viewport();
    const int first = edit_->cursorForPosition(QPoint(0, 0)).blockNumber();
    const int last =
        edit_->cursorForPosition(QPoint(viewport->width() - 1, viewport->height() - 1)).blockNumber();
    firstChecked_ = qMax(0, first - kMarginBlocks);
    lastChecked_ = last + kMarginBlocks;
    for (QTextBlock block = document()->findBlockByNumber(firstChecked_);
         block.isValid() && block.blockNumber() <= lastChecked_; block = block.next()) {
        if (block.userState() != generation_)
            rehighlightBlock(block);
    }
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
    if (latinLanguage_.isEmpty())
        guessLatinLanguage();
    QTextCharFormat misspelled;
    misspelled.setUnderlineStyle(QTextCharFormat::WaveUnderline);
    misspelled.setUnderlineColor(Qt::red);
    for (const SpellWords::Word& w : SpellWords::words(text)) {
        const QString word = text.mid(w.start, w.length);
        if (!service.isCorrect(word, languageOf(w.script == SpellWords::Script::Cyrillic)))
            setFormat(int(w.start), int(w.length), misspelled);
    }
    setCurrentBlockState(generation_);
}

std::optional<SpellHighlighter::Misspelling> SpellHighlighter::misspellingAt(int position) {
    SpellService& service = SpellService::instance();
    if (!service.isAvailable())
        return std::nullopt;
    if (latinLanguage_.isEmpty())
        guessLatinLanguage();
    const QTextBlock block = document()->findBlock(position);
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
