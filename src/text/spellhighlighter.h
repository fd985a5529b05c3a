#pragma once

#include <QPointer>
#include <QSyntaxHighlighter>
#include <QTextDocument>
#include <QTextLayout>

#include <optional>

class QTextEdit;
class QTimer;

// Underlines misspelled words of a text box with a red wave while the user types. Only the blocks on
// screen (and a few around them) are checked, when Qt formats them or when they scroll into view, so
// a document of many megabytes costs no more than the screenful that shows.
class SpellHighlighter final : public QSyntaxHighlighter {
    Q_OBJECT
public:
    explicit SpellHighlighter(QTextEdit* edit);
    ~SpellHighlighter() override;

    // The text box was given another document (a file loaded into a fresh one): check that one instead.
    void followDocument();

    struct Misspelling {
        int start = 0; // in the document
        QString word;
        QString language;
    };
    // The misspelled word at or just before `position` of the document, if there is one.
    std::optional<Misspelling> misspellingAt(int position);

    // The language Latin-script words of this document are checked in ("en", "es"), once known.
    QString latinLanguage() const { return latinLanguage_; }

protected:
    void highlightBlock(const QString& text) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void scheduleVisiblePass();
    // The blocks of an edit in a document checked without the highlighter are checked again.
    void forgetChecks(int from, int length);
    // Checks the blocks on screen that were not checked under the current dictionaries and language.
    void checkVisibleBlocks();
    void guessLatinLanguage();
    // The misspelled words of one block's text, as formats for its layout.
    QList<QTextLayout::FormatRange> misspelledRanges(const QString& text);
    QString languageOf(bool cyrillic) const;

    QTextEdit* edit_;
    // The text box's document, also when it is too large for the highlighter to follow.
    QPointer<QTextDocument> checked_;
    QTimer* passTimer_;
    QList<QMetaObject::Connection> documentConnections_;
    // A block's state is the generation it was checked in; a new language or dictionary starts a new one.
    int generation_ = 1;
    int firstChecked_ = 0;
    int lastChecked_ = -1;
    QString latinLanguage_;
    bool latinSettled_ = false;
};
