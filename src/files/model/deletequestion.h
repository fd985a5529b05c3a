#pragma once

#include <QString>
#include <QStringList>

namespace DeleteQuestion {

// `question` followed by what will be deleted: the first names, one a line, then "and N more".
QString withNames(const QString& question, const QStringList& names);

} // namespace DeleteQuestion
