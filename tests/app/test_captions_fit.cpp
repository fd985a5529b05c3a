// Every caption a user can see fits its control, at the default window size and at the narrowest, in
// every panel: buttons, check boxes and labels whose text is wider than the control, and controls that
// lie over a neighbour, are listed by panel and name.
#include "app/mainwindow.h"
#include "app/theme.h"
#include "core/panels.h"
#include "core/viewrules.h"
#include "files/filepanel.h"
#include "platform/mpvengine.h"
#include "ui/dialogs.h"
#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace {

QString nameOf(const QWidget* w) {
    return QStringLiteral("%1 %2").arg(QLatin1String(w->metaObject()->className()), w->objectName());
}

QString captionOf(const QWidget* w) {
    if (const auto* button = qobject_cast<const QAbstractButton*>(w)) {
        if (const auto* tool = qobject_cast<const QToolButton*>(w);
            tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly)
            return {};
        return button->text();
    }
    if (const auto* label = qobject_cast<const QLabel*>(w)) {
        if (label->wordWrap() || label->textFormat() == Qt::RichText)
            return {};
        return label->text();
    }
    return {};
}

bool isControl(const QWidget* w) {
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QComboBox*>(w);
}

// The width the caption needs. A push button's size hint has a floor of its own; its text needs less.
int neededWidth(const QWidget* w) {
    const auto* push = qobject_cast<const QPushButton*>(w);
    if (push && push->icon().isNull())
        return w->fontMetrics().horizontalAdvance(captionOf(w).remove(QLatin1Char('&'))) + 8;
    return w->sizeHint().width();
}

enum class Scrolling { Cuts, Reaches };

// The part of `w` left showing by its ancestors, and the first ancestor that cuts it. A scroll area's
// viewport cuts what is scrolled away, unless scrolling counts as reaching it.
QRect showingPart(const QWidget* w, Scrolling scrolling, const QWidget** cutter = nullptr) {
    const QWidget* window = w->window();
    QRect part(w->mapTo(window, QPoint(0, 0)), w->size());
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget()) {
        if (scrolling == Scrolling::Reaches && qobject_cast<const QAbstractScrollArea*>(p->parentWidget()))
            break;
        const QRect before = part;
        part &= QRect(p->mapTo(window, QPoint(0, 0)), p->size());
        if (cutter && !*cutter && part.width() < before.width())
            *cutter = p;
    }
    return part;
}

// A caption wider than its control, or a control cut off by what holds it: the user reads only part
// of it, or has to scroll sideways to reach it.
void collectCut(const QWidget* root, Scrolling scrolling, QStringList& cut) {
    for (const QWidget* w : root->findChildren<QWidget*>()) {
        if (!w->isVisible())
            continue;
        const QString caption = captionOf(w);
        const QWidget* cutter = nullptr;
        const QRect part = showingPart(w, scrolling, &cutter);
        if (!caption.trimmed().isEmpty() && w->width() < neededWidth(w)) {
            cut.append(QStringLiteral("%1 \"%2\" is %3 wide, needs %4")
                           .arg(nameOf(w), caption)
                           .arg(w->width())
                           .arg(neededWidth(w)));
        } else if ((isControl(w) || !caption.trimmed().isEmpty()) && part.width() < w->width()) {
            cut.append(QStringLiteral("%1 \"%2\" shows %3 of %4 pixels, cut by %5")
                           .arg(nameOf(w), caption)
                           .arg(qMax(0, part.width()))
                           .arg(w->width())
                           .arg(nameOf(cutter)));
        }
    }
}

// A control that another showing widget lies over, one placed above it or above any of its holders:
// the user cannot press it where it shows.
void collectCovered(const QWidget* root, QStringList& covered) {
    for (const QWidget* control : root->findChildren<QWidget*>()) {
        if (!control->isVisible() || !isControl(control))
            continue;
        for (const QWidget* held = control; held != root; held = held->parentWidget()) {
            const QWidget* holder = held->parentWidget();
            const QRect area(held->mapTo(holder, QPoint(0, 0)), held->size());
            const QRect own(control->mapTo(holder, QPoint(0, 0)), control->size());
            const QObjectList& siblings = holder->children();
            for (qsizetype i = siblings.indexOf(held) + 1; i < siblings.size(); ++i) {
                const auto* above = qobject_cast<const QWidget*>(siblings.at(i));
                if (above && above->isVisible() && !above->isWindow() &&
                    above->geometry().intersects(own & area))
                    covered.append(nameOf(control) + QStringLiteral(" under ") + nameOf(above));
            }
        }
    }
}

} // namespace

class TestCaptionsFit : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { Theme::apply(*qApp); }
    void everyCaptionFits_data() {
        QTest::addColumn<int>("width");
        QTest::newRow("default size") << 1050;
        QTest::newRow("narrowest") << ViewRules::kMinimumWindowWidth;
    }
    void everyCaptionFits() {
        QFETCH(int, width);
        QTemporaryDir dir;
        Dialogs::setResponder([](const Dialogs::Request& r) { return Dialogs::Answer{false, r.initial}; });
        MainWindow w(dir.path(), engine_);
        w.resize(width, 810);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QStringList problems;
        for (int i = 0; i < kPanelCount; ++i) {
            const auto id = PanelId(i);
            w.choosePanel(id);
            QWidget* panel = w.findChild<QStackedWidget*>()->currentWidget();
            QTest::qWait(100); // the panel's layout settles after it is shown
            QStringList found;
            // At the default size everything shows without scrolling; at the narrowest the panel area
            // and the wide parts of a panel scroll sideways by design.
            collectCut(panel, width == 1050 ? Scrolling::Cuts : Scrolling::Reaches, found);
            collectCovered(panel, found);
            for (const QString& f : std::as_const(found))
                problems.append(QStringLiteral("%1: %2").arg(QLatin1String(panelInfo(id).objectName), f));
        }
        QStringList shell;
        collectCut(w.filePanel(), Scrolling::Cuts, shell);
        problems += shell;
        Dialogs::setResponder({});
        for (const QString& p : std::as_const(problems))
            qWarning("%s", qPrintable(p));
        QVERIFY2(problems.isEmpty(), qPrintable(QString::number(problems.size()) + QStringLiteral(" cut")));
    }

private:
    MpvEngine engine_;
};

QTEST_MAIN(TestCaptionsFit)
#include "test_captions_fit.moc"
