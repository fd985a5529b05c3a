#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

// One word of the cloud: how often it occurs and the point size it is painted in.
struct TagCloudEntry {
    QString tag;
    int incoming = 0;
    int fontSize = 0;

    bool operator==(const TagCloudEntry&) const = default;
};

// Counts the words of a text for the tag cloud.
namespace TagCloud {

inline constexpr int kMaxFontSize = 200;

// The tokens the "Exclude:" box starts with: punctuation, the quote marks and the digits.
QString defaultExclusions();

// Splits the text into words at spaces and line breaks (not tabs), removes every exclusion token (the
// box's text split at single spaces; empty tokens remove nothing) from inside each word, drops words
// that became empty, folds case unless `matchCase`, and counts. The result holds the least frequent
// words first; words of equal count keep the order in which they first appear. Font sizes start at
// `minFontSize` and grow by one point per count level, up to 200. A text of fewer than two characters
// gives nothing (std::nullopt), so the caller leaves the old cloud in place.
std::optional<QList<TagCloudEntry>> build(QStringView text, const QString& exclusions, bool matchCase,
                                          int minFontSize);

// The text painted for one entry: "word (count), ".
QString paintedText(const TagCloudEntry& entry);

// The contrast ratio of two colours as the web's accessibility guidelines measure it: 1 to 21.
double contrast(const QColor& a, const QColor& b);
inline constexpr double kMinContrast = 4.5;
// `wanted` when it stands out from `background` by kMinContrast; otherwise the nearest colour towards
// white or black (whichever the background leaves room for) that does.
QColor readableOn(const QColor& wanted, const QColor& background);

} // namespace TagCloud
