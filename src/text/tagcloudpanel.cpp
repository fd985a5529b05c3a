/*
 * Builds a panel with a source box, a cloud box and a bar of settings, and paints a tag cloud into
 * the cloud box. "CLOUD!" or cloudOf reads the source text and the minimum font size, gets entries
 * from TagCloud::build and keeps them in cloud_. It then reads the start-from threshold and paints
 * each entry above it in a random colour passed through readableOn against the box background. A
 * bad integer in either box shows an error and stops.
 */
#include "text/tagcloudpanel.h"

#include "ui/dialogs.h"
#include "ui/textedit.h"
#include "ui/workbench.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

// The cloud box and the bar have fixed heights; the source box takes whatever height is left,
// since only it has a stretch.
constexpr int kCloudHeight = 325;
constexpr int kBarHeight = 67;

QLineEdit* numberBox(const char* name, const QString& text, QWidget* parent) {
    auto* box = new QLineEdit(text, parent);
    box->setObjectName(QLatin1String(name));
    box->setFixedWidth(48);
    return box;
}

} // namespace

TagCloudPanel::TagCloudPanel(Workbench& workbench, QWidget* parent)
    : Panel(PanelId::TagCloud, workbench, parent) {}

void TagCloudPanel::build() {
    source_ = new TextEdit(this);
    cloudBox_ = new TextEdit(this);
    source_->setObjectName(QStringLiteral("RichEdit4"));
    source_->setAccessibleName(QStringLiteral("Text to cloud"));
    source_->setAcceptRichText(false);
    source_->setPlainText(QStringLiteral("Text to cloud\nText text text"));

    cloudBox_->setObjectName(QStringLiteral("RichEdit5"));
    cloudBox_->setAccessibleName(QStringLiteral("Cloud"));
    cloudBox_->setFixedHeight(kCloudHeight);
    cloudBox_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    cloudBox_->setPlainText(QStringLiteral("Cloud"));

    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("Panel45"));
    bar->setFixedHeight(kBarHeight);
    auto* cloudButton = new QPushButton(QStringLiteral("CLOUD!"), bar);
    cloudButton->setObjectName(QStringLiteral("SpeedButton30"));
    cloudButton->setFlat(true);
    startFrom_ = numberBox("Edit19", QStringLiteral("2"), bar);
    minFontSize_ = numberBox("Edit1", QStringLiteral("10"), bar);
    matchCase_ = new QCheckBox(QStringLiteral("Match case"), bar);
    matchCase_->setObjectName(QStringLiteral("CheckBox15"));
    exclude_ = new QLineEdit(TagCloud::defaultExclusions(), bar);
    exclude_->setObjectName(QStringLiteral("Edit12"));

    auto* row = new QHBoxLayout(bar);
    row->addWidget(cloudButton);
    // Each label is the buddy of its box and also gives the box its accessible name.
    for (auto [caption, box] :
         {std::pair{"Start from:", startFrom_}, std::pair{"Min font size:", minFontSize_}}) {
        auto* label = new QLabel(QLatin1String(caption), bar);
        label->setBuddy(box);
        box->setAccessibleName(label->text());
        row->addWidget(label);
        row->addWidget(box);
    }
    row->addWidget(matchCase_);
    auto* excludeLabel = new QLabel(QStringLiteral("Exclude:"), bar);
    excludeLabel->setBuddy(exclude_);
    exclude_->setAccessibleName(excludeLabel->text());
    row->addWidget(excludeLabel);
    row->addWidget(exclude_, 1);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addWidget(source_, 1);
    column->addWidget(cloudBox_);
    column->addWidget(bar);

    connect(cloudButton, &QAbstractButton::clicked, this, &TagCloudPanel::buildCloud);
}

void TagCloudPanel::cloudOf(const QString& text) {
    // The panel is built first so that the boxes exist before the text goes in.
    ensureBuilt();
    source_->setPlainText(text);
    workbench().choosePanel(PanelId::TagCloud);
    buildCloud();
}

bool TagCloudPanel::readInteger(QLineEdit* box, int& value) {
    bool ok = false;
    // Surrounding spaces are allowed, so " 12 " reads 12. Empty or non-numeric text fails, and the
    // error quotes the text untrimmed.
    value = box->text().trimmed().toInt(&ok);
    if (!ok)
        Dialogs::error(this, QStringLiteral("'%1' is not a valid integer value").arg(box->text()));
    return ok;
}

void TagCloudPanel::buildCloud() {
    ensureBuilt();
    const QString text = source_->toPlainText();
    // Text of fewer than two characters leaves the earlier cloud and cloud box as they were.
    if (text.size() < 2)
        return;
    // Both are cleared before the numbers are read, so a bad number leaves the cloud box and
    // cloud() empty.
    cloudBox_->clear();
    cloud_.clear();
    int minFontSize = 0;
    if (!readInteger(minFontSize_, minFontSize))
        return;
    // An empty optional from build becomes an empty list, so nothing is painted.
    cloud_ = TagCloud::build(text, exclude_->text(), matchCase_->isChecked(), minFontSize)
                 .value_or(QList<TagCloudEntry>());
    int threshold = 0;
    // A bad start-from number keeps the built entries in cloud() but paints none of them.
    if (readInteger(startFrom_, threshold))
        paint(threshold);
}

void TagCloudPanel::paint(int threshold) {
    QTextCursor cursor(cloudBox_->document());
    // The edit block makes all the inserted entries a single undo step.
    cursor.beginEditBlock();
    QRandomGenerator* random = QRandomGenerator::global();
    const QWidget* box = cloudBox_->viewport();
    const QColor background = box->palette().color(box->backgroundRole());
    for (const TagCloudEntry& entry : std::as_const(cloud_)) {
        // Entries whose incoming is at most the threshold are skipped. With the default 2,
        // incoming 2 is skipped and 3 is painted.
        if (entry.incoming <= threshold)
            continue;
        QTextCharFormat format;
        format.setFontPointSize(entry.fontSize);
        format.setForeground(TagCloud::readableOn(
            QColor(random->bounded(256), random->bounded(256), random->bounded(256)), background));
        cursor.insertText(TagCloud::paintedText(entry), format);
    }
    cursor.endEditBlock();
}
