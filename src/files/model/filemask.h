#pragma once

#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

// A file-list mask: wildcard patterns separated by ";" ("*" and "?"; case ignored; "*." means names
// without an extension). Each pattern matches on its own; a name passes when any pattern matches.
class FileMask final {
public:
    explicit FileMask(const QString& mask = QStringLiteral("*.*"));

    const QString& text() const { return text_; }
    bool matches(const QString& name) const;

    // The filter box: caption and mask of each item; item 0 ("Filter") has no mask and changes nothing.
    struct FilterItem {
        QString caption;
        QString mask;
    };
    static const QList<FilterItem>& filterItems();

private:
    struct Pattern {
        bool all = false;         // "*" or "*.*": every name
        bool noExtension = false; // "*."
        QRegularExpression re;
    };
    QString text_;
    QList<Pattern> patterns_;
};
