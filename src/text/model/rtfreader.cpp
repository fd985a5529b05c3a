/*
 * Reads RTF by pulling tokens from the tokenizer and keeping a stack of groups, each holding the
 * character format, paragraph format and destination that its text goes to. run dispatches every
 * token: braces push and pop groups, control words go through word to destination setup,
 * formatting or table handlers, and literal bytes are buffered and decoded in the current code
 * page when something else arrives. Closing a group calls finish, which stores what that group
 * defined (a font, list, level, override, numbering text or hyperlink) or takes up the paragraph a
 * text box interrupted. read checks size and header, runs the reader, then fills the document from
 * the collected content.
 */
#include "text/model/rtfreader.h"

#include "text/model/rtfreading.h"

#include <QRegularExpression>
#include <QTextDocument>

#include <algorithm>
#include <string_view>
#include <vector>

namespace Rtf {

namespace Reading {

bool Reader::run(QString* error) {
    for (;;) {
        const Token token = tokens_.next();
        if (token.kind == Token::Kind::Error) {
            if (error)
                *error = tokens_.error();
            return false;
        }
        if (token.kind == Token::Kind::End)
            break;
        // Bytes are only buffered; any other token first decodes the buffer, so the bytes use the
        // code page of the group and font they were read under, before a brace or a word can
        // change it.
        if (token.kind != Token::Kind::Byte && token.kind != Token::Kind::HexByte)
            flushBytes();
        switch (token.kind) {
        case Token::Kind::GroupStart:
            fallbackLeft_ = 0;
            // The depth is checked before the push, so the stack never holds more than
            // kMaxGroupDepth groups and the error leaves the content read so far unused.
            if (groups_.size() >= static_cast<size_t>(kMaxGroupDepth)) {
                if (error)
                    *error = QStringLiteral("groups are nested more than %1 deep").arg(kMaxGroupDepth);
                return false;
            }
            openGroup();
            break;
        case Token::Kind::GroupEnd:
            fallbackLeft_ = 0;
            closeGroup();
            break;
        case Token::Kind::Word:
            // skipFallback is called first, so a word still uses up one fallback character; `\bin`
            // runs anyway so its raw data is skipped instead of being read as text.
            if (!skipFallback() || token.word == "bin")
                word(token);
            break;
        case Token::Kind::Symbol:
            if (!skipFallback())
                symbol(token.byte);
            break;
        case Token::Kind::HexByte:
            // Hex bytes bypass byte(), so an escaped ';' never ends a font or colour table entry;
            // like other bytes they are dropped in a skipped destination.
            if (!skipFallback() && !groups_.empty() && top().dest != Dest::Skip)
                bytes_.append(token.byte);
            break;
        case Token::Kind::Byte:
            // Raw CR and LF in the file are not text and, thanks to the short-circuit, do not use
            // up a fallback character either.
            if (token.byte != '\r' && token.byte != '\n' && !skipFallback())
                byte(token.byte);
            break;
        default:
            break;
        }
        // Once the root group has closed, anything after it in the file is ignored.
        if (sawRoot_ && groups_.empty())
            break;
    }
    flushBytes();
    // A file cut short keeps what it holds; the last paragraph needs no closing `\par`.
    while (!anchors_.empty()) {
        // Each interrupted paragraph is taken up again after the box's own text is ended,
        // innermost box first.
        if (!paragraph_.fragments.isEmpty())
            endParagraph();
        resumeAnchor();
    }
    // An empty document still gets one, empty paragraph.
    if (!paragraph_.fragments.isEmpty() || content_.paragraphs.isEmpty())
        endParagraph();
    // Text boxes whose anchor paragraph never ended would otherwise be lost, so they go last.
    content_.paragraphs.append(std::move(textBoxes_));
    return true;
}

bool Reader::skipFallback() {
    if (fallbackLeft_ <= 0)
        return false;
    --fallbackLeft_;
    return true;
}

void Reader::openGroup() {
    if (groups_.empty()) {
        // The outermost brace starts from default formats with the body as destination.
        groups_.push_back(Group{});
        return;
    }
    // An inner group inherits every property of the outer one, but opened is reset so closing it
    // finishes nothing unless a destination word inside it opens one.
    Group inner = top();
    inner.opened = Dest::Body;
    groups_.push_back(inner);
    // `\*` only marks the word that directly follows it, so a brace in between cancels it.
    starred_ = false;
}

void Reader::closeGroup() {
    if (groups_.empty())
        return;
    // The end of the document ends its last paragraph while its properties are still known.
    if (groups_.size() == 1 && !paragraph_.fragments.isEmpty())
        endParagraph();
    // So does the end of a text box, with the box's own paragraph format.
    if (groups_.back().opened == Dest::ShapeText && !paragraph_.fragments.isEmpty())
        endParagraph();
    // Copied before the pop because finish reads the closed group while writing into the group
    // around it, which becomes top().
    const Group closed = groups_.back();
    groups_.pop_back();
    starred_ = false;
    finish(closed);
}

// Completes what the closed group defined, handing its result to the group around it.
void Reader::finish(const Group& closed) {
    switch (closed.opened) {
    case Dest::FontTable:
        // A font entry without a closing ';' is still stored when its table ends, provided it has
        // an id and a name.
        if (font_.id >= 0 && !font_.name.isEmpty())
            content_.fonts.insert(font_.id, {font_.name.trimmed(), font_.codePage});
        font_ = {};
        break;
    case Dest::List:
        content_.lists.insert(listId_, listLevels_);
        break;
    case Dest::ListLevel:
        // At most nine levels are kept per list; later levels are dropped.
        if (listLevels_.size() < 9)
            listLevels_.append(level_);
        break;
    case Dest::LevelText:
        level_.text = collected_;
        break;
    case Dest::ListOverride:
        content_.listOverrides.insert(overrideIndex_, overrideList_);
        break;
    case Dest::Numbering:
        if (!groups_.empty()) {
            // The `\pn` group's numbering moves up to the enclosing group, whose paragraph is then
            // marked numbered.
            top().para.numbered = true;
            top().para.oldNumbering = closed.para.oldNumbering;
        }
        break;
    case Dest::NumberingBefore:
    case Dest::NumberingAfter:
        if (!groups_.empty()) {
            // The group around a `\pntxtb` or `\pntxta` group is the `\pn` group, so the collected
            // text lands in its numbering, which the code above hands on when that group closes.
            auto& numbering = top().para.oldNumbering;
            (closed.opened == Dest::NumberingBefore ? numbering.before : numbering.after) = collected_;
        }
        break;
    case Dest::ShapeText:
        resumeAnchor();
        break;
    case Dest::FieldInstruction: {
        static const QRegularExpression link(
            QStringLiteral(R"re(^\s*HYPERLINK\s+(\\l\s+)?(?:"([^"]*)"|(\S+)))re"),
            QRegularExpression::CaseInsensitiveOption);
        const auto match = link.match(collected_);
        if (match.hasMatch() && !groups_.empty()) {
            const QString target = match.captured(2) + match.captured(3);
            // The link is set on the enclosing field group, so the result group opened afterwards
            // inherits it; with `\l` the target becomes a local anchor, e.g. "top" gives "#top".
            top().format.href = match.capturedLength(1) > 0 ? QLatin1Char('#') + target : target;
        }
        break;
    }
    default:
        break;
    }
    // A font entry written as its own group inside the table, such as `{\f1 Times}` with no ';',
    // is stored when that inner group closes.
    if (closed.dest == Dest::FontTable && closed.opened != Dest::FontTable && font_.id >= 0 &&
        !font_.name.isEmpty()) {
        content_.fonts.insert(font_.id, {font_.name.trimmed(), font_.codePage});
        font_ = {};
    }
}

void Reader::word(const Token& token) {
    if (groups_.empty())
        return;
    // Every word before `\rtf` is ignored; the first `\rtf` marks the root and does nothing else.
    if (!sawRoot_) {
        if (token.word != "rtf")
            return;
        sawRoot_ = true;
        return;
    }
    const Keyword* found = findKeyword(std::string_view(token.word.data(), token.word.size()));
    // The star is consumed by this word whether it is known or not.
    const bool starred = std::exchange(starred_, false);
    if (!found) {
        // An unknown starred word turns the rest of its group into a skipped destination, known
        // words included.
        if (starred)
            top().dest = Dest::Skip;
        return;
    }
    const Kw kw = found->kw;
    if (kw == Kw::Binary) {
        // Handled even inside skipped groups, so the raw data is passed over instead of being
        // parsed as tokens; without a parameter no bytes are skipped.
        tokens_.skipBinary(token.hasParameter ? token.parameter : 0);
        return;
    }
    if (top().dest == Dest::Skip)
        return;
    // Destination keywords are ordered first in Kw, so one comparison picks them out.
    if (kw <= Kw::FieldResult) {
        startDestination(kw);
        return;
    }
    // A word without a parameter counts as 1, so `\b` turns bold on while `\b0` turns it off.
    const int value = token.hasParameter ? token.parameter : 1;
    switch (kw) {
    case Kw::Ansi:
        documentCodePage_ = kWesternCodePage;
        return;
    case Kw::Mac:
        documentCodePage_ = 10000;
        return;
    case Kw::Pc:
        documentCodePage_ = 437;
        return;
    case Kw::Pca:
        documentCodePage_ = 850;
        return;
    case Kw::AnsiCodePage:
        documentCodePage_ = value;
        return;
    case Kw::DefaultFont:
        content_.defaultFont = value;
        return;
    case Kw::Par:
        if (top().dest == Dest::Body) {
            // Inside a table a `\par` within a cell becomes a space so the row stays one
            // paragraph; with nothing pending it still ends the paragraph.
            if (top().para.inTable && !paragraph_.fragments.isEmpty())
                appendBody(QStringLiteral(" "));
            else
                endParagraph();
        }
        return;
    case Kw::Row:
        // Each table row becomes one paragraph, its cells separated by tabs.
        if (top().dest == Dest::Body)
            endParagraph();
        return;
    case Kw::Cell:
        // A cell end becomes a tab only in front of later text; trailing cells add nothing because
        // endParagraph resets the count.
        if (top().dest == Dest::Body)
            ++pendingCells_;
        return;
    case Kw::Line:
        appendText(QString(QChar::LineSeparator));
        return;
    case Kw::Tab:
        appendText(QStringLiteral("\t"));
        return;
    case Kw::Character:
        appendText(QString(QChar(found->character)));
        return;
    case Kw::Unicode: {
        int unit = token.parameter < 0 ? token.parameter + 65536 : token.parameter;
        if (unit < 0 || unit > 0xFFFF)
            unit = QChar::ReplacementCharacter;
        appendText(QString(QChar(static_cast<char16_t>(unit))));
        fallbackLeft_ = top().unicodeSkip;
        return;
    }
    case Kw::UnicodeSkip:
        top().unicodeSkip = std::clamp(value, 0, 16);
        return;
    case Kw::LowAnsi:
    case Kw::HighAnsi:
    case Kw::LeftToRightRun:
        top().associated = Script::Western;
        return;
    case Kw::DoubleByte:
        top().associated = Script::EastAsian;
        return;
    case Kw::RightToLeftRun:
        top().associated = Script::Complex;
        return;
    case Kw::AssociatedFont:
        // `\af` names a font for the East Asian or complex script, chosen by the last script word;
        // under the Western script it is ignored.
        if (top().associated == Script::EastAsian)
            top().format.eastAsianFont = value;
        else if (top().associated == Script::Complex)
            top().format.complexFont = value;
        return;
    case Kw::AssociatedSize:
        if (top().associated == Script::Complex)
            top().format.complexHalfPoints = token.hasParameter ? std::max(value, 0) : 0;
        return;
    case Kw::AssociatedBold:
    case Kw::AssociatedItalic:
        if (top().associated == Script::Complex)
            (kw == Kw::AssociatedBold ? top().format.complexBold : top().format.complexItalic) = value != 0;
        return;
    case Kw::FootnoteMark:
        // The footnote itself is skipped; its number still shows where it stood.
        if (top().dest == Dest::Body)
            appendText(QString::number(++footnotes_));
        return;
    default:
        break;
    }
    // The remaining words are told apart by their ranges in Kw: paragraph formats with old
    // numbering, then character formats, and the rest depend on the table being read.
    if (kw >= Kw::ParagraphDefault && kw <= Kw::PnLowerLetter)
        paragraphFormat(kw, value);
    else if (kw >= Kw::Plain && kw <= Kw::SmallCaps)
        characterFormat(kw, token);
    else
        tableWord(kw, token);
}

// Sets the destination of the group the word appeared in; nested destinations such as a list level
// only open inside their parent, otherwise the word is ignored and the group keeps its parent's
// destination.
void Reader::startDestination(Kw kw) {
    Group& group = top();
    const auto open = [&group](Dest dest) { group.dest = group.opened = dest; };
    switch (kw) {
    case Kw::SkipDestination:
        group.dest = Dest::Skip;
        break;
    case Kw::FontTable:
        open(Dest::FontTable);
        break;
    case Kw::ColourTable:
        open(Dest::ColourTable);
        colour_ = {};
        colourSet_ = false;
        break;
    case Kw::ListTable:
        open(Dest::ListTable);
        break;
    case Kw::List:
        if (group.dest == Dest::ListTable) {
            open(Dest::List);
            listId_ = 0;
            listLevels_.clear();
        }
        break;
    case Kw::ListLevel:
        if (group.dest == Dest::List) {
            open(Dest::ListLevel);
            level_ = {};
        }
        break;
    case Kw::LevelText:
        if (group.dest == Dest::ListLevel) {
            open(Dest::LevelText);
            collected_.clear();
        }
        break;
    case Kw::ListOverrideTable:
        open(Dest::ListOverrideTable);
        break;
    case Kw::ListOverride:
        if (group.dest == Dest::ListOverrideTable) {
            open(Dest::ListOverride);
            overrideList_ = overrideIndex_ = 0;
        }
        break;
    case Kw::Pn:
        if (group.dest == Dest::Body) {
            open(Dest::Numbering);
            group.para.oldNumbering = {};
        }
        break;
    case Kw::PnTextBefore:
    case Kw::PnTextAfter:
        if (group.dest == Dest::Numbering) {
            open(kw == Kw::PnTextBefore ? Dest::NumberingBefore : Dest::NumberingAfter);
            collected_.clear();
        }
        break;
    case Kw::FieldInstruction:
        open(Dest::FieldInstruction);
        collected_.clear();
        break;
    case Kw::Shape:
        // A drawing is kept only in the body or inside another drawing; anywhere else its whole
        // group is skipped. It does not set opened, so closing it finishes nothing.
        group.dest = group.dest == Dest::Body || group.dest == Dest::Shape ? Dest::Shape : Dest::Skip;
        break;
    case Kw::ShapeText:
        if (group.dest == Dest::Shape) {
            // The box's text goes to the body, but opened is ShapeText so closing the group ends
            // the box's paragraph and finish takes up the saved one again.
            group.dest = Dest::Body;
            group.opened = Dest::ShapeText;
            // The interrupted paragraph is saved with its pending cell tabs, which the box's text
            // must not receive.
            anchors_.push_back({std::move(paragraph_), std::exchange(pendingCells_, 0)});
            paragraph_ = {};
        } else {
            group.dest = Dest::Skip;
        }
        break;
    case Kw::Field:
    // A field and its result keep the destination they are in, so the result text reads as
    // ordinary body text.
    case Kw::FieldResult:
        break;
    default:
        break;
    }
}

} // namespace Reading

bool looksLikeRtf(const QByteArray& data) {
    // Only the start is tested: a UTF-8 byte order mark is dropped and leading white space trimmed
    // before comparing.
    QByteArrayView view(data);
    if (view.startsWith("\xEF\xBB\xBF"))
        view = view.sliced(3);
    return view.trimmed().startsWith("{\\rtf");
}

bool read(QByteArray data, QTextDocument& document, QString* error) {
    // The size is checked first, so an oversized file is refused without being scanned.
    if (data.size() > kMaxFileSize) {
        if (error)
            *error = QStringLiteral("the file is larger than %1 MB").arg(kMaxFileSize / (1024 * 1024));
        return false;
    }
    if (!looksLikeRtf(data)) {
        if (error)
            *error = QStringLiteral("the file does not start with an RTF header");
        return false;
    }
    Reading::Reader reader(data);
    if (!reader.run(error))
        return false;
    // What was read holds all of the text: the file's bytes can go before the document is built.
    data = QByteArray();
    // The document is only touched after a successful run, so on failure it is left as it was.
    fill(document, std::move(reader.content()));
    return true;
}

} // namespace Rtf
