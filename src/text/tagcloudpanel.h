#pragma once

#include "text/model/tagcloud.h"
#include "ui/panel.h"

class QCheckBox;
class QLineEdit;
class QTextEdit;

// The tag cloud: the words of the source box that occur more often than "Start from:", least frequent
// first, each in a size that grows with its count and a random colour.
class TagCloudPanel final : public Panel {
    Q_OBJECT
public:
    explicit TagCloudPanel(Workbench& workbench, QWidget* parent = nullptr);

    // The hand-over of the editor and the browser: the text replaces the source, the panel shows and
    // the cloud is built.
    void cloudOf(const QString& text);
    // "CLOUD!": builds the cloud of the source box's text.
    void buildCloud();

    const QList<TagCloudEntry>& cloud() const { return cloud_; }
    // Null until the panel is built.
    QTextEdit* sourceBox() const { return source_; }
    QTextEdit* cloudBox() const { return cloudBox_; }

protected:
    void build() override;

private:
    // The number in a box, or an error box naming the text when it is not an integer.
    bool readInteger(QLineEdit* box, int& value);
    void paint(int threshold);

    QTextEdit* source_ = nullptr;
    QTextEdit* cloudBox_ = nullptr;
    QLineEdit* startFrom_ = nullptr;
    QLineEdit* minFontSize_ = nullptr;
    QCheckBox* matchCase_ = nullptr;
    QLineEdit* exclude_ = nullptr;
    QList<TagCloudEntry> cloud_;
};
