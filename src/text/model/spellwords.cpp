/*
 * Picks out the words worth spell-checking in a text and guesses which Latin-script language the
 * text is in. words() splits on whitespace, skips runs that look like web or mail addresses, and
 * in each remaining run takes letters and marks, joined by inner apostrophes, as words. It drops
 * words glued to digits or underscores, words shorter than 2 or longer than 60 characters,
 * all-capital words, and words that mix scripts or use one other than Latin or Cyrillic.
 * latinLanguage samples the Latin words and asks a caller-given predicate which language knows the
 * most of them.
 */
#include "text/model/spellwords.h"

#include <optional>

namespace SpellWords {

namespace {

constexpr qsizetype kMaxWordLength = 60;

bool isApostrophe(QChar c) {
    return c == u'\'' || c == QChar(0x2019);
}

bool isWordChar(QChar c) {
    return c.isLetter() || c.isMark();
}

bool isAddress(QStringView run) {
    return run.contains(u"://") || run.contains(u'@') || run.startsWith(u"www.", Qt::CaseInsensitive);
}

// Only letters vote; a word with none gives nullopt, and so does a Latin word holding one Cyrillic
// letter.
std::optional<Script> scriptOf(QStringView word) {
    std::optional<Script> script;
    for (const QChar c : word) {
        if (!c.isLetter())
            continue;
        Script s;
        if (c.script() == QChar::Script_Latin)
            s = Script::Latin;
        else if (c.script() == QChar::Script_Cyrillic)
            s = Script::Cyrillic;
        else
            return std::nullopt;
        if (script && *script != s)
            return std::nullopt;
        script = s;
    }
    return script;
}

// True when no character is lowercase, so acronyms such as "NASA" are skipped.
bool isAllCapitals(QStringView word) {
    for (const QChar c : word) {
        if (c.isLower())
            return false;
    }
    return true;
}

void wordsOfRun(QStringView text, qsizetype runStart, qsizetype runEnd, QList<Word>& out) {
    qsizetype i = runStart;
    while (i < runEnd) {
        if (!isWordChar(text[i])) {
            ++i;
            continue;
        }
        const qsizetype start = i;
        // An apostrophe joins only when a letter follows inside the run: "don't" is one word,
        // while "dogs'" ends before its apostrophe.
        while (i < runEnd &&
               (isWordChar(text[i]) || (isApostrophe(text[i]) && i + 1 < runEnd && text[i + 1].isLetter())))
            ++i;
        const QStringView word = text.sliced(start, i - start);
        const auto joined = [](QChar c) { return c.isDigit() || c == u'_'; };
        // A word touching a digit or underscore, such as "abc" in "abc123" or the parts of "x_y",
        // is skipped; i has already moved past it.
        if ((start > runStart && joined(text[start - 1])) || (i < runEnd && joined(text[i])))
            continue;
        if (word.size() < 2 || word.size() > kMaxWordLength || isAllCapitals(word))
            continue;
        if (const std::optional<Script> script = scriptOf(word))
            out.append({start, word.size(), *script});
    }
}

} // namespace

QList<Word> words(QStringView text) {
    QList<Word> out;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        while (i < n && text[i].isSpace())
            ++i;
        const qsizetype runStart = i;
        while (i < n && !text[i].isSpace())
            ++i;
        if (i > runStart && !isAddress(text.sliced(runStart, i - runStart)))
            wordsOfRun(text, runStart, i, out);
    }
    return out;
}

LanguageGuess latinLanguage(QStringView text, const QStringList& languages, const Knows& knows, int sample) {
    QStringList sampled;
    for (const Word& w : words(text)) {
        if (w.script != Script::Latin)
            continue;
        sampled.append(text.sliced(w.start, w.length).toString());
        if (sampled.size() >= sample)
            break;
    }
    // With fewer than two languages the loop stops at once and the first language is returned, or
    // a null string when there is none.
    QString best = languages.value(0);
    // Starting at -1 lets the first language win even when it knows no word; on a tie the earlier
    // language stays.
    qsizetype bestCount = -1;
    for (const QString& language : languages) {
        if (languages.size() < 2)
            break;
        const qsizetype count = std::count_if(sampled.cbegin(), sampled.cend(),
                                              [&](const QString& w) { return knows(w, language); });
        if (count > bestCount) {
            best = language;
            bestCount = count;
        }
    }
    // The second field counts the words sampled, at most sample.
    return {best, int(sampled.size())};
}

} // namespace SpellWords
