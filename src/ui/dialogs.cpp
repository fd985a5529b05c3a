#include "ui/dialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QInputDialog>
#include <QMessageBox>

namespace Dialogs {

namespace {

Responder& responder() {
    static Responder r;
    return r;
}

Reporter& unattended() {
    static Reporter r;
    return r;
}

QString caption(QWidget*) {
    return QApplication::applicationDisplayName();
}

// True when the request went to the unattended reporter instead of a box.
bool reportedUnattended(const Request& request) {
    if (!unattended())
        return false;
    unattended()(request);
    return true;
}

} // namespace

void setResponder(Responder r) {
    responder() = std::move(r);
}

void setUnattended(Reporter reporter) {
    unattended() = std::move(reporter);
}

void information(QWidget* parent, const QString& text) {
    if (reportedUnattended({Kind::Information, caption(parent), text, {}}))
        return;
    if (responder()) {
        responder()({Kind::Information, caption(parent), text, {}});
        return;
    }
    QMessageBox::information(parent, caption(parent), text);
}

void warning(QWidget* parent, const QString& text) {
    if (reportedUnattended({Kind::Warning, caption(parent), text, {}}))
        return;
    if (responder()) {
        responder()({Kind::Warning, caption(parent), text, {}});
        return;
    }
    QMessageBox::warning(parent, caption(parent), text);
}

void error(QWidget* parent, const QString& text) {
    if (reportedUnattended({Kind::Error, caption(parent), text, {}}))
        return;
    if (responder()) {
        responder()({Kind::Error, caption(parent), text, {}});
        return;
    }
    QMessageBox::critical(parent, caption(parent), text);
}

bool confirm(QWidget* parent, const QString& text) {
    if (reportedUnattended({Kind::Question, caption(parent), text, {}}))
        return false;
    if (responder())
        return responder()({Kind::Question, caption(parent), text, {}}).accepted;
    return QMessageBox::question(parent, caption(parent), text, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
}

bool input(QWidget* parent, const QString& title, const QString& prompt, QString& value) {
    if (reportedUnattended({Kind::Input, title, prompt, value}))
        return false;
    if (responder()) {
        const Answer a = responder()({Kind::Input, title, prompt, value});
        if (a.accepted)
            value = a.text;
        return a.accepted;
    }
    bool ok = false;
    const QString text = QInputDialog::getText(parent, title, prompt, QLineEdit::Normal, value, &ok);
    if (ok)
        value = text;
    return ok;
}

} // namespace Dialogs

namespace Dialogs {

bool chooseColor(QWidget* parent, QColor& color) {
    if (reportedUnattended({Kind::Color, caption(parent), QString(), color.name()}))
        return false;
    if (responder()) {
        const Answer a = responder()({Kind::Color, caption(parent), QString(), color.name()});
        if (a.accepted)
            color = QColor::fromString(a.text);
        return a.accepted;
    }
    const QColor chosen = QColorDialog::getColor(color, parent);
    if (!chosen.isValid())
        return false;
    color = chosen;
    return true;
}

} // namespace Dialogs
