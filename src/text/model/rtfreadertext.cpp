// The reader's text: control symbols, bytes in their code page, and the paragraphs they make.
#include "text/model/rtfreading.h"

namespace Rtf::Reading {

void Reader::symbol(char c) {
    if (groups_.empty())
        return;
    switch (c) {
    case '*':
        // Marks the next control word; word reads and clears it.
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
        // The non-breaking hyphen, U+2011.
        appendText(QString(QChar(u'\u2011')));
        return;
    case '\t':
        appendText(QStringLiteral("\t"));
        return;
    case '\r':
    case '\n':
        // A backslash followed by a raw line break acts as `\par` in the body.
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
    // In the font and colour tables a ';' ends the current entry instead of being text.
    if (c == ';' && (dest == Dest::FontTable || dest == Dest::ColourTable)) {
        // Buffered bytes are decoded first so the name's last characters belong to this font
        // before it is stored.
        flushBytes();
        if (dest == Dest::FontTable) {
            if (font_.id >= 0 && !font_.name.isEmpty())
                content_.fonts.insert(font_.id, {font_.name.trimmed(), font_.codePage});
            font_ = {};
        } else {
            // An entry without components still takes its place, so later indices keep matching
            // `\cf` and `\cb`.
            content_.colours.append(colourSet_ ? colour_ : QColor());
            colour_ = {};
            colourSet_ = false;
        }
        return;
    }
    bytes_.append(c);
}

// Inside the font table the entry's own code page applies; elsewhere that of the group's font, or
// of the default font when none is set, falling back to the document's code page.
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
    // Flushing first keeps buffered bytes ahead of this text.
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
        // Collected text stops growing once it reaches 4096 characters; the size is tested before
        // appending, so one piece may carry it a little past.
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
    // Pending cell ends become leading tabs, e.g. two `\cell` words before "x" give "\t\tx".
    text.prepend(QString(std::exchange(pendingCells_, 0), QLatin1Char('\t')));
    // The text is split by script and each piece gets the format forScript gives for that script.
    splitByScript(text, script_, [&](QStringView piece, Script script) {
        appendRun(forScript(format, script, content_.fonts), piece.toString());
    });
}

void Reader::appendRun(const CharState& format, const QString& text) {
    // Text with the same format as the last fragment joins it, so a paragraph holds one fragment
    // per change of format.
    if (!paragraph_.fragments.isEmpty() && paragraph_.fragments.back().format == format)
        paragraph_.fragments.back().text += text;
    else
        paragraph_.fragments.append({format, text});
}

void Reader::endParagraph() {
    if (!groups_.empty()) {
        // The paragraph takes the format in force when it ends, not when it began.
        paragraph_.format = top().para;
        paragraph_.mark = top().format;
    }
    // Inside a text box the paragraph waits in textBoxes_; otherwise it is stored, followed by the
    // waiting box paragraphs, so boxes appear after the paragraph that holds them.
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
    // Restores the innermost interrupted paragraph with its pending cell tabs.
    paragraph_ = std::move(anchors_.back().paragraph);
    pendingCells_ = anchors_.back().pendingCells;
    anchors_.pop_back();
}

} // namespace Rtf::Reading
