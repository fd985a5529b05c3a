#pragma once

// The line format both sides of the flat OpenDocument comparison describe themselves in.
#include <QList>
#include <QString>
#include <QStringList>

namespace FlatOdt::Lines {

struct Run {
    QString text;
    QString format;
};

struct Paragraph {
    QString format;
    QList<Run> runs;
};

// Appends text to the runs, merged into the last one when the format is the same.
void append(QList<Run>& runs, const QString& text, const QString& format);
QStringList lines(const QList<Paragraph>& paragraphs);

QString number(double value);
QString runFormat(const QString& family, double size, bool bold, bool italic, const QString& underline,
                  bool strike, const QString& position, const QString& capitals, const QString& colour,
                  const QString& background, const QString& href);
QString paragraphFormat(QChar alignment, bool rtl, const QString& indents, const QString& spacing,
                        const QString& list);
QString listKind(const QString& kind, const QString& prefix, const QString& suffix, int level);

} // namespace FlatOdt::Lines
