/*
 * Exercises spell checking against the system's Hunspell dictionaries, first through the checker
 * directly, then through what attachSpelling adds to a QTextEdit. With spelling attached,
 * misspelled words get a wave underline, which is read back from the block layout's format ranges.
 * A right-click places suggestions at the head of the context menu, and replacing a word with one
 * of them clears its underline. One checker is loaded once and shared. init skips every test when
 * the English or Russian dictionary is missing. Underlines and language detection do not appear at
 * once, so those checks poll with QTRY macros and timeouts of up to 20 seconds.
 */
#include "platform/spellchecker.h"
#include "text/spellhighlighter.h"
#include "text/spelling.h"
#include "text/spellservice.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>

namespace {

// Loading takes seconds: the tests share one checker.
SpellChecker& systemChecker() {
    // A function-local static is created on the first call only and lives until exit, so later
    // calls reuse the loaded dictionaries.
    static const std::unique_ptr<SpellChecker> checker = loadSpellChecker();
    return *checker;
}

// Both are required because the tests below use English and Russian words.
bool dictionariesInstalled() {
    const QStringList languages = systemChecker().languages();
    return languages.contains("en") && languages.contains("ru");
}

// The words of the block marked by the spelling underline.
QStringList underlined(const QTextBlock& block) {
    // Each wave-underlined range in the layout's formats yields one substring, in range order. For
    // example, in "A hosue here" a range at start 2 with length 5 gives "hosue".
    QStringList out;
    for (const QTextLayout::FormatRange& r : block.layout()->formats()) {
        if (r.format.underlineStyle() == QTextCharFormat::WaveUnderline)
            out.append(block.text().mid(r.start, r.length));
    }
    return out;
}

// Returns the centre of the cursor rectangle at position, in viewport coordinates, which is used
// as a click point on that character.
QPoint pointOf(QTextEdit* edit, int position) {
    QTextCursor cursor(edit->document());
    cursor.setPosition(position);
    return edit->cursorRect(cursor).center();
}

} // namespace

class TestSpelling : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void checkerKnowsEnglishAndRussian();
    void typingUnderlinesMisspelledWords();
    void suggestionsLeadTheMenuAndReplaceTheWord_data();
    void suggestionsLeadTheMenuAndReplaceTheWord();
    void spanishDocumentsAreCheckedInSpanish();
};

void TestSpelling::init() {
    if (!dictionariesInstalled())
        QSKIP("the English and Russian Hunspell dictionaries are not installed");
}

void TestSpelling::checkerKnowsEnglishAndRussian() {
    SpellChecker* checker = &systemChecker();
    // An available checker accepts a correct word and rejects its misspelling in each language,
    // and its suggestions include the intended word.
    QVERIFY(checker->isAvailable());
    QVERIFY(checker->check("house", "en"));
    QVERIFY(!checker->check("hosue", "en"));
    QVERIFY(checker->check(QStringLiteral("молоко"), "ru"));
    QVERIFY(!checker->check(QStringLiteral("молако"), "ru"));
    QVERIFY(checker->suggest("hosue", "en").contains("house"));
    const QStringList russian = checker->suggest(QStringLiteral("молако"), "ru");
    QVERIFY2(russian.contains(QStringLiteral("молоко")), qPrintable(russian.join(u',')));
    // No dictionary for the language, or a folder without any: nothing is called misspelled.
    QVERIFY(checker->check("hosue", "de"));
    QVERIFY(!loadSpellChecker(QDir::tempPath() + "/no-such-folder")->isAvailable());
}

void TestSpelling::typingUnderlinesMisspelledWords() {
    QTextEdit edit;
    attachSpelling(&edit);
    edit.resize(600, 300);
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    // The click gives the editor focus so that the key events below reach it.
    QTest::mouseClick(edit.viewport(), Qt::LeftButton);
    for (const QChar c : QStringLiteral("The hosue is big and молако is white"))
        QTest::sendKeyEvent(QTest::Click, &edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
    // Expects exactly the two misspelled words, in the order they appear, within 20000 ms.
    QTRY_COMPARE_WITH_TIMEOUT(underlined(edit.document()->begin()),
                              (QStringList{"hosue", QStringLiteral("молако")}), 20000);
}

void TestSpelling::suggestionsLeadTheMenuAndReplaceTheWord_data() {
    QTest::addColumn<bool>("ownMenu");
    QTest::newRow("the box's own menu") << true;
    QTest::newRow("Qt's standard menu") << false;
}

void TestSpelling::suggestionsLeadTheMenuAndReplaceTheWord() {
    QFETCH(bool, ownMenu);
    QTextEdit edit;
    QMenu own;
    own.addAction("Own item");
    if (ownMenu) {
        // With CustomContextMenu, QTextEdit emits customContextMenuRequested instead of showing
        // its standard menu; here that pops up own at the global point, and the suggestions must
        // reach this menu too.
        edit.setContextMenuPolicy(Qt::CustomContextMenu);
        connect(&edit, &QWidget::customContextMenuRequested, &own,
                [&](const QPoint& pos) { own.popup(edit.viewport()->mapToGlobal(pos)); });
    }
    attachSpelling(&edit);
    edit.setPlainText("A hosue here");
    edit.resize(600, 300);
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    QTRY_COMPARE_WITH_TIMEOUT(underlined(edit.document()->begin()), QStringList{"hosue"}, 20000);

    // Position 4 lies inside "hosue", which occupies positions 2 to 6 of "A hosue here".
    const QPoint at = pointOf(&edit, 4);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, edit.viewport()->mapToGlobal(at));
    // QTextEdit receives context menu events on its viewport, so the event is sent there.
    QApplication::sendEvent(edit.viewport(), &event);
    // popup() does not block, so the shown menu is found as the active popup widget.
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(menu);
    const QList<QAction*> actions = menu->actions();
    QVERIFY(actions.size() > 2);
    // Upper bound: kMaxSuggestions suggestions and one separator, then either the single own item
    // or at most 20 entries of Qt's standard menu.
    QVERIFY(actions.size() <= SpellService::kMaxSuggestions + 1 + (ownMenu ? 1 : 20));
    // The index of the first separator equals the number of suggestions before it.
    qsizetype separator = 0;
    while (!actions.at(separator)->isSeparator())
        ++separator;
    QVERIFY(separator <= SpellService::kMaxSuggestions);
    QAction* house = nullptr;
    for (qsizetype i = 0; i < separator; ++i) {
        if (actions.at(i)->text() == "house")
            house = actions.at(i);
    }
    QVERIFY(house);
    // The own item must come directly after the separator, showing that the suggestions were put
    // in front of the box's own entries.
    if (ownMenu)
        QCOMPARE(actions.at(separator + 1)->text(), QStringLiteral("Own item"));
    house->trigger();
    menu->hide();
    QCOMPARE(edit.toPlainText(), QStringLiteral("A house here"));
    // Once the word is replaced and rechecked, the block has no underline left.
    QTRY_VERIFY(underlined(edit.document()->begin()).isEmpty());

    // The suggestions leave the menu with it; a click on a correct word adds none.
    if (ownMenu) {
        // Polled, because the suggestions are removed after the menu closes rather than at once,
        // leaving only the one own item.
        QTRY_COMPARE(own.actions().size(), 1);
        const QPoint correct = pointOf(&edit, 8);
        // Position 8 is the start of "here", a correct word, so no suggestions should be added.
        QContextMenuEvent again(QContextMenuEvent::Mouse, correct, edit.viewport()->mapToGlobal(correct));
        QApplication::sendEvent(edit.viewport(), &again);
        QCOMPARE(own.actions().size(), 1);
        own.hide();
        // Hiding the kept menu again must leave the suggestions already gone alone.
        QCoreApplication::sendPostedEvents();
        QCOMPARE(own.actions().size(), 1);
    }
}

void TestSpelling::spanishDocumentsAreCheckedInSpanish() {
    // Only this test needs Spanish, so only it is skipped without that dictionary.
    if (!systemChecker().languages().contains("es"))
        QSKIP("the Spanish Hunspell dictionary is not installed");
    QTextEdit edit;
    attachSpelling(&edit);
    // A long Spanish paragraph followed by a short English one in a second block.
    edit.setPlainText(QStringLiteral("La casa es grande y el perro come pan en la cocina con su familia. "
                                     "Tenemos una mesa nueva.\nThe cat"));
    edit.resize(600, 300);
    edit.show();
    // attachSpelling leaves the highlighter as a child of the editor, where findChild looks for
    // it.
    auto* highlighter = edit.findChild<SpellHighlighter*>();
    QVERIFY(highlighter);
    // The Latin-script language is taken from the text, so "es" is chosen. The Spanish block then
    // has no underlines, while the English words of the last block are flagged because they are
    // checked as Spanish.
    QTRY_COMPARE_WITH_TIMEOUT(highlighter->latinLanguage(), QStringLiteral("es"), 20000);
    QTRY_VERIFY(underlined(edit.document()->begin()).isEmpty());
    QTRY_COMPARE(underlined(edit.document()->lastBlock()), (QStringList{"The", "cat"}));
}

QTEST_MAIN(TestSpelling)
#include "test_spelling.moc"
