/*
 * Builds a delete confirmation: the question, then at most five names, one per line. Eight names,
 * for example, end with "and 3 more".
 */
#include "files/model/deletequestion.h"

namespace DeleteQuestion {

namespace {
constexpr qsizetype kNamesShown = 5;
} // namespace

QString withNames(const QString& question, const QStringList& names) {
    QString text = question;
    for (const QString& name : names.mid(0, kNamesShown))
        text += QLatin1Char('\n') + name;
    if (names.size() > kNamesShown)
        text += QStringLiteral("\nand %1 more").arg(names.size() - kNamesShown);
    return text;
}

} // namespace DeleteQuestion
