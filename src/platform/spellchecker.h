#pragma once

#include <QString>
#include <QStringList>

#include <memory>

// The installed spelling dictionaries of the languages the program speaks: English ("en"), Russian
// ("ru") and Spanish ("es"). Loading reads several megabytes, so it belongs off the UI thread; after
// that one thread at a time uses the object.
class SpellChecker {
public:
    virtual ~SpellChecker() = default;

    // At least one dictionary was found and loaded.
    virtual bool isAvailable() const = 0;
    // The loaded languages, English first.
    virtual QStringList languages() const = 0;
    // Whether `language` knows the word; a word that language cannot spell (another alphabet, no
    // dictionary) counts as correct.
    virtual bool check(const QString& word, const QString& language) = 0;
    virtual QStringList suggest(const QString& word, const QString& language) = 0;
};

inline constexpr char kSystemDictionaryFolder[] = "/usr/share/hunspell";

// Loads en_US, ru_RU and es_ES (or another es_*) from `folder`; languages whose files are missing are
// left out.
std::unique_ptr<SpellChecker>
loadSpellChecker(const QString& folder = QLatin1String(kSystemDictionaryFolder));
