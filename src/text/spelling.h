#pragma once

class QTextEdit;

// Spell checking for a text box: misspelled words get a red wavy underline as the user types, and the
// box's context menu, whichever menu the box shows, starts with up to eight suggestions for the word
// under the click; choosing one replaces the word. The dictionaries load in the background on first
// use; with none installed the box stays as it was.
void attachSpelling(QTextEdit* edit);
// After QTextEdit::setDocument: the marks follow the text box's new document.
void spellingFollowsDocument(QTextEdit* edit);
