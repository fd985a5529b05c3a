#pragma once

class QString;
class QWidget;

// "Go to URL (with default browser)" of the text panels: the desktop opens the selected text in the
// user's browser. Only web and mail addresses go: a path or another scheme could start a program.
void openWebAddressWithDesktop(QWidget* parent, const QString& text);
