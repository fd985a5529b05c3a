#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>

// Which words of a text are worth a spelling check, and in which language.
namespace SpellWords {

enum class Script { Latin, Cyrillic };

struct Word {
    qsizetype start = 0;
    qsizetype length = 0;
    Script script = Script::Latin;
    bool operator==(const Word&) const = default;
};

// The words to check, in order: runs of letters (an apostrophe between letters belongs to the word) in
// one alphabet, Latin or Cyrillic. Left out: single letters, words in capitals (abbreviations), words
// joined to digits or "_", anything inside a web or mail address, and words of other alphabets.
QList<Word> words(QStringView text);

// The Latin-script language of a text: among `languages`, the one whose dictionary knows the most of
// the first `sample` Latin words; the first language on a tie. `sampled` says how many words it saw.
struct LanguageGuess {
    QString language;
    int sampled = 0;
};
using Knows = std::function<bool(const QString& word, const QString& language)>;
LanguageGuess latinLanguage(QStringView text, const QStringList& languages, const Knows& knows,
                            int sample = 300);

} // namespace SpellWords
