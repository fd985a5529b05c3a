/*
 * Supplies the named sample documents: rtfSamples returns builders that fill a document through a
 * QTextCursor, and sampleCharFormat makes the family-and-size format they start from. Every text
 * insert passes an explicit char format, mostly the Verdana 10 one, so each run names its family
 * and size itself. The builders depend on cursor order: a block format set or inserted applies to
 * the text typed after it, and createList turns the current block into a list item.
 */
#include "rtfsamples.h"

#include <QColor>
#include <QTextCursor>
#include <QTextList>

// Setting both family and size on the format means a run is described from its own properties
// rather than from the describe() fallback to the document's default font.
QTextCharFormat sampleCharFormat(const QString& family, double size) {
    QTextCharFormat f;
    f.setFontFamilies({family});
    f.setFontPointSize(size);
    return f;
}

QList<RtfSample> rtfSamples() {
    QList<RtfSample> samples;
    // Each builder is stored and run later, after rtfSamples has returned. The builders below
    // therefore capture by value with [=], so each holds its own copy of the verdana format.
    const auto add = [&samples](const QString& name, std::function<void(QTextCursor&)> build) {
        samples.append({name, std::move(build)});
    };
    const QTextCharFormat verdana = sampleCharFormat(QStringLiteral("Verdana"), 10);

    // Two insertBlock calls in a row leave an empty paragraph in between, and the final
    // insertBlock leaves an empty last paragraph. The second line mixes leading spaces, braces, a
    // backslash and a tab, which are special or whitespace in RTF.
    add(QStringLiteral("paragraphs and empty lines"), [=](QTextCursor& c) {
        c.insertText(QStringLiteral("First line"), verdana);
        c.insertBlock();
        c.insertBlock();
        c.insertText(QStringLiteral("  leading spaces, {braces} and \\ back\tslash"), verdana);
        c.insertBlock();
    });
    add(QStringLiteral("character styles"), [=](QTextCursor& c) {
        // all combines the four styles with raised text. describe prints it as "bold italic
        // u:solid strike super".
        QTextCharFormat bold = verdana, italic = verdana, under = verdana, strike = verdana, all = verdana;
        bold.setFontWeight(QFont::Bold);
        italic.setFontItalic(true);
        under.setFontUnderline(true);
        strike.setFontStrikeOut(true);
        all.setFontWeight(QFont::Bold);
        all.setFontItalic(true);
        all.setFontUnderline(true);
        all.setFontStrikeOut(true);
        all.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
        c.insertText(QStringLiteral("plain "), verdana);
        c.insertText(QStringLiteral("bold "), bold);
        c.insertText(QStringLiteral("italic "), italic);
        c.insertText(QStringLiteral("under "), under);
        c.insertText(QStringLiteral("strike "), strike);
        c.insertText(QStringLiteral("all"), all);
        // These two inserts describe as "caps" and "small-caps" in the capitals field.
        QTextCharFormat caps = verdana, smallCaps = verdana;
        caps.setFontCapitalization(QFont::AllUppercase);
        smallCaps.setFontCapitalization(QFont::SmallCaps);
        c.insertText(QStringLiteral(" shout"), caps);
        c.insertText(QStringLiteral(" Small"), smallCaps);
    });
    add(QStringLiteral("underline kinds, lowered text and line spacing"), [=](QTextCursor& c) {
        QTextCharFormat dotted = verdana, dashed = verdana, wave = verdana, lowered = verdana;
        dotted.setUnderlineStyle(QTextCharFormat::DotLine);
        dashed.setUnderlineStyle(QTextCharFormat::DashUnderline);
        wave.setUnderlineStyle(QTextCharFormat::WaveUnderline);
        lowered.setVerticalAlignment(QTextCharFormat::AlignSubScript);
        // The minimum height is set on the first block before any text, so it describes as
        // "line=least30" on that paragraph.
        QTextBlockFormat atLeast;
        atLeast.setLineHeight(30, QTextBlockFormat::MinimumHeight);
        c.setBlockFormat(atLeast);
        c.insertText(QStringLiteral("dotted "), dotted);
        c.insertText(QStringLiteral("dashed "), dashed);
        c.insertText(QStringLiteral("wave "), wave);
        // Only the "2" is lowered, so the chemical formula yields three runs: "H", "2" with "sub",
        // and "O".
        c.insertText(QStringLiteral("H"), verdana);
        c.insertText(QStringLiteral("2"), lowered);
        c.insertText(QStringLiteral("O"), verdana);
    });
    // The red described as "fg:#c80a14" appears on two runs. The 7.5-point size checks fractional
    // sizes through number(), and the 1-point run checks a very small size.
    add(QStringLiteral("fonts, sizes and colours"), [=](QTextCursor& c) {
        QTextCharFormat red = sampleCharFormat(QStringLiteral("Arial"), 36);
        red.setForeground(QColor(200, 10, 20));
        QTextCharFormat marked = sampleCharFormat(QStringLiteral("Courier New"), 7.5);
        marked.setBackground(QColor(Qt::yellow));
        marked.setForeground(QColor(200, 10, 20));
        c.insertText(QStringLiteral("big red "), red);
        c.insertText(QStringLiteral("marked"), marked);
        c.insertText(QStringLiteral(" Mono 1"), sampleCharFormat(QStringLiteral("DejaVu Sans Mono"), 1));
    });
    // The expected paragraph lines follow from describe(). The right block gives "indent=0,20,0",
    // the justified one gives "indent=48,0,-24" with "before=8,after=12,line=150%", and the first
    // right-to-left block gives "P r rtl indent=0,0,0 line=fixed20 -".
    add(QStringLiteral("alignment, indents and spacing"), [=](QTextCursor& c) {
        QTextBlockFormat centred;
        centred.setAlignment(Qt::AlignHCenter);
        QTextBlockFormat right;
        right.setAlignment(Qt::AlignRight);
        right.setRightMargin(20);
        QTextBlockFormat justified;
        justified.setAlignment(Qt::AlignJustify);
        justified.setLeftMargin(48);
        justified.setTextIndent(-24);
        justified.setTopMargin(8);
        justified.setBottomMargin(12);
        justified.setLineHeight(150, QTextBlockFormat::ProportionalHeight);
        QTextBlockFormat rtl;
        rtl.setLayoutDirection(Qt::RightToLeft);
        rtl.setLineHeight(20, QTextBlockFormat::FixedHeight);
        c.setBlockFormat(centred);
        c.insertText(QStringLiteral("centred"), verdana);
        c.insertBlock(right);
        c.insertText(QStringLiteral("right"), verdana);
        c.insertBlock(justified);
        c.insertText(QStringLiteral("justified and indented"), verdana);
        c.insertBlock(rtl);
        // Right-to-left script text, so the paragraph's direction and its unset alignment are what
        // get compared.
        c.insertText(QStringLiteral("\u05E9\u05DC\u05D5\u05DD"), verdana);
        // The editor's "Align left" is the left edge, which is the end of a right-to-left paragraph.
        QTextBlockFormat rtlAtLeft;
        rtlAtLeft.setLayoutDirection(Qt::RightToLeft);
        // With AlignAbsolute, describe keeps the 'l' for this right-to-left paragraph, where the
        // block above reports 'r'.
        rtlAtLeft.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
        c.insertBlock(rtlAtLeft);
        c.insertText(QStringLiteral("\u05E2\u05D5\u05DC\u05DD"), verdana);
    });
    // Every list gets the suffix ")". Bullet kinds drop it in their line, and numbered kinds show
    // it as "(|))".
    add(QStringLiteral("lists of each style"), [=](QTextCursor& c) {
        const QTextListFormat::Style styles[] = {
            QTextListFormat::ListDisc,       QTextListFormat::ListCircle,     QTextListFormat::ListSquare,
            QTextListFormat::ListDecimal,    QTextListFormat::ListLowerAlpha, QTextListFormat::ListUpperAlpha,
            QTextListFormat::ListLowerRoman, QTextListFormat::ListUpperRoman};
        c.insertText(QStringLiteral("intro"), verdana);
        for (const auto style : styles) {
            QTextListFormat list;
            list.setStyle(style);
            list.setNumberSuffix(QStringLiteral(")"));
            // The plain insertBlock copies the current block format, and with it the list
            // membership, so "two" joins the same list. insertBlock(QTextBlockFormat()) drops it,
            // which makes "between" an ordinary paragraph and starts each style as a new list.
            c.insertBlock();
            c.createList(list);
            c.insertText(QStringLiteral("one"), verdana);
            c.insertBlock();
            c.insertText(QStringLiteral("two"), verdana);
            c.insertBlock(QTextBlockFormat());
            c.insertText(QStringLiteral("between"), verdana);
        }
    });
    // The outer list sets a prefix but no suffix, so listKind gives "list:decimal((|.):" followed
    // by its level. The inner list, with indent 2, gives "list:lower-roman(|.):2".
    add(QStringLiteral("nested list with prefix"), [=](QTextCursor& c) {
        QTextListFormat outer;
        outer.setStyle(QTextListFormat::ListDecimal);
        outer.setNumberPrefix(QStringLiteral("("));
        c.createList(outer);
        c.insertText(QStringLiteral("outer one"), verdana);
        QTextListFormat inner;
        inner.setStyle(QTextListFormat::ListLowerRoman);
        inner.setIndent(2);
        c.insertBlock();
        c.createList(inner);
        c.insertText(QStringLiteral("inner"), verdana);
        // Not last: LibreOffice drops the nesting of a document's last paragraph, even in its own files.
        c.insertBlock(QTextBlockFormat());
        c.insertText(QStringLiteral("after"), verdana);
    });
    add(QStringLiteral("unicode and specials"), [=](QTextCursor& c) {
        // Covers non-Latin scripts, an emoji outside the basic plane, a no-break space, a soft
        // hyphen and a non-breaking hyphen.
        c.insertText(QStringLiteral("Привет café € 中文 \U0001F600 nbsp\u00A0soft\u00ADhy\u2011phen"),
                     verdana);
        // Uses the same format as the insert before it, so the paragraph, including the line
        // separator, describes as a single run.
        c.insertText(QStringLiteral("line\u2028break"), verdana);
    });
    add(QStringLiteral("link"), [=](QTextCursor& c) {
        QTextCharFormat link = verdana;
        link.setAnchor(true);
        // The target mixes a query with "&", a non-ASCII letter, a backslash and braces. Each of
        // these must come through unchanged after "href:".
        link.setAnchorHref(QStringLiteral("https://example.org/a?b=c&d=\u00E9\\{x}"));
        // The plain "see " stays its own run, because its format differs from the anchor's format
        // only in the href field.
        c.insertText(QStringLiteral("see "), verdana);
        c.insertText(QStringLiteral("this"), link);
    });
    // What the editor's tool bar applies: fonts and sizes from its lists, the four styles, colours, the
    // three alignments, and each entry of its bullet style list with the ")" it puts after the number.
    add(QStringLiteral("editor formats"), [=](QTextCursor& c) {
        QTextCharFormat title = sampleCharFormat(QStringLiteral("DejaVu Serif"), 18);
        title.setFontWeight(QFont::Bold);
        title.setForeground(QColor(0, 0, 128));
        QTextCharFormat green = sampleCharFormat(QStringLiteral("Liberation Sans"), 12);
        green.setFontItalic(true);
        green.setFontUnderline(true);
        green.setForeground(QColor(0, 128, 0));
        QTextCharFormat struck = sampleCharFormat(QStringLiteral("Courier New"), 8);
        struck.setFontStrikeOut(true);
        struck.setForeground(QColor(255, 0, 0));
        QTextBlockFormat centred;
        centred.setAlignment(Qt::AlignHCenter);
        QTextBlockFormat right;
        right.setAlignment(Qt::AlignRight);
        c.setBlockFormat(centred);
        c.insertText(QStringLiteral("Заголовок — Title 标题 כותרת"), title);
        c.insertBlock(right);
        c.insertText(QStringLiteral("Справа, à droite, 右边, ימין"), green);
        c.insertBlock(QTextBlockFormat());
        c.insertText(QStringLiteral("Съешь же ещё этих булок; "), verdana);
        c.insertText(QStringLiteral("naïve façade"), struck);
        // A family name in Cyrillic checks that non-ASCII font names are carried through.
        c.insertText(QStringLiteral(" в шрифте"), sampleCharFormat(QStringLiteral("Шрифт Ёлка"), 11));
        // These are the editor's bullet entries in its own order. Circle is not among them.
        const QTextListFormat::Style styles[] = {
            QTextListFormat::ListDisc,       QTextListFormat::ListDecimal,    QTextListFormat::ListLowerAlpha,
            QTextListFormat::ListUpperAlpha, QTextListFormat::ListLowerRoman, QTextListFormat::ListUpperRoman,
            QTextListFormat::ListSquare};
        for (const auto style : styles) {
            QTextListFormat list;
            list.setStyle(style);
            list.setNumberSuffix(QStringLiteral(")"));
            // Starting each list after a block with an empty format makes every style a separate
            // list rather than a continuation of the one before.
            c.insertBlock(QTextBlockFormat());
            c.createList(list);
            c.insertText(QStringLiteral("Пункт один"), verdana);
            c.insertBlock();
            c.insertText(QStringLiteral("Пункт два"), verdana);
        }
    });
    // The samples come back in insertion order, each under the name given to add.
    return samples;
}
