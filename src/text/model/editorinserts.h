#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

// The texts of the editor's "Insert" menu and its "Text info" box.
namespace EditorInserts {

// A line of 47 "=".
QString separator();
// "dddd d of mmmm yyyy" with the locale's names, e.g. "Monday 5 of March 2012".
QString dateText(const QDate& date, const QLocale& locale = QLocale());
// "hh:nn:ss", 24-hour.
QString timeText(const QTime& time);
// The date text, ", ", the time text.
QString dateAndTimeText(const QDateTime& when, const QLocale& locale = QLocale());

struct TextInfo {
    QString currentFile;
    QString plainText; // line breaks as "\n"
    int caretLine = 0; // from 0
    int selectionLength = 0;
};
// Five lines: the file, the length with each line break counted as CR LF, the line count (0 for an
// empty text), the caret's line from 1 and the selection's length.
QString textInfo(const TextInfo& info);

} // namespace EditorInserts
