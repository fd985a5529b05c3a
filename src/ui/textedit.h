#pragma once

#include <QTextEdit>

// The text box every panel uses instead of a bare QTextEdit. Qt 6.4 crashes when it is asked to paste
// clipboard data that holds no format at all, which is what an X clipboard without an owner hands over
// (Ctrl+V or "Paste" before anything was copied); such a paste does nothing here. Ctrl+Y redoes on
// every desktop, not only under key schemes that bind it.
class TextEdit : public QTextEdit {
    Q_OBJECT
public:
    using QTextEdit::QTextEdit;

protected:
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    void keyPressEvent(QKeyEvent* event) override;
};
