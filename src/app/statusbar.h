#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

// `Panel23`: the read-only status line `Edit2` and, at its right end, the "Virtual Keyboard" button.
class StatusBar final : public QWidget {
    Q_OBJECT
public:
    explicit StatusBar(QWidget* parent = nullptr);

    void setText(const QString& text);
    QString text() const;

Q_SIGNALS:
    void keyboardToggled();

private:
    QLineEdit* line_ = nullptr;
    QToolButton* keyboardButton_ = nullptr;
};
