/*
 * Implements SpellChecker on Hunspell. For English, Russian and Spanish in turn, the constructor
 * finds an .aff/.dic pair in the folder and keeps a Dictionary with converters for the encoding
 * the dictionary declares. check and suggest pick the dictionary by language code and convert the
 * word into that encoding, then convert suggestions back. A missing language or a word that cannot
 * be converted counts as correct and gets no suggestions.
 */
#include "platform/spellchecker.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>

#include <hunspell.hxx>

#include <optional>
#include <vector>

namespace {

// Hunspell takes words in its dictionary's own encoding, named by the SET line of the .aff file.
struct Dictionary {
    QString language;
    std::unique_ptr<Hunspell> hunspell;
    QStringEncoder encoder;
    QStringDecoder decoder;

    // A character the dictionary's encoding cannot hold sets the error flag, as with a Cyrillic
    // word against a Latin-1 dictionary. The encoder is reset so the next word starts clean, and
    // false tells the caller to skip the word.
    bool encode(const QString& word, std::string& out) {
        const QByteArray bytes = encoder.encode(word);
        if (encoder.hasError()) {
            encoder.resetState();
            return false;
        }
        out.assign(bytes.constData(), size_t(bytes.size()));
        return true;
    }
};

std::optional<Dictionary> openDictionary(const QString& language, const QString& affPath) {
    // Replaces the four-character ".aff" suffix, so /d/en_US.aff gives /d/en_US.dic.
    const QString dicPath = affPath.left(affPath.size() - 4) + QStringLiteral(".dic");
    // Hunspell is only built when both files exist as regular files.
    if (!QFileInfo(affPath).isFile() || !QFileInfo(dicPath).isFile())
        return std::nullopt;
    auto hunspell = std::make_unique<Hunspell>(QFile::encodeName(affPath).constData(),
                                               QFile::encodeName(dicPath).constData());
    const QByteArray encoding = QByteArray::fromStdString(hunspell->get_dict_encoding());
    QStringEncoder encoder(encoding.constData(), QStringConverter::Flag::Stateless);
    QStringDecoder decoder(encoding.constData(), QStringConverter::Flag::Stateless);
    // An encoding name Qt does not know drops the whole dictionary, since no word could be passed
    // to it.
    if (!encoder.isValid() || !decoder.isValid())
        return std::nullopt;
    return Dictionary{language, std::move(hunspell), std::move(encoder), std::move(decoder)};
}

// The first dictionary of the language found in the folder: the preferred name, else any regional one.
QString findAff(const QDir& folder, const QString& preferred, const QString& prefix) {
    if (folder.exists(preferred + QStringLiteral(".aff")))
        return folder.filePath(preferred + QStringLiteral(".aff"));
    // The list is sorted by name, so with es_AR.aff and es_MX.aff present and no es_ES.aff, es_AR
    // is chosen.
    const QStringList others = folder.entryList({prefix + QStringLiteral("_*.aff")}, QDir::Files, QDir::Name);
    return others.isEmpty() ? QString() : folder.filePath(others.first());
}

class HunspellChecker final : public SpellChecker {
public:
    explicit HunspellChecker(const QString& folder) {
        const QDir dir(folder);
        // This order becomes the order of languages(), which is how English comes first.
        for (const auto& [language, preferred] :
             {std::pair{"en", "en_US"}, std::pair{"ru", "ru_RU"}, std::pair{"es", "es_ES"}}) {
            const QString aff = findAff(dir, QLatin1String(preferred), QLatin1String(language));
            if (aff.isEmpty())
                continue;
            if (std::optional<Dictionary> d = openDictionary(QLatin1String(language), aff))
                dictionaries_.push_back(std::move(*d));
        }
    }

    bool isAvailable() const override { return !dictionaries_.empty(); }

    QStringList languages() const override {
        QStringList out;
        for (const Dictionary& d : dictionaries_)
            out.append(d.language);
        return out;
    }

    bool check(const QString& word, const QString& language) override {
        Dictionary* d = find(language);
        std::string encoded;
        // No dictionary for the language, or a word it cannot encode, counts as correct.
        if (!d || !d->encode(word, encoded))
            return true;
        return d->hunspell->spell(encoded);
    }

    QStringList suggest(const QString& word, const QString& language) override {
        Dictionary* d = find(language);
        std::string encoded;
        if (!d || !d->encode(word, encoded))
            return {};
        QStringList out;
        for (const std::string& s : d->hunspell->suggest(encoded))
            out.append(d->decoder.decode(QByteArrayView(s.data(), qsizetype(s.size()))));
        return out;
    }

private:
    // There are at most three entries, so a linear search by language code is enough.
    Dictionary* find(const QString& language) {
        for (Dictionary& d : dictionaries_) {
            if (d.language == language)
                return &d;
        }
        return nullptr;
    }

    std::vector<Dictionary> dictionaries_;
};

} // namespace

std::unique_ptr<SpellChecker> loadSpellChecker(const QString& folder) {
    return std::make_unique<HunspellChecker>(folder);
}
