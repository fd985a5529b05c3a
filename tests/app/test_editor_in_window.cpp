// The text editor in the main window with a long text open, switched away from and back to with the
// chooser bar's buttons, as a user does.
#include "app/chooserbar.h"
#include "app/mainwindow.h"
#include "platform/mpvengine.h"
#include "text/texteditorpanel.h"
#include "ui/dialogs.h"

#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QToolButton>
#include <QtTest>

#include <ctime>

namespace {

constexpr int kWait = 30000;

double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// The UI thread's own time between two ticks of a 10 ms timer: how long the window would not answer on
// an idle machine (a loaded one stretches the gaps, not this time).
class AnswerProbe {
public:
    AnswerProbe() {
        tick_.setInterval(10);
        QObject::connect(&tick_, &QTimer::timeout, [this] {
            const double now = threadCpuMs();
            longestMs = qMax(longestMs, now - last_);
            last_ = now;
        });
        last_ = threadCpuMs();
        tick_.start();
    }
    double longestMs = 0;

private:
    QTimer tick_;
    double last_ = 0;
};

} // namespace

class TestEditorInWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void switchingBackToALongTextAnswersAtOnce();

private:
    MpvEngine engine_;
};

void TestEditorInWindow::switchingBackToALongTextAnswersAtOnce() {
    QTemporaryDir dir;
    QRandomGenerator random(5);
    QByteArray text;
    while (text.size() < (4 << 20)) {
        for (int w = 4 + int(random.bounded(12)); w > 0; --w) {
            for (int c = 2 + int(random.bounded(8)); c > 0; --c)
                text.append(char('a' + random.bounded(26)));
            text.append(' ');
        }
        text.append('\n');
    }
    const QString path = dir.filePath("long.txt");
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    Dialogs::setResponder([](const Dialogs::Request& r) { return Dialogs::Answer{true, r.initial}; });
    auto restore = qScopeGuard([] { Dialogs::setResponder({}); });

    MainWindow w(dir.path(), engine_);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTRY_VERIFY_WITH_TIMEOUT(w.isStartedUp(), kWait);
    auto* editorPanel = static_cast<TextEditorPanel*>(w.panel(PanelId::TextEditor));
    QSignalSpy loaded(editorPanel, &TextEditorPanel::loadFinished);
    editorPanel->openFile(path);
    QVERIFY(loaded.wait(kWait));
    QVERIFY(loaded.first().at(1).toBool());

    // The caret to the end of the text, by mouse and keys.
    QTextEdit* editor = editorPanel->editor();
    QTest::mouseClick(editor->viewport(), Qt::LeftButton, {}, QPoint(50, 10));
    QTest::keyClick(editor, Qt::Key_End, Qt::ControlModifier);
    QTest::qWait(500);
    QVERIFY(w.statusLine().contains("Caret at:"));

    // To the notes and back with the chooser bar.
    QTest::mouseClick(w.chooserBar()->button(PanelId::Notes), Qt::LeftButton);
    QTRY_VERIFY(w.panel(PanelId::Notes)->isVisible());
    QTest::qWait(300);
    // The caret's place left with the editor.
    QVERIFY2(!w.statusLine().contains("Caret at:"), qPrintable(w.statusLine()));

    AnswerProbe probe;
    QTest::mouseClick(w.chooserBar()->button(PanelId::TextEditor), Qt::LeftButton);
    QTRY_VERIFY(editor->isVisible());
    QTest::qWait(500);
    QVERIFY2(probe.longestMs < 100,
             qPrintable(QStringLiteral("%1 ms without an answer").arg(probe.longestMs)));
    // The editor shows the end, where the caret is.
    QCOMPARE(editor->textCursor().position(), editor->document()->characterCount() - 1);
    QVERIFY(editor->viewport()->rect().intersects(editor->cursorRect()));
}

QTEST_MAIN(TestEditorInWindow)
#include "test_editor_in_window.moc"
