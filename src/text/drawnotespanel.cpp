/*
 * Gives a screen-sized pad a floating tool bar, building its widgets only when first needed.
 * chosen() builds them if necessary, then prepareSurface reloads the picture from the file unless
 * it holds unsaved strokes, sets the pen and places the bar. DrawingSurface forwards presses and
 * moves to the shared notes_ object and repaints what each call returns. penSize_ and penColor_
 * are what settings read and write; applyPen pushes them, or the eraser's width and background, to
 * notes_. The bar sits outside the layout and is moved to the bottom on every resize.
 */
#include "text/drawnotespanel.h"

#include "core/colorvalue.h"
#include "core/mainsettings.h"
#include "ui/dialogs.h"
#include "ui/workbench.h"

#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// The bar's width is also the panel's minimum width; the gap is the space left below the bar.
constexpr int kToolBarWidth = 415;
constexpr int kToolBarHeight = 67;
constexpr int kToolBarGap = 20;

// `Image15`: shows the pad at its natural size and turns presses and moves into strokes. A finger or a
// pen reaches it as the mouse events the platform makes of them.
class DrawingSurface final : public QWidget {
public:
    // Opaque painting is right because paintEvent covers the whole rectangle with the picture.
    // Blocking the context menu lets a right press reach mousePressEvent as a stroke.
    DrawingSurface(DrawNotes& notes, QWidget* parent) : QWidget(parent), notes_(notes) {
        setObjectName(QStringLiteral("Image15"));
        setAccessibleName(QStringLiteral("Drawing"));
        setAttribute(Qt::WA_OpaquePaintEvent);
        setContextMenuPolicy(Qt::PreventContextMenu);
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        // The surface has the picture's size, so the damaged rectangle uses the same coordinates
        // in both.
        painter.drawImage(event->rect(), notes_.picture(), event->rect());
    }
    void mousePressEvent(QMouseEvent* event) override {
        // Both left and right draw; other buttons are ignored. Whatever press returns is
        // repainted.
        if (event->button() != Qt::LeftButton && event->button() != Qt::RightButton)
            return;
        update(notes_.press(event->position().toPoint()));
    }
    // Without mouse tracking, which is never turned on, moves arrive only while a button is held.
    void mouseMoveEvent(QMouseEvent* event) override { update(notes_.moveTo(event->position().toPoint())); }
    void mouseReleaseEvent(QMouseEvent*) override { notes_.release(); }

private:
    DrawNotes& notes_;
};

QPushButton* textButton(const QString& caption, const char* name, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    // 64 wide and 12 pixels shorter than the bar: 67 - 12 = 55.
    button->setFixedSize(64, kToolBarHeight - 12);
    return button;
}

QPixmap swatch(const QColor& color) {
    QPixmap pixmap(16, 16);
    pixmap.fill(color);
    // The temporary painter draws a one-pixel outline with its default pen and ends before the
    // pixmap is returned.
    QPainter(&pixmap).drawRect(0, 0, 15, 15);
    return pixmap;
}

// The colour list shows a colour's name without its "cl"; a stored colour without a name gets an entry.
void fillColorBox(QComboBox* box, quint32 current) {
    box->clear();
    for (const auto& [name, value] : ColorValue::boxColors())
        box->addItem(swatch(ColorValue::toQColor(value)), name.mid(2), value);
    int index = box->findData(current);
    if (index < 0) {
        // A colour that is not listed goes first, labelled with its encoded text.
        box->insertItem(0, swatch(ColorValue::toQColor(current)), ColorValue::encode(current), current);
        index = 0;
    }
    box->setCurrentIndex(index);
}

} // namespace

DrawNotesPanel::DrawNotesPanel(Workbench& workbench, QWidget* parent)
    : Panel(PanelId::DrawNotes, workbench, parent) {}

void DrawNotesPanel::applySettings(const MainSettings& settings) {
    // An unreadable size falls back to 5. Widgets are updated only once built; otherwise build
    // reads these fields.
    penSize_ = DrawNotes::parsePenSize(settings.penSize).value_or(5);
    penColor_ = settings.penColor;
    if (isBuilt()) {
        penSizeBox_->setCurrentText(QString::number(penSize_));
        fillColorBox(colorBox_, penColor_);
        applyPen();
    }
}

void DrawNotesPanel::storeSettings(MainSettings& settings) const {
    // The size in use: text typed into the box but never accepted is not kept.
    settings.penSize = QString::number(penSize_);
    settings.penColor = penColor_;
}

void DrawNotesPanel::build() {
    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("ScrollBox2"));
    surface_ = new DrawingSurface(notes_, scroll_);
    scroll_->setWidget(surface_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll_);

    toolBar_ = new QWidget(this);
    toolBar_->setObjectName(QStringLiteral("Panel44"));
    toolBar_->setFixedSize(kToolBarWidth, kToolBarHeight);
    // The bar floats over the pad outside the layout: a narrower panel would cut its right end off.
    setMinimumWidth(kToolBarWidth);
    toolBar_->setAutoFillBackground(true);
    auto* save = textButton(QStringLiteral("Save!"), "SpeedButton172", toolBar_);
    auto* clear = textButton(QStringLiteral("CLEAR"), "SpeedButton173", toolBar_);
    eraser_ = textButton(QStringLiteral("Eraser"), "SpeedButton178", toolBar_);
    eraser_->setCheckable(true);

    penSizeBox_ = new QComboBox(toolBar_);
    penSizeBox_->setObjectName(QStringLiteral("ComboBox16"));
    penSizeBox_->setEditable(true);
    penSizeBox_->addItems(DrawNotes::penSizeChoices());
    penSizeBox_->setCurrentText(QString::number(penSize_));
    colorBox_ = new QComboBox(toolBar_);
    colorBox_->setObjectName(QStringLiteral("ColorBox2"));
    fillColorBox(colorBox_, penColor_);

    auto* row = new QHBoxLayout(toolBar_);
    row->setContentsMargins(4, 4, 4, 4);
    row->addWidget(save);
    row->addWidget(clear);
    row->addWidget(eraser_);
    // Each label is its box's buddy and lends its text as the accessible name, also to the
    // editable box's line edit. The colour column takes the spare width.
    for (auto [caption, name, box] :
         {std::tuple{"Pen size:", "Label70", penSizeBox_}, std::tuple{"Pen Color:", "Label71", colorBox_}}) {
        auto* label = new QLabel(QLatin1String(caption), toolBar_);
        label->setObjectName(QLatin1String(name));
        label->setBuddy(box);
        box->setAccessibleName(label->text());
        if (QLineEdit* edit = box->lineEdit())
            edit->setAccessibleName(label->text());
        auto* column = new QVBoxLayout;
        column->addWidget(label);
        column->addWidget(box);
        row->addLayout(column, box == colorBox_ ? 1 : 0);
    }
    // Built while the panel is being shown: children must be shown now, not at the next turn of the loop.
    scroll_->show();
    toolBar_->show();
    // Raised so it stays above the scroll area created before it.
    toolBar_->raise();

    connect(save, &QPushButton::clicked, this, &DrawNotesPanel::saveDrawing);
    connect(clear, &QPushButton::clicked, this, &DrawNotesPanel::clearDrawing);
    connect(eraser_, &QPushButton::toggled, this, &DrawNotesPanel::applyPen);
    // textActivated covers list picks and Enter, and editingFinished covers focus leaving;
    // setPenSizeText drops the repeat.
    connect(penSizeBox_, &QComboBox::textActivated, this, &DrawNotesPanel::setPenSizeText);
    connect(penSizeBox_->lineEdit(), &QLineEdit::editingFinished, this,
            [this] { setPenSizeText(penSizeBox_->currentText()); });
    connect(colorBox_, &QComboBox::currentIndexChanged, this, [this](int index) {
        // The index is -1 while fillColorBox clears the box.
        if (index < 0)
            return;
        penColor_ = colorBox_->itemData(index).toUInt();
        // The current width is kept.
        notes_.setPen(notes_.penWidth(), ColorValue::toQColor(penColor_));
    });
}

QString DrawNotesPanel::filePath() const {
    return DrawNotes::filePath(workbench().programFolder());
}

void DrawNotesPanel::chosen() {
    ensureBuilt();
    prepareSurface();
}

void DrawNotesPanel::prepareSurface() {
    // Strokes not saved yet stay when the user comes back; otherwise the pad shows the file again.
    if (!notes_.isModified()) {
        // The pad is screen-sized; an empty result means the file was read.
        const QString problem = notes_.load(screen()->size(), filePath());
        if (!problem.isEmpty()) {
            const QString message = QStringLiteral("Could not read the drawing \"%1\": %2")
                                        .arg(QDir::toNativeSeparators(filePath()), problem);
            workbench().setStatusLine(message);
            // The status line shows every time, but the box only for a new problem. A good load
            // empties reportedProblem_, so a recurrence shows again.
            if (problem != reportedProblem_)
                Dialogs::error(this,
                               message + QStringLiteral("\nThe file is left as it is and \"Save!\" does "
                                                        "not save over it."));
        }
        reportedProblem_ = problem;
        // The scroll area scrolls when the picture exceeds its viewport.
        surface_->setFixedSize(notes_.picture().size());
        surface_->update();
    }
    applyPen();
    placeToolBar();
}

void DrawNotesPanel::applyPen() {
    // The eraser paints in the background colour, wider by kEraserExtra.
    if (eraser_->isChecked())
        notes_.setPen(penSize_ + DrawNotes::kEraserExtra, DrawNotes::background());
    else
        notes_.setPen(penSize_, ColorValue::toQColor(penColor_));
}

void DrawNotesPanel::setPenSizeText(const QString& text) {
    // Enter in the box reports both an activation and the end of editing: one is enough.
    if (text.trimmed() == QString::number(penSize_))
        return;
    const std::optional<int> size = DrawNotes::parsePenSize(text);
    if (!size) {
        Dialogs::error(this, QStringLiteral("'%1' is not a valid pen size (a whole number from 1 to %2)")
                                 .arg(text)
                                 .arg(DrawNotes::kMaxPenSize));
        // Invalid text is replaced by the size in use.
        penSizeBox_->setCurrentText(QString::number(penSize_));
        return;
    }
    penSize_ = *size;
    // As the list always did, the new width applies to the eraser too until it is toggled again.
    notes_.setPen(penSize_, notes_.penColor());
}

void DrawNotesPanel::saveDrawing() {
    if (!Dialogs::confirm(this, QStringLiteral("Save?")))
        return;
    // An empty result means the drawing was saved.
    const QString problem = notes_.save(filePath());
    if (!problem.isEmpty())
        Dialogs::error(this, QStringLiteral("Could not save the drawing to \"%1\": %2\nThe drawing is kept "
                                            "here; nothing else was changed.")
                                 .arg(QDir::toNativeSeparators(filePath()), problem));
}

void DrawNotesPanel::clearDrawing() {
    notes_.clear();
    surface_->update();
}

void DrawNotesPanel::scrollByWheel(int delta) {
    QScrollBar* bar = scroll_->verticalScrollBar();
    // A positive delta scrolls up: 120 at 500 gives 380, and the bar clamps to its range.
    bar->setValue(bar->value() - delta);
}

void DrawNotesPanel::placeToolBar() {
    if (toolBar_)
        toolBar_->move(0, height() - kToolBarHeight - kToolBarGap);
}

void DrawNotesPanel::resizeEvent(QResizeEvent* event) {
    Panel::resizeEvent(event);
    placeToolBar();
}
