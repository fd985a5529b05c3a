#include "text/model/rtfreader.h"

#include "text/model/rtfcodepages.h"
#include "text/model/rtfcontent.h"
#include "text/model/rtfkeywords.h"
#include "text/model/rtfscripts.h"
#include "text/model/rtftokenizer.h"

#include <QRegularExpression>
#include <QTextDocument>

#include <algorithm>
#include <string_view>
#include <vector>

namespace Rtf {

namespace {

// Distances beyond this many twips (22 inches) are junk; clamping keeps arithmetic on them safe.
constexpr int kMaxTwips = 31680;

enum class Dest {
    Body,
    Skip,
    FontTable,
    ColourTable,
    ListTable,
    List,
    ListLevel,
    LevelText,
    ListOverrideTable,
    ListOverride,
    Numbering,
    NumberingBefore,
    NumberingAfter,
    FieldInstruction,
    Shape,     // a drawing: nothing shows but the text of a text box
    ShapeText, // a text box's text, shown after the paragraph that holds the box
};

struct Group {
    CharState format;
    ParaState para;
    Dest dest = Dest::Body;
    Dest opened = Dest::Body; // the destination this group started, finished when it closes
    int unicodeSkip = 1;
    // Which script `\af` and its kin describe: the one named last by `\rtlch` (complex), `\dbch` (East
    // Asian), or `\ltrch`, `\loch`, `\hich` (neither).
    Script associated = Script::Western;
};

// The paragraph a text box interrupted, taken up again when the box's text ends.
struct Anchor {
    Paragraph paragraph;
    int pendingCells = 0;
};

struct PendingFont {
    int id = -1;
    int codePage = 0;
    QString name;
};

class Reader {
public:
    explicit Reader(const QByteArray& data) : tokens_(data) {}

    bool run(QString* error);
    Content& content() { return content_; }

private:
    Group& top() { return groups_.back(); }
    void openGroup();
    void closeGroup();
    void finish(const Group& closed);
    void word(const Token& token);
    void symbol(char c);
    void startDestination(Kw kw);
    void characterFormat(Kw kw, const Token& token);
    void paragraphFormat(Kw kw, int value);
    void tableWord(Kw kw, const Token& token);
    void byte(char c);
    void flushBytes();
    int codePage() const;
    void appendText(const QString& text);
    void appendBody(QString text);
    void appendRun(const CharState& format, const QString& text);
    void endParagraph();
    void resumeAnchor();
    bool skipFallback();

    Tokenizer tokens_;
    std::vector<Group> groups_;
    Content content_;
    bool sawRoot_ = false;
    bool starred_ = false;
    int fallbackLeft_ = 0;
    QByteArray bytes_;
    int documentCodePage_ = kWesternCodePage;
    Paragraph paragraph_;
    int pendingCells_ = 0; // cells ended since the last text, each a tab before the next text
    PendingFont font_;
    QColor colour_;
    bool colourSet_ = false;
    int listId_ = 0;
    QList<ListLevel> listLevels_;
    ListLevel level_;
    int overrideList_ = 0;
    int overrideIndex_ = 0;
    QString collected_; // the text of the destination being read (level text, numbering text, field)
    int footnotes_ = 0;
    Script script_ = Script::Western; // of the paragraph's last character
    std::vector<Anchor> anchors_;     // paragraphs interrupted by text boxes, innermost last
    QList<Paragraph> textBoxes_;      // text box paragraphs waiting for their anchor paragraph to end
};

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
        if (token.kind != Token::Kind::Byte && token.kind != Token::Kind::HexByte)
            flushBytes();
        switch (token.kind) {
        case Token::Kind::GroupStart:
            fallbackLeft_ = 0;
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
            if (!skipFallback() || token.word == "bin")
                word(token);
            break;
        case Token::Kind::Symbol:
            if (!skipFallback())
                symbol(token.byte);
            break;
        case Token::Kind::HexByte:
            if (!skipFallback() && !groups_.empty() && top().dest != Dest::Skip)
                bytes_.append(token.byte);
            break;
        case Token::Kind::Byte:
            if (token.byte != '\r' && token.byte != '\n' && !skipFallback())
                byte(token.byte);
            break;
        default:
            break;
        }
        if (sawRoot_ && groups_.empty())
            break;
    }
    flushBytes();
    // A file cut short keeps what it holds; the last paragraph needs no closing `\par`.
    while (!anchors_.empty()) {
        if (!paragraph_.fragments.isEmpty())
            endParagraph();
        resumeAnchor();
    }
    if (!paragraph_.fragments.isEmpty() || content_.paragraphs.isEmpty())
        endParagraph();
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
        groups_.push_back(Group{});
        return;
    }
    Group inner = top();
    inner.opened = Dest::Body;
    groups_.push_back(inner);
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
    const Group closed = groups_.back();
    groups_.pop_back();
    starred_ = false;
    finish(closed);
}

// Completes what the closed group defined, handing its result to the group around it.
void Reader::finish(const Group& closed) {
    switch (closed.opened) {
    case Dest::FontTable:
        if (font_.id >= 0 && !font_.name.isEmpty())
            content_.fonts.insert(font_.id, {font_.name.trimmed(), font_.codePage});
        font_ = {};
        break;
    case Dest::List:
        content_.lists.insert(listId_, listLevels_);
        break;
    case Dest::ListLevel:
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
            top().para.numbered = true;
            top().para.oldNumbering = closed.para.oldNumbering;
        }
        break;
    case Dest::NumberingBefore:
    case Dest::NumberingAfter:
        if (!groups_.empty()) {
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
            top().format.href = match.capturedLength(1) > 0 ? QLatin1Char('#') + target : target;
        }
        break;
    }
    default:
        break;
    }
    if (closed.dest == Dest::FontTable && closed.opened != Dest::FontTable && font_.id >= 0 &&
        !font_.name.isEmpty()) {
        content_.fonts.insert(font_.id, {font_.name.trimmed(), font_.codePage});
        font_ = {};
    }
}

void Reader::word(const Token& token) {
    if (groups_.empty())
        return;
    if (!sawRoot_) {
        if (token.word != "rtf")
            return;
        sawRoot_ = true;
        return;
    }
    const Keyword* found = findKeyword(std::string_view(token.word.data(), token.word.size()));
    const bool starred = std::exchange(starred_, false);
    if (!found) {
        if (starred)
            top().dest = Dest::Skip;
        return;
    }
    const Kw kw = found->kw;
    if (kw == Kw::Binary) {
        tokens_.skipBinary(token.hasParameter ? token.parameter : 0);
        return;
    }
    if (top().dest == Dest::Skip)
        return;
    if (kw <= Kw::FieldResult) {
        startDestination(kw);
        return;
    }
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
            if (top().para.inTable && !paragraph_.fragments.isEmpty())
                appendBody(QStringLiteral(" "));
            else
                endParagraph();
        }
        return;
    case Kw::Row:
        if (top().dest == Dest::Body)
            endParagraph();
        return;
    case Kw::Cell:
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
    if (kw >= Kw::ParagraphDefault && kw <= Kw::PnLowerLetter)
        paragraphFormat(kw, value);
    else if (kw >= Kw::Plain && kw <= Kw::SmallCaps)
        characterFormat(kw, token);
    else
        tableWord(kw, token);
}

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
        group.dest = group.dest == Dest::Body || group.dest == Dest::Shape ? Dest::Shape : Dest::Skip;
        break;
    case Kw::ShapeText:
        if (group.dest == Dest::Shape) {
            group.dest = Dest::Body;
            group.opened = Dest::ShapeText;
            anchors_.push_back({std::move(paragraph_), std::exchange(pendingCells_, 0)});
            paragraph_ = {};
        } else {
            group.dest = Dest::Skip;
        }
        break;
    case Kw::Field:
    case Kw::FieldResult:
        break;
    default:
        break;
    }
}

void Reader::characterFormat(Kw kw, const Token& token) {
    CharState& f = top().format;
    const bool on = !token.hasParameter || token.parameter != 0;
    const int value = token.hasParameter ? token.parameter : 0;
    switch (kw) {
    case Kw::Plain:
        f = {.href = f.href};
        break;
    case Kw::FontSize:
        f.halfPoints = token.hasParameter ? value : kDefaultHalfPoints;
        break;
    case Kw::Bold:
        f.bold = on;
        break;
    case Kw::Italic:
        f.italic = on;
        break;
    case Kw::Underline:
        f.underline = on ? QTextCharFormat::SingleUnderline : QTextCharFormat::NoUnderline;
        break;
    case Kw::UnderlineNone:
        f.underline = QTextCharFormat::NoUnderline;
        break;
    case Kw::UnderlineDotted:
        f.underline = on ? QTextCharFormat::DotLine : QTextCharFormat::NoUnderline;
        break;
    case Kw::UnderlineDashed:
        f.underline = on ? QTextCharFormat::DashUnderline : QTextCharFormat::NoUnderline;
        break;
    case Kw::UnderlineWave:
        f.underline = on ? QTextCharFormat::WaveUnderline : QTextCharFormat::NoUnderline;
        break;
    case Kw::StrikeOut:
    case Kw::StrikeDouble:
        f.strikeOut = on;
        break;
    case Kw::Foreground:
        f.foreground = value;
        break;
    case Kw::Background:
        f.background = value;
        break;
    case Kw::Super:
        f.verticalAlignment = QTextCharFormat::AlignSuperScript;
        break;
    case Kw::Sub:
        f.verticalAlignment = QTextCharFormat::AlignSubScript;
        break;
    case Kw::NoSuperSub:
        f.verticalAlignment = QTextCharFormat::AlignNormal;
        break;
    case Kw::Hidden:
        f.hidden = on;
        break;
    case Kw::Caps:
    case Kw::SmallCaps:
        f.capitalization = !on ? QFont::MixedCase : kw == Kw::Caps ? QFont::AllUppercase : QFont::SmallCaps;
        break;
    default:
        break;
    }
}

void Reader::paragraphFormat(Kw kw, int value) {
    ParaState& p = top().para;
    const int twips = std::clamp(value, -kMaxTwips, kMaxTwips);
    OldNumbering& numbering = p.oldNumbering;
    switch (kw) {
    case Kw::ParagraphDefault:
        p = {};
        break;
    case Kw::AlignLeft:
        p.alignment = {};
        break;
    case Kw::AlignCenter:
        p.alignment = Qt::AlignHCenter;
        break;
    case Kw::AlignRight:
        p.alignment = Qt::AlignRight;
        break;
    case Kw::AlignJustify:
        p.alignment = Qt::AlignJustify;
        break;
    case Kw::LeftIndent:
        p.leftTwips = twips;
        break;
    case Kw::RightIndent:
        p.rightTwips = twips;
        break;
    case Kw::FirstIndent:
        p.firstLineTwips = twips;
        break;
    case Kw::SpaceBefore:
        p.spaceBeforeTwips = std::max(twips, 0);
        break;
    case Kw::SpaceAfter:
        p.spaceAfterTwips = std::max(twips, 0);
        break;
    case Kw::LineSpacing:
        p.lineSpacing = twips;
        break;
    case Kw::LineSpacingMultiple:
        p.lineSpacingMultiple = value != 0;
        break;
    case Kw::InTable:
        p.inTable = true;
        break;
    case Kw::RightToLeft:
        p.rightToLeft = true;
        break;
    case Kw::LeftToRight:
        p.rightToLeft = false;
        break;
    case Kw::PnBullet:
        numbering.style = QTextListFormat::ListDisc;
        break;
    case Kw::PnBody:
        break;
    case Kw::PnContinue:
        numbering.continuation = true;
        break;
    case Kw::PnLevel:
        numbering.level = std::clamp(value, 1, 9);
        break;
    case Kw::PnDecimal:
        numbering.style = QTextListFormat::ListDecimal;
        break;
    case Kw::PnUpperRoman:
        numbering.style = QTextListFormat::ListUpperRoman;
        break;
    case Kw::PnLowerRoman:
        numbering.style = QTextListFormat::ListLowerRoman;
        break;
    case Kw::PnUpperLetter:
        numbering.style = QTextListFormat::ListUpperAlpha;
        break;
    case Kw::PnLowerLetter:
        numbering.style = QTextListFormat::ListLowerAlpha;
        break;
    default:
        break;
    }
}

// Words whose meaning depends on the table being read: the font, colour and list tables, or the body.
void Reader::tableWord(Kw kw, const Token& token) {
    const int value = token.hasParameter ? token.parameter : 0;
    Group& group = top();
    switch (kw) {
    case Kw::Font:
        if (group.dest == Dest::FontTable) {
            if (font_.id >= 0 && !font_.name.isEmpty())
                content_.fonts.insert(font_.id, {font_.name.trimmed(), font_.codePage});
            font_ = {value, 0, {}};
        } else {
            group.format.font = value;
        }
        break;
    case Kw::FontCharset:
        if (group.dest == Dest::FontTable && font_.codePage == 0)
            font_.codePage = codePageForCharset(value);
        break;
    case Kw::FontCodePage:
        if (group.dest == Dest::FontTable)
            font_.codePage = value;
        break;
    case Kw::Red:
    case Kw::Green:
    case Kw::Blue:
        if (group.dest == Dest::ColourTable) {
            const int c = std::clamp(value, 0, 255);
            if (!colourSet_)
                colour_ = QColor(0, 0, 0);
            colourSet_ = true;
            if (kw == Kw::Red)
                colour_.setRed(c);
            else if (kw == Kw::Green)
                colour_.setGreen(c);
            else
                colour_.setBlue(c);
        }
        break;
    case Kw::ListId:
        if (group.dest == Dest::List)
            listId_ = value;
        else if (group.dest == Dest::ListOverride)
            overrideList_ = value;
        break;
    case Kw::LevelNumberFormat:
        if (group.dest == Dest::ListLevel)
            level_.numberFormat = value;
        break;
    case Kw::ListOverrideIndex:
        if (group.dest == Dest::ListOverride)
            overrideIndex_ = value;
        else if (group.dest == Dest::Body)
            group.para.listOverride = std::max(value, 0);
        break;
    case Kw::ListLevelIndex:
        group.para.listLevel = std::clamp(value, 0, 8);
        break;
    default:
        break;
    }
}

void Reader::symbol(char c) {
    if (groups_.empty())
        return;
    switch (c) {
    case '*':
        starred_ = true;
        return;
    case '\\':
    case '{':
    case '}':
        appendText(QString(QLatin1Char(c)));
        return;
    case '~':
        appendText(QString(QChar(QChar::Nbsp)));
        return;
    case '-':
        appendText(QString(QChar(QChar::SoftHyphen)));
        return;
    case '_':
        appendText(QString(QChar(u'\u2011')));
        return;
    case '\t':
        appendText(QStringLiteral("\t"));
        return;
    case '\r':
    case '\n':
        if (top().dest == Dest::Body)
            endParagraph();
        return;
    default:
        return;
    }
}

void Reader::byte(char c) {
    if (groups_.empty() || top().dest == Dest::Skip)
        return;
    const Dest dest = top().dest;
    if (c == ';' && (dest == Dest::FontTable || dest == Dest::ColourTable)) {
        flushBytes();
        if (dest == Dest::FontTable) {
            if (font_.id >= 0 && !font_.name.isEmpty())
                content_.fonts.insert(font_.id, {font_.name.trimmed(), font_.codePage});
            font_ = {};
        } else {
            content_.colours.append(colourSet_ ? colour_ : QColor());
            colour_ = {};
            colourSet_ = false;
        }
        return;
    }
    bytes_.append(c);
}

int Reader::codePage() const {
    if (groups_.empty())
        return documentCodePage_;
    if (groups_.back().dest == Dest::FontTable)
        return font_.codePage != 0 ? font_.codePage : documentCodePage_;
    const int font = groups_.back().format.font;
    const auto found = content_.fonts.constFind(font < 0 ? content_.defaultFont : font);
    return found != content_.fonts.cend() && found->codePage != 0 ? found->codePage : documentCodePage_;
}

void Reader::flushBytes() {
    if (bytes_.isEmpty())
        return;
    const QString text = decodeBytes(bytes_, codePage());
    bytes_.clear();
    appendText(text);
}

void Reader::appendText(const QString& text) {
    if (groups_.empty())
        return;
    flushBytes();
    switch (top().dest) {
    case Dest::Body:
        appendBody(text);
        break;
    case Dest::FontTable:
        font_.name += text;
        break;
    case Dest::LevelText:
    case Dest::NumberingBefore:
    case Dest::NumberingAfter:
    case Dest::FieldInstruction:
        if (collected_.size() < 4096)
            collected_ += text;
        break;
    default:
        break;
    }
}

void Reader::appendBody(QString text) {
    const CharState& format = top().format;
    if (format.hidden)
        return;
    // Characters that would split the block or stand for frames and objects are not text here.
    text.removeIf([](QChar c) {
        return (c.unicode() < 0x20 && c != u'\t') || c == u'\uFDD0' || c == u'\uFDD1' || c == u'\uFFFC';
    });
    text.replace(QChar::ParagraphSeparator, QChar::LineSeparator);
    if (text.isEmpty())
        return;
    text.prepend(QString(std::exchange(pendingCells_, 0), QLatin1Char('\t')));
    splitByScript(text, script_, [&](QStringView piece, Script script) {
        appendRun(forScript(format, script, content_.fonts), piece.toString());
    });
}

void Reader::appendRun(const CharState& format, const QString& text) {
    if (!paragraph_.fragments.isEmpty() && paragraph_.fragments.back().format == format)
        paragraph_.fragments.back().text += text;
    else
        paragraph_.fragments.append({format, text});
}

void Reader::endParagraph() {
    if (!groups_.empty()) {
        paragraph_.format = top().para;
        paragraph_.mark = top().format;
    }
    if (!anchors_.empty()) {
        textBoxes_.append(std::move(paragraph_));
    } else {
        content_.paragraphs.append(std::move(paragraph_));
        content_.paragraphs.append(std::move(textBoxes_));
        textBoxes_.clear();
    }
    paragraph_ = {};
    pendingCells_ = 0;
    script_ = Script::Western;
}

void Reader::resumeAnchor() {
    if (anchors_.empty())
        return;
    paragraph_ = std::move(anchors_.back().paragraph);
    pendingCells_ = anchors_.back().pendingCells;
    anchors_.pop_back();
}

} // namespace

bool looksLikeRtf(const QByteArray& data) {
    QByteArrayView view(data);
    if (view.startsWith("\xEF\xBB\xBF"))
        view = view.sliced(3);
    return view.trimmed().startsWith("{\\rtf");
}

bool read(const QByteArray& data, QTextDocument& document, QString* error) {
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
    Reader reader(data);
    if (!reader.run(error))
        return false;
    fill(document, reader.content());
    return true;
}

} // namespace Rtf
