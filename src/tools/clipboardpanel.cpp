#include "tools/clipboardpanel.h"

#include "core/mainsettings.h"
#include "tools/model/clipboardlog.h"
#include "tools/thumbnailstrip.h"
#include "ui/dialogs.h"
#include "ui/savefiledialog.h"
#include "ui/textedit.h"
#include "ui/workbench.h"

#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTime>
#include <QVBoxLayout>

namespace {

constexpr int kBarHeight = 67;
constexpr int kClearRightMargin = 20;

QPushButton* barButton(QWidget* bar, const char* name, const QString& caption, const QString& hint = {}) {
    auto* b = new QPushButton(caption, bar);
    b->setObjectName(QLatin1String(name));
    b->setFlat(true);
    b->setToolTip(hint);
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}

} // namespace

ClipboardPanel::ClipboardPanel(Workbench& workbench, QWidget* parent)
    : Panel(PanelId::Clipboard, workbench, parent) {
    // The change notice comes from the display server (no polling); it is only a notice, so listening
    // costs nothing while the switch is off.
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &ClipboardPanel::captureClipboard);
}

void ClipboardPanel::build() {
    log_ = new TextEdit(this);
    log_->setObjectName(QStringLiteral("RichEdit3"));
    log_->setAccessibleName(QStringLiteral("Clipboard texts"));
    log_->setAcceptRichText(false);
    log_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    log_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(log_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { menu_->popup(log_->viewport()->mapToGlobal(pos)); });

    strip_ = new ThumbnailStrip(this);
    strip_->setObjectName(QStringLiteral("ScrollBox3"));
    connect(strip_, &ThumbnailStrip::pictureClicked, this, &ClipboardPanel::pictureOpened);

    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("Panel43"));
    bar->setFixedHeight(kBarHeight);
    buildBar(bar);

    menu_ = new QMenu(this);
    menu_->setObjectName(QStringLiteral("PopupMenu17"));
    menu_->addAction(QStringLiteral("Copy"), log_, &QTextEdit::copy);
    menu_->addAction(QStringLiteral("Clear"), this, &ClipboardPanel::clearLog);
    menu_->addSeparator();
    menu_->addAction(QStringLiteral("Save"), this, &ClipboardPanel::save);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(log_, 1);
    column->addWidget(strip_);
    column->addWidget(bar);
}

void ClipboardPanel::buildBar(QWidget* bar) {
    saveButton_ = barButton(bar, "SpeedButton169", QStringLiteral("Save"));
    monitorBox_ = new QCheckBox(QStringLiteral("Monitor clipboard"), bar);
    monitorBox_->setObjectName(QStringLiteral("CheckBox11"));
    monitorBox_->setChecked(monitoring_);
    auto* help = barButton(bar, "SpeedButton203", QStringLiteral("?"), QStringLiteral("Help"));
    auto* clear = barButton(bar, "SpeedButton168", QStringLiteral("CLEAR"));

    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(3, 0, kClearRightMargin, 0);
    row->setSpacing(8);
    row->addWidget(saveButton_);
    row->addWidget(monitorBox_);
    row->addWidget(help);
    row->addStretch();
    row->addWidget(clear);

    connect(saveButton_, &QAbstractButton::clicked, this, &ClipboardPanel::save);
    connect(monitorBox_, &QCheckBox::toggled, this, &ClipboardPanel::setMonitoring);
    connect(help, &QAbstractButton::clicked, this, &ClipboardPanel::showHelp);
    connect(clear, &QAbstractButton::clicked, this, &ClipboardPanel::clearLog);
}

void ClipboardPanel::applySettings(const MainSettings& settings) {
    setMonitoring(settings.clipboard);
}

void ClipboardPanel::storeSettings(MainSettings& settings) const {
    settings.clipboard = monitoring_;
}

void ClipboardPanel::setMonitoring(bool on) {
    monitoring_ = on;
    if (monitorBox_)
        monitorBox_->setChecked(on);
}

QTextEdit* ClipboardPanel::log() {
    ensureBuilt();
    return log_;
}

ThumbnailStrip* ClipboardPanel::thumbnails() {
    ensureBuilt();
    return strip_;
}

void ClipboardPanel::captureClipboard() {
    if (!monitoring_)
        return;
    const ClipboardContent content = ClipboardLog::read(QGuiApplication::clipboard()->mimeData());
    if (!content.text && !content.hasPicture)
        return;
    ensureBuilt();
    if (content.text)
        appendLines(ClipboardLog::entryLines(QTime::currentTime(), *content.text));
    if (content.hasPicture)
        addPicture(content.picture);
}

void ClipboardPanel::appendLines(const QStringList& lines) {
    QTextCursor cursor(log_->document());
    cursor.movePosition(QTextCursor::End);
    cursor.beginEditBlock();
    // Inserted as plain text: a copied text that looks like markup stays as it was copied.
    bool first = log_->document()->isEmpty();
    for (const QString& line : lines) {
        if (!first)
            cursor.insertBlock();
        first = false;
        cursor.insertText(line);
    }
    cursor.endEditBlock();
    log_->verticalScrollBar()->setValue(log_->verticalScrollBar()->maximum());
}

void ClipboardPanel::addPicture(const QImage& picture) {
    if (!strip_->addPicture(picture)) {
        if (!fullReported_)
            workbench().setStatusLine(
                QStringLiteral("The clipboard panel holds %1 pictures; further pictures are not kept.")
                    .arg(ClipboardLog::kMaxPictures));
        fullReported_ = true;
        return;
    }
    saveButton_->setText(QString::number(strip_->count()));
}

void ClipboardPanel::save() {
    ensureBuilt();
    const QString chosen = SaveFileDialog::saveFileName(this, QStringLiteral("Save"), QString(), QString());
    if (chosen.isEmpty())
        return;
    const QString path = ClipboardLog::saveName(chosen);
    // The dialog asked about the name it was given; a file behind the added ".txt" is asked about here.
    if (path != chosen && QFileInfo::exists(path) &&
        !Dialogs::confirm(this, QStringLiteral("%1 already exists.\nDo you want to replace it?")
                                    .arg(QDir::toNativeSeparators(path))))
        return;
    QString error;
    if (!ClipboardLog::save(path, log_->toPlainText(), &error))
        Dialogs::error(this, QStringLiteral("Could not save the clipboard texts to %1: %2\nThe texts stay in "
                                            "the window.")
                                 .arg(QDir::toNativeSeparators(path), error));
}

void ClipboardPanel::clearLog() {
    ensureBuilt();
    log_->clear();
}

void ClipboardPanel::showHelp() {
    Dialogs::information(this,
                         QStringLiteral("Here you may store text and images from your clipboard. To do "
                                        "this, check \"Monitor clipboard\" and copy some image or text."));
}
