/*
 * Builds the tag cloud's word list and picks readable text colours. countWords splits the text at
 * spaces and line breaks and counts each distinct word, reading the text once and using two
 * threads for long texts. build then applies the exclusions and case folding once per distinct
 * word, merges words that end up as the same tag, sorts the tags by count and assigns font sizes.
 * The counted words are views into the caller's text, so that text must outlive the counter.
 * contrast measures two colours against each other, and readableOn moves a colour towards white or
 * black by bisection until it reaches kMinContrast.
 */
#include "text/model/tagcloud.h"

#include <QHash>
#include <QLocale>

#include <algorithm>
#include <bitset>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

namespace TagCloud {

namespace {

// Tabs and other whitespace are not separators, so "a\tb" counts as one word.
bool separatesWords(QChar c) {
    return c == u' ' || c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator ||
           c == QChar::LineSeparator;
}

// Removing single characters one token after the other is the same as removing the whole set at once,
// so runs of one-character tokens become one set; longer tokens are removed in their own turn.
class Exclusions {
public:
    // Tokens are kept in the order they are typed. For example, ". , abc ;" gives three steps: the
    // set {'.', ','}, then the token "abc", then the set {';'}. An empty token from a double space
    // is skipped, so it never removes anything.
    explicit Exclusions(const QString& text) {
        for (const QString& token : text.split(QLatin1Char(' '))) {
            if (token.isEmpty())
                continue;
            if (token.size() == 1) {
                if (steps_.empty() || !steps_.back().chars)
                    steps_.push_back({std::make_unique<std::bitset<65536>>(), {}});
                // A single-character token is one UTF-16 unit, so its unicode() value always fits
                // the 65536-bit set.
                steps_.back().chars->set(token.at(0).unicode());
            } else {
                steps_.push_back({nullptr, token});
            }
        }
    }

    // Removals run in step order, so one step can expose a match for a later step. With ". , abc
    // ;", the word "a.bc" first loses its '.', then "abc" is removed as a whole, and an empty
    // result means the caller drops the word.
    QString apply(QStringView word) const {
        QString result = word.toString();
        for (const Step& step : steps_) {
            if (step.chars) {
                const std::bitset<65536>& set = *step.chars;
                result.erase(std::remove_if(result.begin(), result.end(),
                                            [&set](QChar c) { return set.test(c.unicode()); }),
                             result.end());
            } else {
                // QString::remove takes out every non-overlapping occurrence of the token,
                // scanning left to right.
                result.remove(step.token, Qt::CaseSensitive);
            }
            // Once the word is empty, no later step can change it, so the loop stops early.
            if (result.isEmpty())
                break;
        }
        return result;
    }

private:
    struct Step {
        // Null for a token step; a set step leaves token empty.
        std::unique_ptr<std::bitset<65536>> chars;
        QString token;
    };
    std::vector<Step> steps_;
};

// Distinct words in order of first appearance with their counts. An open-addressing table whose hash is
// computed in the same pass that looks for separators: a 10 MB text is read once.
class WordCounter {
public:
    // Each view points into the counted text, so the text must outlive the counter.
    std::vector<std::pair<QStringView, int>> words;

    // The hash is built character by character while the loop scans for separators. It is reset
    // after each separator, so every word gets a hash of only its own characters. Runs of
    // separators produce no empty words because of the i > start check.
    void count(QStringView text) {
        const qsizetype size = text.size();
        const char16_t* chars = text.utf16();
        qsizetype start = 0;
        quint64 hash = kOffset;
        for (qsizetype i = 0; i < size; ++i) {
            const char16_t c = chars[i];
            if (!separatesWords(QChar(c))) {
                hash = (hash ^ c) * kPrime;
                continue;
            }
            if (i > start)
                add(text.mid(start, i - start), hash, 1);
            start = i + 1;
            hash = kOffset;
        }
        // Adds the last word when the text does not end with a separator.
        if (size > start)
            add(text.mid(start), hash, 1);
    }

    // Adds another counter's words after this one's, keeping the order of first appearance.
    void merge(const WordCounter& later) {
        // Passes on the stored hashes. Both counters hash the same characters the same way, so a
        // word seen in both halves lands on the same entry and its counts are added.
        for (size_t i = 0; i < later.words.size(); ++i)
            add(later.words[i].first, later.hashes_[i], later.words[i].second);
    }

private:
    static constexpr quint64 kOffset = 14695981039346656037ull;
    static constexpr quint64 kPrime = 1099511628211ull;

    // Keeps the table at most half full: the first call grows it from zero to 1024 slots, and the
    // 512th word doubles it. Slots hold the word's index plus one, so 0 means empty. Probing is
    // linear. The stored hash is compared before the characters, so most collisions are settled
    // without a string comparison.
    void add(QStringView word, quint64 hash, int count) {
        if ((words.size() + 1) * 2 > slots_.size())
            grow();
        const size_t mask = slots_.size() - 1;
        for (size_t slot = spread(hash) & mask;; slot = (slot + 1) & mask) {
            const quint32 entry = slots_[slot];
            if (entry == 0) {
                slots_[slot] = quint32(words.size() + 1);
                words.emplace_back(word, count);
                hashes_.push_back(hash);
                return;
            }
            if (hashes_[entry - 1] == hash && words[entry - 1].first == word) {
                words[entry - 1].second += count;
                return;
            }
        }
    }

    void grow() {
        // The slot count stays a power of two, so masking with size - 1 wraps probes around the
        // table.
        slots_.assign(std::max<size_t>(1024, slots_.size() * 2), 0);
        const size_t mask = slots_.size() - 1;
        // Rehashing reuses the stored hashes; no word is hashed again.
        for (size_t i = 0; i < words.size(); ++i) {
            size_t slot = spread(hashes_[i]) & mask;
            while (slots_[slot] != 0)
                slot = (slot + 1) & mask;
            slots_[slot] = quint32(i + 1);
        }
    }

    // Multiplies by an odd constant and drops the low 20 bits, so the mask picks slot bits from
    // the well-mixed upper part of the product.
    static size_t spread(quint64 hash) { return size_t((hash * 0x9E3779B97F4A7C15ull) >> 20); }

    std::vector<quint32> slots_;
    std::vector<quint64> hashes_;
};

// Counts on two threads for long texts: each half is counted alone, then the second half's words are
// merged after the first's, which keeps the order of first appearance.
WordCounter countWords(QStringView text) {
    // 1 << 20 is 1,048,576 UTF-16 units. Shorter texts are counted on the calling thread.
    constexpr qsizetype kParallelFrom = 1 << 20;
    WordCounter first;
    // The split point is moved forward to a separator, so no word is cut in two. The second half
    // starts at that separator, which count skips.
    qsizetype middle = text.size() / 2;
    while (middle < text.size() && !separatesWords(text[middle]))
        ++middle;
    // If no separator lies after the midpoint, the text is counted whole on one thread.
    if (text.size() < kParallelFrom || middle >= text.size()) {
        first.count(text);
        return first;
    }
    WordCounter second;
    std::thread worker([&second, text, middle] { second.count(text.mid(middle)); });
    first.count(text.first(middle));
    // The worker writes only to second, and join makes its result visible before the merge reads
    // it.
    worker.join();
    first.merge(second);
    return first;
}

} // namespace

QString defaultExclusions() {
    return QStringLiteral(". , : ; [ ] { } ! @ # $ % ^ & * ( ) \" № ? ' 1 2 3 4 5 6 7 8 9 0");
}

std::optional<QList<TagCloudEntry>> build(QStringView text, const QString& exclusions, bool matchCase,
                                          int minFontSize) {
    // A text of fewer than two characters returns nullopt rather than an empty list.
    if (text.size() < 2)
        return std::nullopt;

    // Exclusion and case folding then run once per distinct word instead of once per occurrence.
    const WordCounter raw = countWords(text);

    const Exclusions exclude(exclusions);
    const QLocale locale;
    // Maps each tag to its position in cloud, so raw words that fold to the same tag, such as
    // "The" and "the", add their counts to one entry.
    QHash<QString, qsizetype> cloudIndex;
    QList<TagCloudEntry> cloud;
    for (const auto& [word, count] : raw.words) {
        QString tag = exclude.apply(word);
        if (tag.isEmpty())
            continue;
        if (!matchCase)
            tag = locale.toLower(tag);
        const qsizetype known = cloudIndex.size();
        // operator[] inserts a default index for a new tag. The growth in size detects that case
        // with a single lookup.
        qsizetype& index = cloudIndex[tag];
        if (cloudIndex.size() != known) {
            index = cloud.size();
            cloud.append({tag, count, 0});
        } else {
            cloud[index].incoming += count;
        }
    }

    // stable_sort keeps the first-appearance order among tags of equal count.
    std::stable_sort(cloud.begin(), cloud.end(),
                     [](const TagCloudEntry& a, const TagCloudEntry& b) { return a.incoming < b.incoming; });
    // Each new count level adds one point, however far apart the counts are. For example, counts
    // 1, 1, 2, 5 with minFontSize 10 give sizes 10, 10, 11, 12. At i == 0 the first branch always
    // matches, so cloud[i - 1] is never read there.
    for (qsizetype i = 0; i < cloud.size(); ++i) {
        TagCloudEntry& entry = cloud[i];
        if (entry.incoming == cloud.first().incoming)
            entry.fontSize = minFontSize;
        else if (entry.incoming == cloud[i - 1].incoming)
            entry.fontSize = std::min(cloud[i - 1].fontSize, kMaxFontSize);
        else
            entry.fontSize = std::min(cloud[i - 1].fontSize + 1, kMaxFontSize);
    }
    return cloud;
}

QString paintedText(const TagCloudEntry& entry) {
    // The trailing ", " lets the entries be painted one after another as a list.
    return entry.tag + QStringLiteral(" (") + QString::number(entry.incoming) + QStringLiteral("), ");
}

namespace {

double relativeLuminance(const QColor& color) {
    const auto linear = [](float channel) {
        // Each channel is linearised, using a straight segment below 0.04045 and a 2.4 power above
        // it, before the weighted sum.
        return channel <= 0.04045f ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    const QColor rgb = color.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
}

// Interpolates the gamma-encoded channels: a share of 0 gives from, 1 gives to and 0.5 gives the
// midpoint of each channel.
QColor mixed(const QColor& from, const QColor& to, double share) {
    const QColor a = from.toRgb();
    const QColor b = to.toRgb();
    const auto channel = [share](float x, float y) { return x + (y - x) * float(share); };
    return QColor::fromRgbF(channel(a.redF(), b.redF()), channel(a.greenF(), b.greenF()),
                            channel(a.blueF(), b.blueF()));
}

} // namespace

double contrast(const QColor& a, const QColor& b) {
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    // The +0.05 keeps the ratio finite. For example, white on black gives (1 + 0.05) / (0 + 0.05)
    // = 21, and equal colours give 1.
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

QColor readableOn(const QColor& wanted, const QColor& background) {
    // A tiny margin keeps the 8-bit rounding of the result above the line.
    constexpr double kAim = kMinContrast + 0.05;
    if (contrast(wanted, background) >= kAim)
        return wanted.toRgb();
    // Every background reaches at least 4.58 against white or black.
    const QColor end = contrast(Qt::white, background) >= contrast(Qt::black, background) ? QColor(Qt::white)
                                                                                          : QColor(Qt::black);
    // Bisects the share of end mixed into wanted. high always holds a share that passes, starting
    // from the pure end colour at 1, so the returned colour passes too. After 20 halvings the
    // interval is 2^-20 wide, so the result is as close to wanted as that precision allows.
    double low = 0;
    double high = 1;
    for (int step = 0; step < 20; ++step) {
        const double middle = (low + high) / 2;
        if (contrast(mixed(wanted, end, middle), background) >= kAim)
            high = middle;
        else
            low = middle;
    }
    return mixed(wanted, end, high);
}

} // namespace TagCloud
