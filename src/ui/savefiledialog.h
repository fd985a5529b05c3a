#pragma once

#include <QString>

#include <functional>

class QWidget;

// The one save dialog of the program, for pictures and the editor's texts; tests set a hook that
// answers instead of the dialog.
namespace SaveFileDialog {

using Hook = std::function<QString(const QString& caption, const QString& suggestion)>;
void setHook(Hook hook);

// The chosen name, or an empty text on Cancel.
QString saveFileName(QWidget* parent, const QString& caption, const QString& suggestion,
                     const QString& filter);

} // namespace SaveFileDialog
