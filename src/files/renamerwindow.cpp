/*
 * Builds the File renamer window and runs one batch rename. The fields, counters, case buttons and
 * check boxes are read together by pattern(), which refreshExample() turns into the sample name
 * and renameFiles() passes with the stored paths to RenamePlan::make. fill() must come first,
 * because it stores the raw paths that renameFiles() renames and later clears. After a batch that
 * ran, whether or not renames failed, the window resets its list and progress bar, emits renamed()
 * if any file changed and hides itself. A refused plan leaves everything as it was.
 */
#include "files/renamerwindow.h"

#include "files/model/rawpath.h"
#include "platform/fileoperations.h"
#include "ui/dialogs.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStringListModel>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Initial window size in pixels, applied once by the constructor after the layout exists.
constexpr int kClientWidth = 544;
constexpr int kClientHeight = 354;
// At most this many failure lines go into the closing message; the rest are only counted.
constexpr qsizetype kFailuresShown = 10;
// Width cap shared by the counter combo boxes and the start and step spin boxes, which sit in the
// same grid columns.
constexpr int kNumberWidth = 72;

// The caption above a field; as the field's buddy it also names the field for screen readers.
QLabel* caption(QWidget* parent, const char* name, const QString& text, QWidget* field = nullptr) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    if (field) {
        label->setBuddy(field);
        field->setAccessibleName(text);
    }
    return label;
}

// An editable combo offering "none" and "counter"; since the user may type anything, counts()
// decides what the text means.
QComboBox* counterBox(QWidget* parent, const char* name, const QString& initial) {
    auto* box = new QComboBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setEditable(true);
    box->addItems({QStringLiteral("none"), QStringLiteral("counter")});
    box->setCurrentText(initial);
    box->setMaximumWidth(kNumberWidth);
    return box;
}

QSpinBox* numberBox(QWidget* parent, const char* name) {
    auto* box = new QSpinBox(parent);
    box->setObjectName(QLatin1String(name));
    // Start and step accept 0 through 999999999; both begin at 1.
    box->setRange(0, 999999999);
    box->setValue(1);
    box->setMaximumWidth(kNumberWidth);
    return box;
}

// A typed text other than "counter" counts as "none".
bool counts(const QComboBox* box) {
    return box->currentText() == QLatin1String("counter");
}

} // namespace

// Stays on top as its own window. The layout must exist before refreshExample(), which reads every
// field through pattern().
RenamerWindow::RenamerWindow(QWidget* parent) : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("FileRenamerForm"));
    setWindowTitle(QStringLiteral("File renamer"));
    buildLayout();
    resize(kClientWidth, kClientHeight);
    refreshExample();
}

void RenamerWindow::buildLayout() {
    auto* row = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    // Captions go in row 0 and fields in row 1; each counter's start and step captions and boxes
    // fill rows 2 to 5 under that counter's column (1 and 3).
    auto* fields = new QGridLayout;
    fields->setHorizontalSpacing(4);

    prefix_ = new QLineEdit(this);
    prefix_->setObjectName(QStringLiteral("EditPrefix"));
    firstCounter_ = counterBox(this, "ComboBox1", QStringLiteral("none"));
    newName_ = new QLineEdit(QStringLiteral("NewFileName"), this);
    newName_->setObjectName(QStringLiteral("EditNewName"));
    secondCounter_ = counterBox(this, "ComboBox2", QStringLiteral("counter"));
    suffix_ = new QLineEdit(this);
    suffix_->setObjectName(QStringLiteral("EditSuffix"));
    extension_ = new QLineEdit(QStringLiteral("qwe"), this);
    extension_->setObjectName(QStringLiteral("EditExtension"));
    // Disabled to match Keep extension, which starts checked; the toggle connected at the end of
    // buildLayout enables it when that box is cleared.
    extension_->setEnabled(false);
    extension_->setMaximumWidth(40);

    fields->addWidget(caption(this, "Label5", QStringLiteral("prefix"), prefix_), 0, 0);
    fields->addWidget(caption(this, "Label6", QStringLiteral("counter"), firstCounter_), 0, 1);
    fields->addWidget(caption(this, "Label8", QStringLiteral("New name"), newName_), 0, 2);
    fields->addWidget(caption(this, "Label9", QStringLiteral("counter"), secondCounter_), 0, 3);
    fields->addWidget(caption(this, "Label11", QStringLiteral("suffix"), suffix_), 0, 4);
    fields->addWidget(caption(this, "LabelDot", QStringLiteral("."), extension_), 0, 5);
    fields->addWidget(prefix_, 1, 0);
    fields->addWidget(firstCounter_, 1, 1);
    fields->addWidget(newName_, 1, 2);
    fields->addWidget(secondCounter_, 1, 3);
    fields->addWidget(suffix_, 1, 4);
    fields->addWidget(extension_, 1, 5);

    firstStart_ = numberBox(this, "EditStart1");
    firstStep_ = numberBox(this, "EditStep1");
    secondStart_ = numberBox(this, "EditStart2");
    secondStep_ = numberBox(this, "EditStep2");
    fields->addWidget(caption(this, "Label7", QStringLiteral("start at:"), firstStart_), 2, 1);
    fields->addWidget(firstStart_, 3, 1);
    fields->addWidget(caption(this, "Label12", QStringLiteral("step:"), firstStep_), 4, 1);
    fields->addWidget(firstStep_, 5, 1);
    fields->addWidget(caption(this, "Label10", QStringLiteral("start at:"), secondStart_), 2, 3);
    fields->addWidget(secondStart_, 3, 3);
    fields->addWidget(caption(this, "Label13", QStringLiteral("step:"), secondStep_), 4, 3);
    fields->addWidget(secondStep_, 5, 3);
    // Only the text columns grow, and the new name grows twice as fast as prefix and suffix; the
    // counter and extension columns keep their capped widths.
    fields->setColumnStretch(0, 1);
    fields->setColumnStretch(2, 2);
    fields->setColumnStretch(4, 1);
    left->addLayout(fields);
    // The two counters share their captions; screen readers tell them apart.
    firstCounter_->setAccessibleName(QStringLiteral("First counter"));
    secondCounter_->setAccessibleName(QStringLiteral("Second counter"));
    firstStart_->setAccessibleName(QStringLiteral("First counter start at"));
    firstStep_->setAccessibleName(QStringLiteral("First counter step"));
    secondStart_->setAccessibleName(QStringLiteral("Second counter start at"));
    secondStep_->setAccessibleName(QStringLiteral("Second counter step"));
    extension_->setAccessibleName(QStringLiteral("New extension"));

    // Built with no field, so it gets no buddy or accessible name; refreshExample() fills it with
    // pattern().example().
    example_ = caption(this, "LabelExample", QString());
    // Plain text, so a name containing markup-like characters is shown literally instead of being
    // rendered.
    example_->setTextFormat(Qt::PlainText);
    left->addWidget(example_);
    keepExtension_ = new QCheckBox(QStringLiteral("Keep extension"), this);
    keepExtension_->setObjectName(QStringLiteral("CheckBox1"));
    keepExtension_->setChecked(true);
    keepFileName_ = new QCheckBox(QStringLiteral("Keep filename"), this);
    keepFileName_->setObjectName(QStringLiteral("CheckBox2"));
    left->addWidget(keepExtension_);
    left->addWidget(keepFileName_);

    // No radio is checked at start, so checkedId() is -1 until the user picks one, and pattern()
    // reads that as Keep.
    caseGroup_ = new QButtonGroup(this);
    const std::pair<const char*, RenamePattern::Case> cases[] = {
        {"RadioButton1", RenamePattern::Case::Upper},
        {"RadioButton2", RenamePattern::Case::FirstUpper},
        {"RadioButton3", RenamePattern::Case::Lower},
        {"RadioButton4", RenamePattern::Case::Keep},
    };
    const QString caseTexts[] = {QStringLiteral("Convert to UPPER CASE"),
                                 QStringLiteral("First letter to UPPER CASE"),
                                 QStringLiteral("Convert to lower case"), QStringLiteral("Do nothing")};
    for (size_t i = 0; i < std::size(cases); ++i) {
        auto* radio = new QRadioButton(caseTexts[i], this);
        radio->setObjectName(QLatin1String(cases[i].first));
        // The button id is the Case value itself, which pattern() casts back; the order of
        // caseTexts must match cases.
        caseGroup_->addButton(radio, int(cases[i].second));
        left->addWidget(radio);
    }
    renameButton_ = new QPushButton(QStringLiteral("Rename"), this);
    renameButton_->setObjectName(QStringLiteral("SpeedButton1"));
    left->addWidget(renameButton_);
    left->addStretch(1);
    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("ProgressBar1"));
    // A range of 0 to 1 at value 0 shows an empty bar while idle; renameFiles() widens it for a
    // batch and restores this afterwards.
    progress_->setRange(0, 1);
    progress_->setValue(0);
    progress_->setTextVisible(false);
    progress_->setMaximumHeight(12);
    left->addWidget(progress_);
    // The controls column gets twice the stretch of the file list.
    row->addLayout(left, 2);

    listModel_ = new QStringListModel(this);
    list_ = new QListView(this);
    list_->setObjectName(QStringLiteral("ListBox1"));
    list_->setModel(listModel_);
    // Read-only: the list only shows names, and renames go through the pattern.
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setUniformItemSizes(true);
    list_->setMaximumWidth(170);
    list_->setAccessibleName(QStringLiteral("Files to rename"));
    row->addWidget(list_, 1);

    // Only text edits and counter choices redraw the example; the spin boxes, check boxes and case
    // buttons are not connected to it here.
    for (QLineEdit* edit : {prefix_, newName_, suffix_, extension_})
        connect(edit, &QLineEdit::textChanged, this, &RenamerWindow::refreshExample);
    for (QComboBox* box : {firstCounter_, secondCounter_})
        connect(box, &QComboBox::currentTextChanged, this, &RenamerWindow::refreshExample);
    // Keeping the extension or the filename disables the field that would replace it.
    connect(keepExtension_, &QCheckBox::toggled, extension_,
            [this](bool keep) { extension_->setEnabled(!keep); });
    connect(keepFileName_, &QCheckBox::toggled, newName_, [this](bool keep) { newName_->setEnabled(!keep); });
    connect(renameButton_, &QPushButton::clicked, this, &RenamerWindow::renameFiles);
}

void RenamerWindow::refreshExample() {
    example_->setText(pattern().example());
}

// Snapshots the current widget values into a RenamePattern; each call reads them afresh.
RenamePattern RenamerWindow::pattern() const {
    RenamePattern p;
    p.prefix = prefix_->text();
    // Each counter is its on or off state from counts(), its start and its step.
    p.first = {counts(firstCounter_), firstStart_->value(), firstStep_->value()};
    p.newName = newName_->text();
    p.second = {counts(secondCounter_), secondStart_->value(), secondStep_->value()};
    p.suffix = suffix_->text();
    p.extension = extension_->text();
    p.keepExtension = keepExtension_->isChecked();
    p.keepFileName = keepFileName_->isChecked();
    // -1 means no button is checked and maps to Keep; otherwise the id is the Case value assigned
    // in buildLayout.
    p.letterCase = caseGroup_->checkedId() < 0 ? RenamePattern::Case::Keep
                                               : RenamePattern::Case(caseGroup_->checkedId());
    return p;
}

// Replaces the stored batch outright; the list shows shownName() of each path in the same order,
// so row i stays paired with paths_[i].
void RenamerWindow::fill(const QList<QByteArray>& paths) {
    paths_ = paths;
    QStringList shown;
    shown.reserve(paths.size());
    for (const QByteArray& path : paths)
        shown << shownName(path);
    listModel_->setStringList(shown);
}

// Runs on the calling thread, one rename after another; the plan, not this loop, rejects
// conflicting batches before any file changes.
void RenamerWindow::renameFiles() {
    // A batch of zero or one file does nothing, without a message.
    if (paths_.size() < 2)
        return;
    const RenamePlan plan = RenamePlan::make(paths_, pattern());
    // A refusal leaves the paths, the list and the window as they are, so the user can change the
    // pattern and retry.
    if (!plan.refusal.isEmpty()) {
        Dialogs::error(this, plan.refusal);
        return;
    }
    // The maximum is at least 1, because a 0 to 0 range turns the bar into a busy indicator; with
    // 7 steps the bar runs 0 to 7.
    progress_->setRange(0, std::max(1, int(plan.steps.size())));
    qsizetype done = 0;
    QStringList failures;
    for (const RenamePlan::Step& step : plan.steps) {
        // An empty string means success; a failed step is recorded and the loop moves on to the
        // next one.
        const QString error = FileOperations::renameInFolder(step.folder, step.from, step.to);
        if (error.isEmpty())
            ++done;
        else
            failures << oneLine(error);
        progress_->setValue(progress_->value() + 1);
    }
    // Example: 5 steps with 2 failures and 3 unchanged files give "3 files have been renamed.",
    // then the unchanged line, then the two failure lines.
    QString message = QStringLiteral("%1 files have been renamed.").arg(done);
    if (plan.unchanged > 0)
        message += QStringLiteral("\n%1 already had their new names.").arg(plan.unchanged);
    if (!failures.isEmpty()) {
        message += QStringLiteral("\n%1 could not be renamed and keep their names:").arg(failures.size());
        // With 13 failures, 10 lines are listed, followed by "and 3 more".
        for (const QString& failure : failures.mid(0, kFailuresShown))
            message += QLatin1Char('\n') + failure;
        if (failures.size() > kFailuresShown)
            message += QStringLiteral("\nand %1 more").arg(failures.size() - kFailuresShown);
    }
    // Any failure turns the message into a warning.
    if (failures.isEmpty())
        Dialogs::information(this, message);
    else
        Dialogs::warning(this, message);
    // Resets to the idle state even when renames failed; the batch is forgotten, so another Rename
    // needs a new fill().
    progress_->setRange(0, 1);
    progress_->setValue(0);
    paths_.clear();
    listModel_->setStringList({});
    // Only a batch that changed at least one file triggers the re-read.
    if (done > 0)
        Q_EMIT renamed();
    hide();
}

void RenamerWindow::showEvent(QShowEvent* event) {
    // Centred over the main window once, when that window has its size; then where the user left it.
    if (!placed_ && parentWidget()) {
        placed_ = true;
        // Example: a parent window centred at (800, 500) and this 544 by 354 rect, whose centre is
        // (271, 176), put the top-left corner at (529, 324).
        move(parentWidget()->window()->geometry().center() - rect().center());
    }
    QWidget::showEvent(event);
    // Paired with hideEvent, so a listener can track visibility through this one signal.
    Q_EMIT visibilityChanged(true);
}

void RenamerWindow::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    Q_EMIT visibilityChanged(false);
}
