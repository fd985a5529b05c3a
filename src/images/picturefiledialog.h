#pragma once

#include <QString>

#include <functional>

class QWidget;

// The save dialog of the picture commands; tests set a hook that answers instead of the dialog.
namespace PictureFileDialog {

using Hook = std::function<QString(const QString& caption, const QString& suggestion)>;
void setHook(Hook hook);

// The chosen name, or an empty text on Cancel.
QString saveFileName(QWidget* parent, const QString& caption, const QString& suggestion,
                     const QString& filter);

} // namespace PictureFileDialog
