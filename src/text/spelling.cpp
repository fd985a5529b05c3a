#include "text/spelling.h"

#include "text/spellhighlighter.h"
#include "text/spellservice.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPointer>
#include <QScreen>
#include <QTextEdit>
#include <QTimer>

namespace {

// Puts the suggestions at the top of the menu the text box shows for a click on a misspelled word.
// The box builds its own menu (or Qt's standard one), so the menu is caught as it appears: between
// the context-menu event and the end of its handling, the first menu shown is the box's.
class SpellingMenu final : public QObject {
public:
    SpellingMenu(QTextEdit* edit, SpellHighlighter* highlighter)
        : QObject(edit), edit_(edit), highlighter_(highlighter) {
        edit_->installEventFilter(this);
        edit_->viewport()->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ContextMenu && (watched == edit_ || watched == edit_->viewport()))
            arm(static_cast<QContextMenuEvent*>(event), watched == edit_->viewport());
        else if (armed_ && event->type() == QEvent::Show)
            if (auto* menu = qobject_cast<QMenu*>(watched))
                addSuggestions(menu);
        return false;
    }

private:
    void arm(const QContextMenuEvent* event, bool onViewport) {
        if (edit_->isReadOnly())
            return;
        const int position = event->reason() == QContextMenuEvent::Mouse && onViewport
                                 ? edit_->cursorForPosition(event->pos()).position()
                                 : edit_->textCursor().position();
        misspelling_ = highlighter_->misspellingAt(position);
        if (!misspelling_)
            return;
        armed_ = true;
        qApp->installEventFilter(this);
        // Runs after the event's handling when the menu was only popped up, or from the menu's own loop.
        QTimer::singleShot(0, this, &SpellingMenu::disarm);
    }

    void disarm() {
        armed_ = false;
        qApp->removeEventFilter(this);
    }

    void addSuggestions(QMenu* menu) {
        disarm();
        const Misspelling m = *misspelling_;
        QAction* top = menu->actions().value(0);
        QList<QAction*> added;
        const QStringList suggestions = SpellService::instance().suggestions(m.word, m.language);
        for (const QString& suggestion : suggestions) {
            auto* action = new QAction(suggestion, menu);
            connect(action, &QAction::triggered, edit_,
                    [edit = edit_, m, suggestion] { replace(edit, m, suggestion); });
            added.append(action);
        }
        if (added.isEmpty()) {
            auto* none = new QAction(QStringLiteral("No spelling suggestions"), menu);
            none->setEnabled(false);
            added.append(none);
        }
        auto* separator = new QAction(menu);
        separator->setSeparator(true);
        added.append(separator);
        menu->insertActions(top, added);
        // The menu is often kept for the next time: the suggestions leave with it, once a chosen one ran,
        // and only at this hiding (a later one would delete them twice).
        connect(
            menu, &QMenu::aboutToHide, menu, [added] { qDeleteAll(added); },
            static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection));
        keepOnScreen(menu);
    }

    static void keepOnScreen(QMenu* menu) {
        const QScreen* screen = menu->screen();
        if (!screen)
            return;
        const QRect available = screen->availableGeometry();
        QRect frame = menu->geometry();
        if (frame.bottom() > available.bottom())
            frame.moveBottom(available.bottom());
        if (frame.top() < available.top())
            frame.moveTop(available.top());
        menu->move(frame.topLeft());
    }

    using Misspelling = SpellHighlighter::Misspelling;

    static void replace(QTextEdit* edit, const Misspelling& m, const QString& suggestion) {
        QTextCursor cursor(edit->document());
        cursor.setPosition(m.start);
        cursor.setPosition(m.start + int(m.word.size()), QTextCursor::KeepAnchor);
        // The text may have changed while the menu was open: only the same word is replaced.
        if (cursor.selectedText() != m.word)
            return;
        cursor.insertText(suggestion);
        edit->setTextCursor(cursor);
    }

    QTextEdit* edit_;
    SpellHighlighter* highlighter_;
    std::optional<Misspelling> misspelling_;
    bool armed_ = false;
};

} // namespace

void attachSpelling(QTextEdit* edit) {
    auto* highlighter = new SpellHighlighter(edit);
    new SpellingMenu(edit, highlighter);
}

void spellingFollowsDocument(QTextEdit* edit) {
    if (auto* highlighter = edit->findChild<SpellHighlighter*>(QString(), Qt::FindDirectChildrenOnly))
        highlighter->followDocument();
}
