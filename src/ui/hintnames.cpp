/*
 * A single application-wide event filter names controls for screen readers: when a widget is
 * polished or its tooltip changes, name() gives it hintOf's text as accessible name, unless other
 * code set a name or it is a button with a caption. A property marks the names it set, so only
 * those follow later hint changes; the filter never consumes an event.
 */
#include "ui/hintnames.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>

namespace {

// Set on a widget whose accessible name came from its hint, so a changed hint renames it.
constexpr char kFromHint[] = "trevalonNameFromHint";

QString hintOf(const QWidget* w) {
    if (!w->toolTip().isEmpty())
        return w->toolTip();
    if (const auto* edit = qobject_cast<const QLineEdit*>(w)) {
        // The text field of an editable drop-down list speaks for the list.
        if (const auto* box = qobject_cast<const QComboBox*>(w->parentWidget()))
            return hintOf(box);
        return edit->placeholderText();
    }
    if (const auto* box = qobject_cast<const QComboBox*>(w))
        return box->placeholderText();
    return {};
}

bool hasCaption(const QWidget* w) {
    const auto* button = qobject_cast<const QAbstractButton*>(w);
    return button && !button->text().isEmpty();
}

class HintNamer final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if ((event->type() == QEvent::Polish || event->type() == QEvent::ToolTipChange) &&
            watched->isWidgetType())
            name(static_cast<QWidget*>(watched));
        return false;
    }

private:
    static void name(QWidget* w) {
        const bool fromHint = w->property(kFromHint).toBool();
        if ((!w->accessibleName().isEmpty() && !fromHint) || hasCaption(w))
            return;
        const QString hint = hintOf(w);
        // A name taken from a hint before is cleared when the hint is gone, so no stale name
        // stays.
        if (hint.isEmpty() && !fromHint)
            return;
        w->setAccessibleName(hint);
        w->setProperty(kFromHint, true);
    }
};

} // namespace

namespace HintNames {

void install() {
    // The static pointer makes later calls do nothing; the application object owns the filter.
    static HintNamer* namer = nullptr;
    if (namer)
        return;
    namer = new HintNamer(qApp);
    qApp->installEventFilter(namer);
}

} // namespace HintNames
