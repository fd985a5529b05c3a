#pragma once

#include <QFrame>
#include <QStringList>

class QLabel;
class QPlainTextEdit;
class QSlider;
class QToolButton;

// The information panel: the file's name, its lines, and a close button.
class InfoPanel final : public QFrame {
    Q_OBJECT
public:
    explicit InfoPanel(QWidget* parent = nullptr);
    void setInfo(const QString& title, const QStringList& lines);
    QString title() const;
    QStringList lines() const;

Q_SIGNALS:
    void closeClicked();

private:
    QLabel* title_;
    QPlainTextEdit* text_;
};

// The colour-correction panel: red, green and blue sliders from -255 to 255 with their labels.
class ColorCorrectionPanel final : public QFrame {
    Q_OBJECT
public:
    explicit ColorCorrectionPanel(QWidget* parent = nullptr);
    int red() const;
    int green() const;
    int blue() const;

Q_SIGNALS:
    void changed(int red, int green, int blue);
    void closeClicked();

private:
    void updateLabels();

    QSlider* sliders_[3];
    QLabel* labels_[3];
};
