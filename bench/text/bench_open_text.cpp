// Opening a 20 MB plain text file in the editor: the time to the first screen of text, the longest single
// step of the UI thread and the longest freeze of the window meanwhile, against reading and decoding the
// same file in the same run. BENCH_STEPS=1 also lists every UI-thread step over 15 ms.
#include "text/texteditorpanel.h"
#include "ui/workbench.h"

#include "../files/benchutil.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QMetaEnum>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QThread>
#include <QTimer>

#include <ctime>

namespace {

double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

QString loadAverage() {
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("?");
    return QString::fromLatin1(file.readAll()).section(u' ', 0, 0);
}

class BenchWorkbench final : public Workbench {
public:
    QString programFolder() const override { return {}; }
    void setStatusLine(const QString& text) override { status_ = text; }
    QString statusLine() const override { return status_; }
    void choosePanel(PanelId) override {}
    void showBalloon(const QString&, const QString&) override {}
    QTimer* uiTick() override { return &tick_; }
    void needTicks(QObject*, bool) override {}
    QWidget* window() override { return nullptr; }

private:
    QString status_;
    QTimer tick_;
};

// Times every event the UI thread handles at the outermost level. The longest names the step that
// freezes the window; its thread processor time is what it costs on an idle machine.
class TimedApplication final : public QApplication {
public:
    using QApplication::QApplication;

    struct Step {
        double cpuMs = 0;
        double wallMs = 0;
        QString what;
    };
    Step longest;
    bool watching = false;

    bool notify(QObject* receiver, QEvent* event) override {
        if (depth_ > 0 || !watching || QThread::currentThread() != thread())
            return QApplication::notify(receiver, event);
        const char* className = receiver->metaObject()->className();
        const QEvent::Type type = event->type();
        const double cpu = threadCpuMs();
        QElapsedTimer wall;
        wall.start();
        ++depth_;
        const bool result = QApplication::notify(receiver, event);
        --depth_;
        const double spent = threadCpuMs() - cpu;
        if (spent > longest.cpuMs || (spent > 15 && listSteps_)) {
            const QString what = QStringLiteral("%1 to %2")
                                     .arg(QLatin1String(QMetaEnum::fromType<QEvent::Type>().valueToKey(type)),
                                          QLatin1String(className));
            if (spent > longest.cpuMs)
                longest = {spent, double(wall.nsecsElapsed()) / 1e6, what};
            if (spent > 15 && listSteps_)
                std::printf("  step %.0f ms: %s\n", spent, qPrintable(what));
        }
        return result;
    }

private:
    int depth_ = 0;
    const bool listSteps_ = qEnvironmentVariableIsSet("BENCH_STEPS");
};

} // namespace

int main(int argc, char** argv) {
    // Offscreen unless a platform is asked for (QT_QPA_PLATFORM=xcb under xvfb-run paints through X).
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TimedApplication app(argc, argv);
    const QString loadBefore = loadAverage();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.txt"));
    {
        QRandomGenerator random(7);
        QByteArray text;
        text.reserve(21 << 20);
        while (text.size() < (20 << 20)) {
            const int words = 4 + int(random.bounded(12));
            for (int w = 0; w < words; ++w) {
                const int length = 2 + int(random.bounded(8));
                for (int c = 0; c < length; ++c)
                    text.append(char('a' + random.bounded(26)));
                text.append(' ');
            }
            text.append('\n');
        }
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return 1;
        file.write(text);
    }

    QString decoded;
    const double baseline = bestOf(3, [&] {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            decoded = QString::fromUtf8(file.readAll());
    });

    BenchWorkbench workbench;
    TextEditorPanel panel(workbench);
    panel.resize(1000, 700);
    panel.show();
    QTextEdit* editor = panel.editor();

    // The longest gap between ticks of a 5 ms timer is the longest time the window did not answer. On a
    // machine shared with other work a gap stretches while the scheduler runs others, so the UI thread's
    // own processor time in that gap is kept too: that is the gap on an idle machine.
    QElapsedTimer sinceTick;
    double lastCpuMs = 0;
    qint64 longestStallMs = 0;
    double longestStallCpuMs = 0;
    QTimer probe;
    probe.setInterval(5);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        const double cpu = threadCpuMs();
        if (sinceTick.elapsed() > longestStallMs) {
            longestStallMs = sinceTick.elapsed();
            longestStallCpuMs = cpu - lastCpuMs;
        }
        lastCpuMs = cpu;
        sinceTick.restart();
    });
    const auto startProbe = [&] {
        sinceTick.start();
        lastCpuMs = threadCpuMs();
        probe.start();
    };

    const auto watchFor = [&](int ms) {
        QElapsedTimer settle;
        settle.start();
        while (settle.elapsed() < ms)
            app.processEvents(QEventLoop::AllEvents, 50);
    };
    // The same probe with nothing to do: on a loaded machine the scheduler alone makes gaps.
    startProbe();
    watchFor(3000);
    probe.stop();
    const qint64 idleStallMs = longestStallMs;
    longestStallMs = 0;

    double firstScreen = 0;
    double whole = 0;
    double laidOut = 0;
    TimedApplication::Step longestStep;
    qint64 firstOpenStallMs = 0;
    double firstOpenStallCpuMs = 0;
    for (int run = 0; run < 3; ++run) {
        QEventLoop loading;
        bool ok = false;
        double shownMs = -1;
        QElapsedTimer clock;
        QObject::connect(&panel, &TextEditorPanel::loadFinished, &loading, [&](const QString&, bool success) {
            ok = success;
            loading.quit();
        });
        // The first screen: the first document the editor shows after the call, painted.
        QObject::connect(editor, &QTextEdit::textChanged, &loading, [&] {
            if (shownMs < 0) {
                editor->viewport()->repaint();
                shownMs = double(clock.nsecsElapsed()) / 1e6;
            }
        });
        app.watching = true;
        clock.start();
        startProbe();
        panel.loadFile(path);
        loading.exec();
        if (!ok)
            return 2;
        const double wholeMs = double(clock.nsecsElapsed()) / 1e6;
        // A reader going to the end of the text and the window painting it there.
        app.processEvents(QEventLoop::AllEvents, 50);
        editor->moveCursor(QTextCursor::End);
        editor->viewport()->repaint();
        const double laidOutMs = double(clock.nsecsElapsed()) / 1e6;
        watchFor(1000);
        firstScreen = run == 0 ? shownMs : qMin(firstScreen, shownMs);
        whole = run == 0 ? wholeMs : qMin(whole, wholeMs);
        laidOut = run == 0 ? laidOutMs : qMin(laidOut, laidOutMs);
        probe.stop();
        app.watching = false;
        if (app.longest.cpuMs > longestStep.cpuMs)
            longestStep = app.longest;
        app.longest = {};
        // The first run opens over a short text; the others replace the laid-out 20 MB one, which is freed.
        if (run == 0) {
            firstOpenStallMs = longestStallMs;
            firstOpenStallCpuMs = longestStallCpuMs;
            longestStallMs = 0;
            longestStallCpuMs = 0;
        }
    }
    if (panel.plainText().size() != decoded.size())
        return 3;

    std::printf("open 20 MB text: first screen %.0f ms (target < 300 ms), whole text %.0f ms, its end shown "
                "%.0f ms; read and decode alone %.0f ms; ratios %.2f / %.2f / %.2f\n",
                firstScreen, whole, laidOut, baseline, firstScreen / baseline, whole / baseline,
                laidOut / baseline);
    std::printf(
        "longest single step of the UI thread: %.0f ms of its own time (%.0f ms wall), ratio %.2f: %s\n",
        longestStep.cpuMs, longestStep.wallMs, longestStep.cpuMs / baseline, qPrintable(longestStep.what));
    std::printf(
        "longest freeze of the window while loading and laying out: %lld ms, of which %.0f ms the UI "
        "thread's own work (target < 100 ms); opening it again over itself: %lld ms, of which %.0f ms; "
        "idle: %lld ms\n",
        static_cast<long long>(firstOpenStallMs), firstOpenStallCpuMs, static_cast<long long>(longestStallMs),
        longestStallCpuMs, static_cast<long long>(idleStallMs));
    std::printf("load average %s before, %s after\n", qPrintable(loadBefore), qPrintable(loadAverage()));
    return 0;
}
