// Opens the RTF we write in LibreOffice (when it is installed) and checks that it shows the same text and
// formats: each sample document is written, converted to flat OpenDocument by soffice, and both are
// described line by line.
#include "text/model/rtfwriter.h"

#include "flatodt.h"
#include "rtfsamples.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>

#include <algorithm>
#include <memory>

// Every sample is written and converted once in initTestCase, with a single soffice run for all of
// them; each data row of opensTheSame then compares one converted file with the document kept at
// the same index in documents_.
class TestRtfOffice : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void opensTheSame_data();
    void opensTheSame();

private:
    // Builds sample<index>.<suffix> in the temporary folder. For example, index 2 with "fodt"
    // gives sample2.fodt, which is the name soffice gives when it converts sample2.rtf into
    // --outdir.
    QString path(int index, const char* suffix) const {
        return dir_.filePath(QStringLiteral("sample%1.%2").arg(index).arg(QLatin1String(suffix)));
    }

    QTemporaryDir dir_;
    // Held through shared_ptr because QTextDocument is a QObject and cannot be copied into a
    // QList; the index matches the sample index used by path().
    QList<std::shared_ptr<QTextDocument>> documents_;
};

void TestRtfOffice::initTestCase() {
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty())
        QSKIP("LibreOffice is not installed (no soffice on PATH), so our RTF is not checked against it");
    QVERIFY(dir_.isValid());
    // Keeps the written RTF and converted files on disk after the run, at the path printed on the
    // next line.
    dir_.setAutoRemove(false);
    qDebug() << dir_.path();
    QStringList files;
    const QList<RtfSample> samples = rtfSamples();
    for (qsizetype i = 0; i < samples.size(); ++i) {
        auto document = std::make_shared<QTextDocument>();
        // A fixed default font, so the written RTF and its description do not depend on the
        // machine's default font.
        document->setDefaultFont(QFont(QStringLiteral("Verdana"), 10));
        QTextCursor cursor(document.get());
        samples.at(i).build(cursor);
        QFile file(path(int(i), "rtf"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(Rtf::write(*document));
        // The names are collected so that one soffice process converts every file.
        files << file.fileName();
        documents_.append(document);
    }
    // A profile of its own, so a LibreOffice the user has open is neither used nor disturbed.
    QProcess office;
    office.setProcessChannelMode(QProcess::MergedChannels);
    office.start(soffice,
                 QStringList{QStringLiteral("-env:UserInstallation=") +
                                 QUrl::fromLocalFile(dir_.filePath(QStringLiteral("profile"))).toString(),
                             QStringLiteral("--headless"), QStringLiteral("--norestore"),
                             QStringLiteral("--convert-to"), QStringLiteral("fodt"),
                             QStringLiteral("--outdir"), dir_.path()} +
                     files);
    // The timeout is in milliseconds: 240000 is four minutes, and waitForFinished returns false if
    // it runs out.
    QVERIFY2(office.waitForFinished(240000), "LibreOffice did not finish converting within four minutes");
    // With channels merged, readAll returns both stdout and stderr, which becomes the failure
    // message.
    QVERIFY2(office.exitCode() == 0, office.readAll().constData());
}

void TestRtfOffice::opensTheSame_data() {
    QTest::addColumn<int>("index");
    const QList<RtfSample> samples = rtfSamples();
    for (qsizetype i = 0; i < samples.size(); ++i)
        QTest::newRow(qPrintable(samples.at(i).name)) << int(i);
}

void TestRtfOffice::opensTheSame() {
    QFETCH(int, index);
    QFile converted(path(index, "fodt"));
    QVERIFY2(converted.open(QIODevice::ReadOnly),
             qPrintable(converted.fileName() + QStringLiteral(" was not written")));
    QString error;
    // Parses the flat OpenDocument that soffice wrote; error is left non-empty if the XML cannot
    // be described.
    const QStringList office = FlatOdt::describe(converted.readAll(), &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    const QStringList ours = FlatOdt::describe(*documents_.at(index));
    // Runs to the longer list; QList::value gives an empty string past the end, so an extra line
    // on either side fails against "" instead of being skipped.
    for (qsizetype line = 0; line < std::max(office.size(), ours.size()); ++line)
        QCOMPARE(office.value(line), ours.value(line));
}

QTEST_MAIN(TestRtfOffice)
#include "test_rtf_office.moc"
