#pragma once

// The RTF reader's state, shared by its source files; include only from rtfreader*.cpp.
#include "text/model/rtfcodepages.h"
#include "text/model/rtfcontent.h"
#include "text/model/rtfkeywords.h"
#include "text/model/rtfscripts.h"
#include "text/model/rtftokenizer.h"

#include <QByteArray>
#include <QColor>
#include <QString>

#include <vector>

namespace Rtf::Reading {

// Distances beyond this many twips (22 inches) are junk; clamping keeps arithmetic on them safe.
inline constexpr int kMaxTwips = 31680;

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

} // namespace Rtf::Reading
