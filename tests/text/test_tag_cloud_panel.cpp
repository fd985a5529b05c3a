/*
 * Qt Test cases for a TagCloudPanel driven over a FakeWorkbench. Each case clicks child widgets
 * the panel looks up by object name, then reads the cloud box's plain text and character formats.
 * The panel is readied in one of three ways: showing it, calling ensureBuilt(), or handing text
 * over through cloudOf(). Error reports are caught by swapping in a Dialogs responder for the
 * length of one case.
 */
#include "../support/fake_workbench.h"
#include "text/tagcloudpanel.h"
#include "ui/dialogs.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>

class TestTagCloudPanel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cloudButtonPaintsWordsAboveTheThreshold();
    void handOverShowsThePanelAndBuilds();
    void badThresholdIsReported();
    void wordsStandOutFromADarkBox();
};

void TestTagCloudPanel::cloudButtonPaintsWordsAboveTheThreshold() {
    FakeWorkbench bench;
    TagCloudPanel panel(bench);
    panel.show();
    // The cloud is built from the source text the panel starts with, so this first click needs no
    // typing.
    auto* button = panel.findChild<QPushButton*>("SpeedButton30");
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
    // With the starting threshold, only the case-folded "text", counted four times, gets into the
    // cloud.
    QCOMPARE(panel.cloudBox()->toPlainText(), QStringLiteral("text (4), "));
    // The first fragment of the first block is the first word painted, so its point size is the
    // size given to the top count.
    const QTextCharFormat format = panel.cloudBox()->document()->begin().begin().fragment().charFormat();
    QCOMPARE(format.fontPointSize(), 11.0);

    // Match case splits "Text" and "text": nothing exceeds 2, the cloud box stays empty.
    QTest::mouseClick(panel.findChild<QCheckBox*>("CheckBox15"), Qt::LeftButton);
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(panel.cloudBox()->toPlainText().isEmpty());

    // Threshold 0 paints a word that occurs once at the minimum size.
    auto* startFrom = panel.findChild<QLineEdit*>("Edit19");
    // Clearing first matters because keyClicks appends to whatever the field already holds.
    startFrom->clear();
    QTest::keyClicks(startFrom, "0");
    panel.sourceBox()->setPlainText("single");
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(panel.cloudBox()->toPlainText(), QStringLiteral("single (1), "));

    // A single character leaves the last cloud in place.
    panel.sourceBox()->setPlainText("x");
    // The source is one letter long, so no new cloud is drawn and the old text stays as it was.
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(panel.cloudBox()->toPlainText(), QStringLiteral("single (1), "));
}

void TestTagCloudPanel::handOverShowsThePanelAndBuilds() {
    FakeWorkbench bench;
    TagCloudPanel panel(bench);
    // cloudOf switches the workbench to the tag cloud panel, copies the text into the source box
    // and builds. "c", seen once, stays under the threshold and is left out.
    panel.cloudOf("b a b a b a c");
    QCOMPARE(bench.current, PanelId::TagCloud);
    QCOMPARE(panel.sourceBox()->toPlainText(), QStringLiteral("b a b a b a c"));
    QCOMPARE(panel.cloudBox()->toPlainText(), QStringLiteral("b (3), a (3), "));
}

void TestTagCloudPanel::badThresholdIsReported() {
    FakeWorkbench bench;
    TagCloudPanel panel(bench);
    panel.ensureBuilt();
    QStringList errors;
    // The responder records each message and answers yes, so no real dialog blocks the test.
    Dialogs::setResponder([&errors](const Dialogs::Request& r) {
        errors.append(r.text);
        return Dialogs::Answer{true, {}};
    });
    panel.findChild<QLineEdit*>("Edit19")->setText("two");
    panel.buildCloud();
    // The responder is reset before the lambda's captured list goes out of scope.
    Dialogs::setResponder({});
    QCOMPARE(errors, QStringList{"'two' is not a valid integer value"});
    QVERIFY(panel.cloudBox()->toPlainText().isEmpty());
}

void TestTagCloudPanel::wordsStandOutFromADarkBox() {
    FakeWorkbench bench;
    TagCloudPanel panel(bench);
    panel.ensureBuilt();
    QPalette dark = panel.cloudBox()->palette();
    // The dark base colour is also what every painted word is measured against below.
    dark.setColor(QPalette::Base, QColor(20, 24, 20));
    panel.cloudBox()->setPalette(dark);
    panel.show();
    QStringList words;
    for (int i = 0; i < 200; ++i) {
        // This gives 200 distinct words. For example, i = 27 gives "word" + 'b' + 'b'; i / 26
        // reaches at most 7, which is 'h'.
        const QString word =
            QStringLiteral("word") + QChar(char16_t(u'a' + i % 26)) + QChar(char16_t(u'a' + i / 26));
        // Three copies of each word put every one of them above the threshold.
        words << word << word << word;
    }
    panel.sourceBox()->setPlainText(words.join(u' '));
    QTest::mouseClick(panel.findChild<QPushButton*>("SpeedButton30"), Qt::LeftButton);
    int painted = 0;
    for (QTextBlock::iterator it = panel.cloudBox()->document()->begin().begin(); !it.atEnd(); ++it) {
        const QColor color = it.fragment().charFormat().foreground().color();
        // The alpha is dropped, so contrast is judged on the opaque colour the box shows.
        const QColor asShown(color.red(), color.green(), color.blue());
        QVERIFY2(TagCloud::contrast(asShown, QColor(20, 24, 20)) >= TagCloud::kMinContrast,
                 qPrintable(asShown.name()));
        ++painted;
    }
    // At least half of the 200 words must have been painted and checked.
    QVERIFY(painted >= 100);
}

QTEST_MAIN(TestTagCloudPanel)
#include "test_tag_cloud_panel.moc"
