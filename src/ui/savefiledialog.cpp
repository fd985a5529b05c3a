/*
 * Every save prompt passes one function-local hook; when a test has set it, it answers from
 * caption and suggestion, and the parent and filter go unused.
 */
#include "ui/savefiledialog.h"

#include <QFileDialog>

namespace SaveFileDialog {

namespace {
Hook& hook() {
    static Hook h;
    return h;
}
} // namespace

void setHook(Hook h) {
    hook() = std::move(h);
}

QString saveFileName(QWidget* parent, const QString& caption, const QString& suggestion,
                     const QString& filter) {
    if (hook())
        return hook()(caption, suggestion);
    return QFileDialog::getSaveFileName(parent, caption, suggestion, filter);
}

} // namespace SaveFileDialog
