#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The pattern of the File renamer: prefix, first counter, new name (or each file's own name), second
// counter, suffix, then the file's own extension or a new one, with an optional change of letter case
// of the typed new name.
struct RenamePattern {
    enum class Case { Keep, Upper, FirstUpper, Lower };
    struct Counter {
        bool on = false;
        qint64 start = 1;
        qint64 step = 1;
    };

    QString prefix;
    Counter first;
    QString newName = QStringLiteral("NewFileName");
    Counter second{true, 1, 1};
    QString suffix;
    QString extension = QStringLiteral("qwe");
    bool keepExtension = true;
    bool keepFileName = false;
    Case letterCase = Case::Keep;

    // "Example: " and the name the pattern makes, always with the counters at 1 and the typed extension.
    QString example() const;
    // The new name of the file called `fileName` (its own bytes) at `index` in the batch.
    QByteArray nameFor(const QByteArray& fileName, qsizetype index) const;
};

// A file's name split at its last dot; a leading dot marks a hidden name, not an extension.
struct NameParts {
    QByteArray base;
    QByteArray extension; // with its dot, empty when there is none
    static NameParts of(const QByteArray& fileName);
};

// What one batch rename will do, worked out before any file is touched: the renames in an order in
// which each target is free when its turn comes, or why the batch is refused as a whole (a new name
// that would overwrite a file, two files given one name, files swapping names, a name leaving its
// folder).
struct RenamePlan {
    struct Step {
        QByteArray folder;
        QByteArray from; // names inside `folder`
        QByteArray to;
    };
    QList<Step> steps;
    qsizetype unchanged = 0; // files that already have their new name
    QString refusal;         // not empty: nothing may be renamed

    static RenamePlan make(const QList<QByteArray>& paths, const RenamePattern& pattern);
};

// A file name for messages: one line, bytes that are not text as replacement characters.
QString shownName(const QByteArray& name);
// `text` with its line breaks and other control characters as replacement characters.
QString oneLine(QString text);
