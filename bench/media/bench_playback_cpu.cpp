// CPU time of playing a 20 s MP3 on the null audio output: bare `mpv --no-video --ao=null` as the
// baseline, against our engine in a small harness that reads levels and position every 16 ms as the
// player's UI tick does (and once more without anyone asking, as with the window minimized).
//
// Whole program: `bench_playback_cpu --program build/trevalon-player` copies the program into a temp
// folder with a playlist of the MP3, starts it (give it a display: xvfb-run, or QT_QPA_PLATFORM), waits
// for it on the session bus (run under dbus-run-session), runs `playerctl -p trevalon play` and
// measures the program's CPU time for 20 s; `--minimized` iconifies its window first (xdotool).
// This needs the media player panel with its desktop controls.

#include "platform/mpvengine.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <QTimer>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>

namespace {

double childrenCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// CPU seconds of a finished child process started with `args`.
double cpuOf(const QString& program, const QStringList& args) {
    const double before = childrenCpuSeconds();
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(program, args);
    if (!p.waitForFinished(120000) || p.exitCode() != 0) {
        std::fprintf(stderr, "%s failed\n", qPrintable(program));
        return -1;
    }
    return childrenCpuSeconds() - before;
}

// The harness: play `path` to its end with our engine; with `tick`, read levels every 16 ms.
int runEngine(const QString& path, bool tick) {
    MpvEngine engine;
    if (!engine.start())
        return 2;
    int levelsSeen = 0;
    QTimer uiTick;
    uiTick.setInterval(16);
    QObject::connect(&uiTick, &QTimer::timeout, [&] {
        const auto levels = engine.levels();
        levelsSeen += levels && levels->left > 0;
        (void)engine.position();
    });
    if (tick)
        uiTick.start();
    int rc = 0;
    QObject::connect(&engine, &MediaEngine::endOfFile, [&] { QCoreApplication::exit(0); });
    QObject::connect(&engine, &MediaEngine::loadFailed, [&](int code, const QString& text) {
        std::fprintf(stderr, "load failed: %s (%d)\n", qPrintable(text), code);
        rc = 3;
        QCoreApplication::exit(3);
    });
    engine.load(path, MediaEngine::Kind::AudioFile);
    QCoreApplication::exec();
    if (tick && levelsSeen == 0) {
        std::fprintf(stderr, "no levels were read\n");
        return 4;
    }
    return rc;
}

// CPU seconds of a running process, from /proc.
double cpuOfPid(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray line = stat.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return -1;
    return (fields[11].toDouble() + fields[12].toDouble()) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// The whole program playing `mp3` for 20 s, driven through its desktop controls.
double runProgram(const QString& binary, const QString& mp3, bool minimized) {
    QTemporaryDir folder;
    const QString exe = folder.filePath(QStringLiteral("trevalon-player"));
    if (!QFile::copy(binary, exe))
        return -1;
    QDir(folder.path()).mkdir(QStringLiteral("Playlists"));
    QFile list(folder.filePath(QStringLiteral("Playlists/Main")));
    if (!list.open(QIODevice::WriteOnly))
        return -1;
    const QString text = QStringLiteral("0") + mp3 + QStringLiteral("\r\n0The end of Playlist\r\n");
    list.write("\xFF\xFE");
    list.write(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    list.close();
    // The first start in a fresh folder asks about created folders; the second does not.
    for (int run = 0; run < 2; ++run) {
        QProcess program;
        program.start(exe, {});
        if (!program.waitForStarted())
            return -1;
        QThread::sleep(3);
        const auto end = [&] {
            program.terminate();
            if (!program.waitForFinished(10000)) {
                program.kill();
                program.waitForFinished();
            }
        };
        if (run == 0) {
            end();
            continue;
        }
        if (minimized)
            QProcess::execute(QStringLiteral("xdotool"),
                              {QStringLiteral("search"), QStringLiteral("--pid"),
                               QString::number(program.processId()), QStringLiteral("windowminimize")});
        QProcess::execute(QStringLiteral("playerctl"),
                          {QStringLiteral("-p"), QStringLiteral("trevalon"), QStringLiteral("play")});
        const double before = cpuOfPid(program.processId());
        QThread::sleep(20);
        const double after = cpuOfPid(program.processId());
        end();
        return before < 0 || after < 0 ? -1 : after - before;
    }
    return -1;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() >= 3 && args[1] == QStringLiteral("--engine"))
        return runEngine(args[2], args.size() < 4 || args[3] != QStringLiteral("--quiet"));

    QTemporaryDir dir;
    const QString mp3 = dir.filePath(QStringLiteral("bench.mp3"));
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 {QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"), QStringLiteral("error"),
                  QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                  QStringLiteral("sine=frequency=440:duration=20"), QStringLiteral("-f"),
                  QStringLiteral("lavfi"), QStringLiteral("-i"),
                  QStringLiteral("anoisesrc=duration=20:amplitude=0.2"), QStringLiteral("-filter_complex"),
                  QStringLiteral("amerge"), QStringLiteral("-ac"), QStringLiteral("2"),
                  QStringLiteral("-b:a"), QStringLiteral("192k"), mp3});
    if (!ffmpeg.waitForFinished(60000) || ffmpeg.exitCode() != 0) {
        std::fprintf(stderr, "ffmpeg could not make the test file\n");
        return 1;
    }
    const int programAt = static_cast<int>(args.indexOf(QStringLiteral("--program")));
    if (programAt > 0 && programAt + 1 < args.size()) {
        const double baseline = cpuOf(QStringLiteral("mpv"),
                                      {QStringLiteral("--no-config"), QStringLiteral("--no-video"),
                                       QStringLiteral("--ao=null"), QStringLiteral("--really-quiet"), mp3});
        const double program =
            runProgram(args[programAt + 1], mp3, args.contains(QStringLiteral("--minimized")));
        if (baseline <= 0 || program < 0)
            return 1;
        std::printf("mpv=%.2fs program=%.2fs\nratio=%.2f\n", baseline, program, program / baseline);
        return 0;
    }

    const QString self = QCoreApplication::applicationFilePath();
    const double baseline =
        cpuOf(QStringLiteral("mpv"), {QStringLiteral("--no-config"), QStringLiteral("--no-video"),
                                      QStringLiteral("--ao=null"), QStringLiteral("--really-quiet"), mp3});
    const double ticking = cpuOf(self, {QStringLiteral("--engine"), mp3});
    const double quiet = cpuOf(self, {QStringLiteral("--engine"), mp3, QStringLiteral("--quiet")});
    if (baseline <= 0 || ticking < 0 || quiet < 0)
        return 1;
    std::printf("mpv=%.2fs engine+levels=%.2fs engine=%.2fs\n", baseline, ticking, quiet);
    std::printf("ratio_without_levels=%.2f\n", quiet / baseline);
    std::printf("ratio=%.2f\n", ticking / baseline);
    return 0;
}
