#pragma once

#include <QByteArray>
#include <QString>

// Paths handed between panels are text, but a file system name need not be valid text: such a path
// decodes with replacement characters, and that text finds no file. reach() gives a path that Qt's
// file classes and other programs resolve to the very file all the same: through /proc, by a
// descriptor of its folder that stays open for the run. shown() gives any path back as the user reads
// it. Paths that are valid text pass through both unchanged.
namespace LocalPath {

QString reach(const QByteArray& raw);
QString shown(const QString& path);

} // namespace LocalPath
