#pragma once

class QTextDocument;

// Lays out a long document in short turns of the event loop. Qt lays out what lies below the screen in
// the background, in steps that double up to 200,000 characters: tens of milliseconds of the UI thread
// each, during which the window does not answer. Paced, the document's layout gets a few thousand
// characters at a time instead, for at most a few milliseconds a turn. Once per document; the pacing
// stays with the document's layout wherever it goes.
void paceLayout(QTextDocument* document);
