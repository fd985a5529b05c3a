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

// The part of `w` left showing by its ancestors up to `stop` (a scroll area's viewport clips what is
// scrolled away), and the first ancestor that cuts it.
QRect showingPart(const QWidget* w, const QWidget* stop, const QWidget** cutter = nullptr) {
    const QWidget* window = w->window();
    QRect part(w->mapTo(window, QPoint(0, 0)), w->size());
    for (const QWidget* p = w->parentWidget(); p && p != stop && p != window; p = p->parentWidget()) {
        const QRect before = part;
        part &= QRect(p->mapTo(window, QPoint(0, 0)), p->size());
        if (cutter && !*cutter && part.width() < before.width())
            *cutter = p;
    }
    return part;
}

// A caption wider than its control, or a control cut off by what holds it: the user reads only part
// of it, or has to scroll sideways to reach it.
void collectCut(const QWidget* root, const QWidget* stop, QStringList& cut) {
    for (const QWidget* w : root->findChildren<QWidget*>()) {
        if (!w->isVisible())
            continue;
        const QString caption = captionOf(w);
        const QWidget* cutter = nullptr;
        const QRect part = showingPart(w, stop, &cutter);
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

// Two controls of one parent that lie over each other: one of them cannot be pressed where it shows.
void collectOverlaps(const QWidget* root, QStringList& overlaps) {
    for (const QWidget* parent : root->findChildren<QWidget*>()) {
        QList<const QWidget*> controls;
        for (const QObject* child : parent->children()) {
            const auto* w = qobject_cast<const QWidget*>(child);
            if (w && w->isVisible() && isControl(w))
                controls.append(w);
        }
        for (qsizetype i = 0; i < controls.size(); ++i) {
            for (qsizetype j = i + 1; j < controls.size(); ++j) {
                if (controls[i]->geometry().intersects(controls[j]->geometry()))
                    overlaps.append(nameOf(controls[i]) + QStringLiteral(" over ") + nameOf(controls[j]));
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
        const auto* panelArea = w.findChild<QScrollArea*>(QStringLiteral("PanelArea"));
        QVERIFY(panelArea);
        for (int i = 0; i < kPanelCount; ++i) {
            const auto id = PanelId(i);
            w.choosePanel(id);
            QWidget* panel = w.findChild<QStackedWidget*>()->currentWidget();
            QTest::qWait(100); // the panel's layout settles after it is shown
            QStringList found;
            // At the narrowest the panel area scrolls sideways by design; inside a panel nothing may.
            collectCut(panel, width == 1050 ? nullptr : panelArea->viewport(), found);
            collectOverlaps(panel, found);
            for (const QString& f : std::as_const(found))
                problems.append(QStringLiteral("%1: %2").arg(QLatin1String(panelInfo(id).objectName), f));
        }
        QStringList shell;
        collectCut(w.filePanel(), nullptr, shell);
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
