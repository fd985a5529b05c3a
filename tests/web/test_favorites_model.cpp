/*
 * Tests the favorites list at two levels. FavoritesFile reads bytes in several encodings into
 * capped lines, splits them into groups under "=...=" headers, picks out openable addresses and
 * renders an HTML page. FavoritesTree holds those lines as a model of headers with link children
 * that can be edited, moved, searched and filtered. The round trip ties the two together: read,
 * load into the tree, take its lines, write them with TextFile, then read again.
 */
#include "core/textfile.h"
#include "web/model/favoritesfile.h"
#include "web/model/favoritestree.h"

#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>

using Group = FavoritesFile::Group;

namespace {

// With WriteBom the bytes start with a byte-order mark, which the reader must detect; the UTF-8
// row uses this helper too, despite its name.
QByteArray utf16(const QString& text, QStringConverter::Encoding encoding) {
    QStringEncoder encoder(encoding, QStringConverter::Flag::WriteBom);
    return encoder.encode(text);
}

// Writes the exact bytes without TextFile, so the reader faces the encodings and line endings
// under test.
bool writeRaw(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray readRaw(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A tree of two groups: "=A=" with a1, a2 and "=B=" with b1.
void loadTwoGroups(FavoritesTree& tree) {
    tree.load({"=A=", "http://a1 - one", "http://a2 - two", "=B=", "ftp://b1"});
}

} // namespace

class TestFavoritesModel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void fileRoundTrip_data();
    void fileRoundTrip();
    void capsCutOrRefuseWithAMessage();
    void addressesOpenOnlyWebAndFileTransfer_data();
    void addressesOpenOnlyWebAndFileTransfer();
    void treeEditing();
    void movingKeepsTheTreeWhole();
    void findAndFilter();
    void pageEscapesTextAndKeepsOnlyWebLinks();
};

void TestFavoritesModel::fileRoundTrip_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QList<Group>>("groups");

    const QString plain = "=News=\r\nhttp://example.org/a - A site\r\nftp://files.example.org\r\n"
                          "=Empty=\r\n=Tools=\r\nhttps://tools.example.org - Secure\r\n";
    // A Group is a header with its lines; "=Empty=" is kept with an empty list rather than
    // dropped.
    const QList<Group> plainGroups{{"=News=", {"http://example.org/a - A site", "ftp://files.example.org"}},
                                   {"=Empty=", {}},
                                   {"=Tools=", {"https://tools.example.org - Secure"}}};
    QTest::newRow("UTF-16LE with BOM") << utf16(plain, QStringConverter::Utf16LE) << plainGroups;
    QTest::newRow("UTF-16BE with BOM") << utf16(plain, QStringConverter::Utf16BE) << plainGroups;
    QTest::newRow("UTF-8 with BOM") << utf16(plain, QStringConverter::Utf8) << plainGroups;

    // A bare LF and a lone CR each end a line, just as CRLF does in the rows above.
    QTest::newRow("UTF-8 without BOM, LF and lone CR")
        << QByteArray("=Caf\xC3\xA9=\nhttp://caf\xC3\xA9.example - \xE2\x82\xAC 5\rhttp://b.example\n")
        << QList<Group>{{"=Café=", {"http://café.example - € 5", "http://b.example"}}};
    // Bytes that are not valid UTF-8 are read as 8-bit text, giving the same header as the UTF-8
    // row.
    QTest::newRow("8-bit text") << QByteArray("=Caf\xE9=\r\nhttp://x.example - na\xEFve\r\n")
                                << QList<Group>{{"=Café=", {"http://x.example - naïve"}}};

    // The bare "==" is dropped as well, so only the header and its one long link remain.
    QTest::newRow("links before the first header, short and empty lines are dropped")
        << utf16("http://orphan.example\r\n\r\n=H=\r\nab\r\n\r\nhttp://kept.example\r\n==\r\n",
                 QStringConverter::Utf16LE)
        << QList<Group>{{"=H=", {"http://kept.example"}}};
    // Header and line text is kept verbatim: markup, a script address, a line with no address,
    // inner '=' signs and a leading tab all survive. Only address() and page() limit what counts
    // as a link.
    QTest::newRow("odd names survive as they are")
        << utf16("=<script>alert(1)</script>=\r\n=\"quoted\" & more=\r\njavascript:alert(1) - x\r\n"
                 "comment without an address\r\n=a=b=\r\n\tHTTP://UPPER.example  two  spaces\r\n",
                 QStringConverter::Utf16LE)
        << QList<Group>{{"=<script>alert(1)</script>=", {}},
                        {"=\"quoted\" & more=", {"javascript:alert(1) - x", "comment without an address"}},
                        {"=a=b=", {"\tHTTP://UPPER.example  two  spaces"}}};
}

// What the file holds comes back as groups, and writing them gives the program's format, which reads
// back to the same groups.
void TestFavoritesModel::fileRoundTrip() {
    QFETCH(QByteArray, bytes);
    QFETCH(QList<Group>, groups);
    QTemporaryDir dir;
    const QString path = dir.filePath("fav.txt");
    QVERIFY(writeRaw(path, bytes));

    // error means the whole file was refused, problems lists non-fatal cuts; a clean file has
    // neither.
    const FavoritesFile::ReadResult read = FavoritesFile::read(path);
    QVERIFY2(read.error.isEmpty(), qPrintable(read.error));
    QVERIFY(read.problems.isEmpty());
    QCOMPARE(FavoritesFile::groups(read.lines), groups);

    FavoritesTree tree;
    tree.load(read.lines);
    const QStringList written = tree.lines();
    // The tree writes exactly what FavoritesFile::lines builds from the groups, so lines dropped
    // on reading do not come back.
    QCOMPARE(written, FavoritesFile::lines(groups));
    QVERIFY(TextFile::writeLines(path, written));
    const QByteArray saved = readRaw(path);
    // Saving uses UTF-16LE with a BOM and CRLF after each line, whatever encoding the file was
    // read in.
    QVERIFY(saved.startsWith("\xFF\xFE"));
    // mid(2) strips the BOM the encoder adds, so the expected bytes hold exactly one BOM at the
    // front.
    QCOMPARE(saved,
             QByteArray("\xFF\xFE") + utf16(written.join("\r\n") + "\r\n", QStringConverter::Utf16LE).mid(2));
    QCOMPARE(FavoritesFile::groups(FavoritesFile::read(path).lines), groups);
}

void TestFavoritesModel::capsCutOrRefuseWithAMessage() {
    QTemporaryDir dir;
    const QString path = dir.filePath("fav.txt");

    // One byte over kMaxFileBytes refuses the whole file: an error and no lines at all.
    QVERIFY(writeRaw(path, QByteArray(FavoritesFile::kMaxFileBytes + 1, 'x')));
    FavoritesFile::ReadResult read = FavoritesFile::read(path);
    QVERIFY(!read.error.isEmpty());
    QVERIFY(read.lines.isEmpty());

    // A line twice kMaxLineLength long is cut to kMaxLineLength and reported once in problems, and
    // the line after it is still read on its own.
    const QString longLink = "http://long.example/" + QString(FavoritesFile::kMaxLineLength * 2, u'p');
    QVERIFY(writeRaw(path, ("=H=\n" + longLink + "\nhttp://next.example\n").toUtf8()));
    read = FavoritesFile::read(path);
    QVERIFY(read.error.isEmpty());
    QCOMPARE(read.problems.size(), 1);
    QVERIFY(read.problems[0].contains("cut"));
    QCOMPARE(read.lines.size(), 3);
    QCOMPARE(read.lines[1], longLink.left(FavoritesFile::kMaxLineLength));
    QCOMPARE(read.lines[2], "http://next.example");

    // kMaxLines + 10 header lines keep only kMaxLines, with a single problem for the dropped tail.
    const FavoritesFile::Lines many =
        FavoritesFile::splitCapped(QString("=H=\n").repeated(FavoritesFile::kMaxLines + 10));
    QCOMPARE(many.lines.size(), FavoritesFile::kMaxLines);
    QCOMPARE(many.problems.size(), 1);

    // A file that does not exist is flagged by missing.
    QVERIFY(FavoritesFile::read(dir.filePath("none.txt")).missing);
}

void TestFavoritesModel::addressesOpenOnlyWebAndFileTransfer_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("address");
    // Per these rows, address() returns the text before " - " only for lines that begin directly
    // with an http, https or ftp address, keeping its case as written. A leading space, a header,
    // a script or a local file gives an empty string.
    QTest::newRow("address and comment") << "http://a.example/x - Comment here"
                                         << "http://a.example/x";
    QTest::newRow("address alone") << "HTTP://A.example"
                                   << "HTTP://A.example";
    QTest::newRow("secure") << "https://s.example/p?q=1 - s"
                            << "https://s.example/p?q=1";
    QTest::newRow("file transfer") << "ftp://f.example/pub - f"
                                   << "ftp://f.example/pub";
    QTest::newRow("script") << "javascript:alert(1) - x"
                            << "";
    QTest::newRow("local file") << "file:///etc/passwd"
                                << "";
    QTest::newRow("leading space") << " http://a.example"
                                   << "";
    QTest::newRow("header") << "=http:="
                            << "";
    QTest::newRow("comment") << "just text"
                             << "";
}

void TestFavoritesModel::addressesOpenOnlyWebAndFileTransfer() {
    QFETCH(QString, line);
    QFETCH(QString, address);
    QCOMPARE(FavoritesFile::address(line), address);
}

void TestFavoritesModel::treeEditing() {
    FavoritesTree tree;
    tree.showExamples();
    // showExamples fills three top-level headers and thirteen nodes in all.
    QCOMPARE(tree.rowCount(), 3);
    QCOMPARE(tree.nodeCount(), 13);

    // Loading replaces the examples: two headers plus three links make five nodes.
    loadTwoGroups(tree);
    QCOMPARE(tree.nodeCount(), 5);
    const QModelIndex a = tree.index(0, 0);
    const QModelIndex b = tree.index(1, 0);

    // A link lands at the end of the selected node's group; with nothing selected nothing is added.
    QCOMPARE(tree.addLink(a, "http://a3").parent(), a);
    // A selected link also sends the new one to the end of its group, and an empty text is still
    // added; it is written as the empty line under "=B=" below.
    QCOMPARE(tree.addLink(tree.index(0, 0, b), "").parent(), b);
    QVERIFY(!tree.addLink({}, "http://lost").isValid());
    // addHeader wraps the name in '=' and adds it at the top level after the existing headers.
    QCOMPARE(tree.addHeader("NEW HEADER").data().toString(), "=NEW HEADER=");
    // Line breaks in node text become spaces, one per character, so "\r\n" turns into the two
    // spaces seen below.
    tree.setNodeText(tree.index(0, 0, a), "http://a1\r\nsecond line");
    QCOMPARE(tree.lines(), QStringList({"=A=", "http://a1  second line", "http://a2 - two", "http://a3",
                                        "=B=", "ftp://b1", "", "=NEW HEADER="}));

    // A header goes with its links.
    QVERIFY(tree.remove(tree.index(0, 0)));
    QCOMPARE(tree.lines(), QStringList({"=B=", "ftp://b1", "", "=NEW HEADER="}));
    // remove refuses an invalid index and returns false.
    QVERIFY(!tree.remove({}));
}

void TestFavoritesModel::movingKeepsTheTreeWhole() {
    FavoritesTree tree;
    loadTwoGroups(tree);
    const QModelIndex a = tree.index(0, 0);
    const QModelIndex b = tree.index(1, 0);

    // A link dropped on a link of another group ends that group; the drop target stays selected.
    QModelIndex target = tree.move(tree.index(0, 0, a), tree.index(0, 0, b));
    // move returns the drop target's index, not the moved node's, so the view can keep the target
    // selected.
    QCOMPARE(target.data().toString(), "ftp://b1");
    QCOMPARE(tree.lines(), QStringList({"=A=", "http://a2 - two", "=B=", "ftp://b1", "http://a1 - one"}));

    // A header dropped on another header is written after that header's other children.
    target = tree.move(tree.index(1, 0), tree.index(0, 0));
    // "=B=" is now nested under "=A=" as its last child: rowCount falls to 1, yet lines() reads
    // the same as before the move.
    QCOMPARE(target.data().toString(), "=A=");
    QCOMPARE(tree.lines(), QStringList({"=A=", "http://a2 - two", "=B=", "ftp://b1", "http://a1 - one"}));
    QCOMPARE(tree.rowCount(), 1);

    // A node dropped into its own subtree, or nowhere, stays where it is.
    const QModelIndex nestedB = tree.index(1, 0, tree.index(0, 0));
    // Dropping "=A=" on its own descendant or on that descendant's link is refused with an invalid
    // index; the node count and the two groups show nothing was lost or duplicated.
    QVERIFY(!tree.move(tree.index(0, 0), nestedB).isValid());
    QVERIFY(!tree.move(tree.index(0, 0), tree.index(0, 0, nestedB)).isValid());
    QVERIFY(!tree.move(nestedB, {}).isValid());
    QCOMPARE(tree.nodeCount(), 5);
    QCOMPARE(FavoritesFile::groups(tree.lines()).size(), 2);
}

void TestFavoritesModel::findAndFilter() {
    FavoritesTree tree;
    loadTwoGroups(tree);
    const QModelIndex a1 = tree.index(0, 0, tree.index(0, 0));
    const QModelIndex a2 = tree.index(1, 0, tree.index(0, 0));
    const QModelIndex b1 = tree.index(0, 0, tree.index(1, 0));

    // Matching ignores case and follows the order in which lines() writes the nodes, so a1 is the
    // first hit for "HTTP" and an empty search finds nothing.
    QCOMPARE(tree.firstMatch("HTTP"), a1);
    QVERIFY(!tree.firstMatch("").isValid());
    QCOMPARE(tree.nextMatch(a1, "http"), a2);
    QVERIFY(!tree.nextMatch(a2, "http").isValid());
    // With no start node the search begins at the top; "B" first matches the header "=B=" at row
    // 1.
    QCOMPARE(tree.nextMatch({}, "B"), tree.index(1, 0));
    QCOMPARE(tree.previousMatch(b1, "http"), a2);
    // Nothing lies before the first node, and an invalid start gives no backward match.
    QVERIFY(!tree.previousMatch(tree.index(0, 0), "=").isValid());
    QVERIFY(!tree.previousMatch({}, "http").isValid());

    // No match leaves the tree; each further filter narrows the flat list.
    QVERIFY(!tree.filter("nothing"));
    QCOMPARE(tree.nodeCount(), 5);
    // filter returns true when it changes the tree: matches become a flat top-level list and
    // headers disappear.
    QVERIFY(tree.filter("http"));
    QCOMPARE(tree.lines(), QStringList({"http://a1 - one", "http://a2 - two"}));
    QCOMPARE(tree.rowCount(), 2);
    QVERIFY(tree.filter("TWO"));
    QCOMPARE(tree.lines(), QStringList({"http://a2 - two"}));
    QVERIFY(!tree.filter("two")); // one node left: nothing to filter
    // The filtered state lasts until load replaces the contents.
    QVERIFY(tree.isFiltered());
    loadTwoGroups(tree);
    QVERIFY(!tree.isFiltered());
}

void TestFavoritesModel::pageEscapesTextAndKeepsOnlyWebLinks() {
    const QString page = FavoritesFile::page(
        {"=<script>alert(1)</script>=", "javascript:alert(1) - run me", "file:///etc/passwd - local",
         "http://a.example/?x=\"y\"<b> - <i>c</i>", "https://s.example - secure", "comment only", "=Two="});
    // Header, link and comment text is escaped, and lines without a web address, here the script,
    // the local file and the bare comment, leave no trace.
    QVERIFY(!page.contains("<script>"));
    QVERIFY(!page.contains("javascript:"));
    QVERIFY(!page.contains("file:"));
    QVERIFY(!page.contains("<i>"));
    QVERIFY(!page.contains("comment only"));
    const QStringList lines = page.split("\r\n");
    // Seven lines: the opening tags, one index line linking every header, an anchor line per
    // header followed by its kept links, and the closing tag.
    QCOMPARE(lines.size(), 7);
    QCOMPARE(lines.first(), "<html><title>Favorites</title><body bgcolor=000000 text=\"#FF8D00\" link=808000 "
                            "vlink=808000><body>");
    // Each header gets a 22px span whose link points at "#" plus the escaped header, and all of
    // them share one line ending in <br>.
    QCOMPARE(lines[1], "<span style=\"font-size:22px\"><a href=\"#=&lt;script&gt;alert(1)&lt;/script&gt;=\"> "
                       "=&lt;script&gt;alert(1)&lt;/script&gt;= </a></span>"
                       "<span style=\"font-size:22px\"><a href=\"#=Two=\"> =Two= </a></span><br>");
    QVERIFY(lines[2].contains("<a name=\"=&lt;script&gt;alert(1)&lt;/script&gt;=\"><hr width=\"100%\" />"));
    // Both the href and the visible address are the escaped address; the comment after " - " is
    // escaped separately inside the same 18px span.
    QCOMPARE(
        lines[3],
        "<span style=\"font-size:18px\"><a href=\"http://a.example/?x=&quot;y&quot;&lt;b&gt;\" "
        "target=_blank>http://a.example/?x=&quot;y&quot;&lt;b&gt;</a> - &lt;i&gt;c&lt;/i&gt;</span><br>");
    QVERIFY(lines[4].contains("<a href=\"https://s.example\" target=_blank>"));
    QCOMPARE(lines.last(), "</body><html>");
}

QTEST_GUILESS_MAIN(TestFavoritesModel)
#include "test_favorites_model.moc"
