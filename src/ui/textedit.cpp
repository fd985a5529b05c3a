/*
 * Refuses null or format-less MIME data in both the can-insert check and the insert itself, so the
 * base QTextEdit never receives it; on an editable box Ctrl+Y runs redo and is consumed.
 */
#include "ui/textedit.h"

#include <QKeyEvent>
#include <QMimeData>

namespace {

bool holdsData(const QMimeData* source) {
    return source && !source->formats().isEmpty();
}

} // namespace

bool TextEdit::canInsertFromMimeData(const QMimeData* source) const {
    return holdsData(source) && QTextEdit::canInsertFromMimeData(source);
}

void TextEdit::insertFromMimeData(const QMimeData* source) {
    if (holdsData(source))
        QTextEdit::insertFromMimeData(source);
}

void TextEdit::keyPressEvent(QKeyEvent* event) {
    if (event->keyCombination() == QKeyCombination(Qt::ControlModifier, Qt::Key_Y) && !isReadOnly()) {
        redo();
        event->accept();
        return;
    }
    QTextEdit::keyPressEvent(event);
}
