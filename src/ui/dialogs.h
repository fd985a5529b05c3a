#pragma once

#include <QString>

#include <functional>

class QColor;
class QWidget;

// Modal message and input boxes. Every box goes through here so tests can answer them.
namespace Dialogs {

enum class Kind { Information, Warning, Error, Question, Input, Color };

struct Request {
    Kind kind;
    QString caption;
    QString text;
    QString initial; // Input: the text; Color: the colour's name
};
struct Answer {
    bool accepted = false; // Yes or OK
    QString text;          // Input: the text; Color: the colour's name (#rrggbb)
};

void information(QWidget* parent, const QString& text);
void warning(QWidget* parent, const QString& text);
void error(QWidget* parent, const QString& text);
// A Yes/No box; only Yes returns true.
bool confirm(QWidget* parent, const QString& text);
// A single-line input box; nullopt-like: returns false when cancelled.
bool input(QWidget* parent, const QString& caption, const QString& prompt, QString& value);

// The colour dialog; `color` changes only when the dialog is confirmed.
bool chooseColor(QWidget* parent, QColor& color);

// Test hook: when set, no box is shown and the responder answers instead.
using Responder = std::function<Answer(const Request&)>;
void setResponder(Responder responder);

// While the program ends unattended (SIGTERM, SIGINT, the end of the session) nobody is there to answer
// a box: with a reporter set, messages go to it instead, questions are answered No and inputs cancelled.
using Reporter = std::function<void(const Request&)>;
void setUnattended(Reporter reporter);

} // namespace Dialogs
