// Tags and embedded covers through TagLib, on files made by ffmpeg and on damaged ones.

#include "platform/tagreader.h"
#include "test_engine_fixtures.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <taglib/flacpicture.h>
#include <taglib/vorbisfile.h>
#include <taglib/xiphcomment.h>

// dir_ lives for the whole test run: initTestCase fills it once, every later test reads from it,
// and the damaged-file rows write into it.
class TestTagReader : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        // The later tests rely on this to leave tone.flac, tone.mp3, tone.ogg, tone.wav,
        // cover.png, tiny.mod and cut.mp3 in the folder.
        QVERIFY2(fixtures::make(QDir(dir_.path())), "ffmpeg could not make the fixtures");
        // MP4 keeps its cover in a covr atom.
        QVERIFY(
            fixtures::runFfmpeg(QStringList{"-f", "lavfi", "-i", "sine=duration=2", "-i",
                                            dir_.filePath("cover.png"), "-map", "0:a", "-map", "1:v", "-c:a",
                                            "aac", "-c:v", "png", "-disposition:v", "attached_pic"} +
                                fixtures::tagArgs() + QStringList{dir_.filePath("tone.m4a")}));
        // Ogg keeps it as a METADATA_BLOCK_PICTURE comment, which ffmpeg does not write: TagLib does.
        QVERIFY(QFile::copy(dir_.filePath("tone.ogg"), dir_.filePath("covered.ogg")));
        QFile png(dir_.filePath("cover.png"));
        QVERIFY(png.open(QIODevice::ReadOnly));
        const QByteArray bytes = png.readAll();
        // The path is turned into the file system's byte encoding, because TagLib takes a char
        // path here.
        const QByteArray name = QFile::encodeName(dir_.filePath("covered.ogg"));
        TagLib::Ogg::Vorbis::File ogg(name.constData());
        QVERIFY(ogg.isValid());
        auto* picture = new TagLib::FLAC::Picture;
        picture->setType(TagLib::FLAC::Picture::FrontCover);
        picture->setMimeType("image/png");
        // The cast is needed because ByteVector takes the length as unsigned int.
        picture->setData(TagLib::ByteVector(bytes.constData(), static_cast<unsigned int>(bytes.size())));
        // The picture is handed to the tag and not deleted here, since TagLib's Xiph comment takes
        // ownership of pictures added to it.
        ogg.tag()->addPicture(picture);
        // Only covered.ogg is changed, so tone.ogg still serves the "ogg without" row.
        QVERIFY(ogg.save());
    }

    void readsTags_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("flac") << "tone.flac";
        QTest::newRow("m4a") << "tone.m4a";
        QTest::newRow("mp3") << "tone.mp3";
        QTest::newRow("ogg") << "tone.ogg";
        QTest::newRow("wav") << "tone.wav";
    }
    void readsTags() {
        QFETCH(QString, name);
        const MediaTags tags = TagReader::read(dir_.filePath(name));
        QCOMPARE(tags.title, QString("Test Tone"));
        QCOMPARE(tags.artist, QString("Trevalon Band"));
        QCOMPARE(tags.album, QString("Fixtures"));
        QCOMPARE(tags.genre, QString("Ambient"));
        QCOMPARE(tags.year, QString("2021"));
        QCOMPARE(tags.comment, QString("made by ffmpeg"));
        QVERIFY(tags.bitrateKbps > 0);
        // The length must fall within 0.1 s of the 2-second fixture, and the message prints the
        // value read.
        QVERIFY2(std::abs(tags.lengthSeconds - 2.0) < 0.1, qPrintable(QString::number(tags.lengthSeconds)));
    }

    void readsModuleTitle() {
        const MediaTags tags = TagReader::read(dir_.filePath("tiny.mod"));
        // A module's title comes from the file's bytes, not from any tag, and the artist stays
        // empty.
        QCOMPARE(tags.title, QString("tiny"));
        QVERIFY(tags.artist.isEmpty());
    }

    void embeddedCover_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("hasCover");
        QTest::newRow("mp3 APIC") << "tone.mp3" << true;
        QTest::newRow("flac picture") << "tone.flac" << true;
        QTest::newRow("mp4 covr") << "tone.m4a" << true;
        QTest::newRow("ogg picture comment") << "covered.ogg" << true;
        QTest::newRow("ogg without") << "tone.ogg" << false;
        QTest::newRow("wav without") << "tone.wav" << false;
        QTest::newRow("missing") << "nothing.mp3" << false;
    }
    void embeddedCover() {
        QFETCH(QString, name);
        QFETCH(bool, hasCover);
        const QImage cover = TagReader::embeddedCover(dir_.filePath(name));
        // The null check covers the missing file as well, so that row expects no image rather than
        // a failure.
        QCOMPARE(!cover.isNull(), hasCover);
        if (hasCover) {
            // Size and pixel colour match cover.png, so each format must yield the image itself
            // and not just something non-null.
            QCOMPARE(cover.size(), QSize(64, 64));
            QCOMPARE(QColor(cover.pixel(10, 10)), QColor(Qt::red));
        }
    }

    // Junk under every name the player plays, a cut file, an empty one, a folder: empty, no crash.
    void survivesDamagedFiles_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QByteArray junk;
        // The junk is the same on every run: each byte is bits 24 to 31 of the 32-bit product of i
        // and the constant.
        for (int i = 0; i < 70000; ++i)
            junk.append(static_cast<char>((i * 2654435761u) >> 24));
        // Each of the 17 suffixes gets two rows: pure junk, and format headers followed by junk.
        for (const char* ext : {"mp3", "flac", "ogg", "wav", "m4a", "mp4", "ape", "wv", "aif", "wma", "asf",
                                "mod", "xm", "s3m", "it", "mtm", "opus"}) {
            const QString suffix = QString::fromLatin1(ext);
            QTest::newRow(ext) << "junk." + suffix << junk;
            // Right magic, wrong rest.
            static const char kMagics[] = "ID3\x04\x00\x00\x7f\x7f\x7f\x7f"
                                          "fLaC\x00\x00\x00\x22OggS\x00\x02RIFF\xff\xff\xff\xffWAVE";
            QTest::newRow(qPrintable("magic." + suffix))
                << "magic." + suffix << QByteArray(kMagics, sizeof(kMagics) - 1) + junk.left(3000);
        }
        // A zero-byte file covers the empty case.
        QTest::newRow("empty") << "empty.mp3" << QByteArray();
    }
    void survivesDamagedFiles() {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        // Every row rewrites its own file before reading, so one row cannot see another's content.
        QFile file(dir_.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        const MediaTags tags = TagReader::read(file.fileName());
        // A module's title is simply its first 20 bytes, so only the others must come out empty.
        if (!QRegularExpression("\\.(mod|xm|s3m|it|mtm)$").match(name).hasMatch())
            QVERIFY(tags.title.isEmpty());
        // No damaged file may yield a cover.
        QVERIFY(TagReader::embeddedCover(file.fileName()).isNull());
    }

    void survivesCutFilesAndFolders() {
        // The cut MP3 keeps its tags; its length is a guess, but no crash and no hang.
        const MediaTags cut = TagReader::read(dir_.filePath("cut.mp3"));
        QCOMPARE(cut.title, QString("Test Tone"));
        // A folder and an empty path must both give empty tags and no cover instead of failing.
        QVERIFY(TagReader::read(dir_.path()).title.isEmpty());
        QVERIFY(TagReader::embeddedCover(dir_.path()).isNull());
        QVERIFY(TagReader::read(QString()).title.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestTagReader)
#include "test_tagreader.moc"
