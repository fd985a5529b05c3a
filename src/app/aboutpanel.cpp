/*
 * Builds the about panel lazily: the constructor only makes the radio group of animation choices
 * and hooks the workbench's UI tick, while build adds the fixed-size info box with its logo, name,
 * version, four link labels and a hide button. Each tick while the panel is visible steps the
 * animation with the ticked choice and repaints, and paintEvent copies the animation's surface
 * over the whole panel. The workbench is asked for ticks on show and released on hide, and every
 * resize after build resizes the surface and re-centres the box.
 */
#include "app/aboutpanel.h"

#include "ui/dialogs.h"
#include "ui/workbench.h"

#include <QAction>
#include <QActionGroup>
#include <QDesktopServices>
#include <QLabel>
#include <QPainter>
#include <QRandomGenerator>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// The href is a bare "#": a click only fires linkActivated, and each handler connected in build
// ignores that argument. The text is HTML-escaped so a label holding '<' or '&' shows as written.
QString linkText(const QString& text) {
    return QStringLiteral("<a href=\"#\" style=\"color:#7fc4ff\">%1</a>").arg(text.toHtmlEscaped());
}

} // namespace

AboutPanel::AboutPanel(Workbench& workbench, QWidget* parent) : Panel(PanelId::About, workbench, parent) {
    // The animation surface is drawn over the whole panel in paintEvent, so Qt need not clear the
    // background before each paint.
    setAttribute(Qt::WA_OpaquePaintEvent);
    choiceGroup_ = new QActionGroup(this);
    const char* names[] = {"Evolution1", "Evolution2", "Evolution3", "Evolution4"};
    const char* texts[] = {"Evolution", "Evolution2", "Evolution3", "Evolution4"};
    // Index i of choiceActions_ is the Choice value i that tickedChoice returns; object names and
    // visible texts differ only for the first entry.
    for (int i = 0; i < AboutAnimation::kChoiceCount; ++i) {
        auto* action = new QAction(QLatin1String(texts[i]), this);
        action->setObjectName(QLatin1String(names[i]));
        action->setCheckable(true);
        choiceGroup_->addAction(action);
        choiceActions_[size_t(i)] = action;
    }
    // Ticking the first action gives the exclusive group one checked entry from the start, so
    // tickedChoice's fallback is reached only if all of them get unticked.
    choiceActions_[0]->setChecked(true);
    // Connected for the panel's whole life; tick itself drops every timeout that arrives while the
    // panel is hidden.
    connect(workbench.uiTick(), &QTimer::timeout, this, &AboutPanel::tick);
}

void AboutPanel::build() {
    infoBox_ = new QFrame(this);
    infoBox_->setObjectName(QStringLiteral("AboutBox"));
    // The fixed size lets centreInfoBox and the hide button work with 250 by 353 without waiting
    // for a layout pass.
    infoBox_->setFixedSize(250, 353);
    infoBox_->setAutoFillBackground(true);
    infoBox_->setStyleSheet(QStringLiteral(
        "#AboutBox { background: #1b1f1b; border: 1px solid #3a3f3a; border-radius: 6px; }"
        "QLabel { color: #d0d0d0; } QLabel[link=\"true\"] { color: #7fc4ff; text-decoration: underline; }"));
    auto* layout = new QVBoxLayout(infoBox_);
    layout->setContentsMargins(16, 28, 16, 16);
    layout->setSpacing(10);
    auto* logo = new QLabel(infoBox_);
    logo->setPixmap(QIcon(QStringLiteral(":/icons/app.svg")).pixmap(96, 96));
    logo->setAlignment(Qt::AlignCenter);
    auto* name = new QLabel(QStringLiteral("Trevalon Player"), infoBox_);
    name->setAlignment(Qt::AlignCenter);
    QFont nameFont = name->font();
    nameFont.setPointSize(16);
    nameFont.setBold(true);
    name->setFont(nameFont);
    auto* version = new QLabel(QStringLiteral("3.7"), infoBox_);
    version->setAlignment(Qt::AlignCenter);
    layout->addWidget(logo);
    layout->addWidget(name);
    layout->addWidget(version);
    auto addLink = [&](const QString& text, const char* objectName, auto onClick) {
        auto* label = new QLabel(linkText(text), infoBox_);
        label->setObjectName(QLatin1String(objectName));
        label->setAlignment(Qt::AlignCenter);
        label->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
        // The lambdas take no arguments; Qt drops the href string that linkActivated carries.
        connect(label, &QLabel::linkActivated, this, onClick);
        layout->addWidget(label);
        return label;
    };
    addLink(QStringLiteral("trevalon-player.org"), "WebLink",
            [] { QDesktopServices::openUrl(QUrl(QLatin1String(kWebAddress))); });
    addLink(QStringLiteral("team@trevalon-player.org"), "ContactLink",
            [] { QDesktopServices::openUrl(QUrl(QLatin1String(kContactAddress))); });
    addLink(QStringLiteral("Terms"), "Label19", [this] { showTerms(); });
    helpLink_ = addLink(QStringLiteral("Help"), "Label20", [this] { Q_EMIT helpRequested(); });
    // helpLink_ exists only from here on, so the flag stored by calls to setHelpAvailable made
    // before build is re-applied to the new link.
    setHelpAvailable(helpAvailable_);
    layout->addStretch(1);

    auto* hide = new QToolButton(infoBox_);
    hide->setObjectName(QStringLiteral("AboutHide"));
    hide->setText(QStringLiteral("x"));
    hide->setAutoRaise(true);
    // Top-right corner of the 250-wide box: x = 250 - 24 = 226, a 22 by 22 button with 2 pixels to
    // spare, inside the 28-pixel top margin the layout leaves free.
    hide->setGeometry(infoBox_->width() - 24, 2, 22, 22);
    connect(hide, &QToolButton::clicked, infoBox_, &QWidget::hide);
    infoBox_->show(); // placed by hand: built while the panel shows, it would stay hidden otherwise
    // The animation's surface is as large as the panel: it is made when the panel first shows.
    animation_.resize(size());
    centreInfoBox();
}

AboutAnimation::Choice AboutPanel::tickedChoice() const {
    for (int i = 0; i < AboutAnimation::kChoiceCount; ++i) {
        if (choiceActions_[size_t(i)]->isChecked())
            return static_cast<AboutAnimation::Choice>(i);
    }
    // Reached only when no action of the group is checked.
    return AboutAnimation::Choice::Shapes;
}

void AboutPanel::chosen() {
    // Untick, then toggle: the radio group leaves exactly this one ticked.
    QAction* pick = choiceActions_[QRandomGenerator::global()->bounded(AboutAnimation::kChoiceCount)];
    pick->setChecked(false);
    pick->toggle();
    // centreInfoBox dereferences infoBox_, which only build sets, so the panel must be built
    // before it runs.
    ensureBuilt();
    centreInfoBox();
}

void AboutPanel::showInfoBox() {
    ensureBuilt();
    infoBox_->show();
    centreInfoBox();
}

QString AboutPanel::termsText() {
    const QStringList lines{
        QStringLiteral("By using this program, you agree to the following terms: "),
        QStringLiteral(" - "),
        QStringLiteral(" - "),
        QStringLiteral(" - "),
        QStringLiteral(" - This program is 100% portable."),
        QStringLiteral(" - "),
        QString(),
        QString(55, u'_'),
        QString(),
        QStringLiteral("The program is provided as is, without warranty of any kind."),
    };
    // The empty entries give blank lines: around the 55 underscores the joined text holds two
    // carriage returns in a row on each side.
    return lines.join(u'\r');
}

void AboutPanel::showTerms() {
    Dialogs::information(this, termsText());
}

void AboutPanel::setHelpAvailable(bool available) {
    helpAvailable_ = available;
    // Before build helpLink_ is null; the flag is only stored here and applied by build.
    if (!isBuilt())
        return;
    const QString text = QStringLiteral("Help");
    helpLink_->setText(available ? linkText(text) : text);
    helpLink_->setEnabled(available);
}

void AboutPanel::tick() {
    // While hidden the animation does not advance and nothing is repainted.
    if (!isVisible())
        return;
    animation_.step(tickedChoice());
    update();
}

void AboutPanel::centreInfoBox() {
    // The box is placed by hand, so the panel keeps room for all of it; the window scrolls sideways.
    setMinimumWidth(infoBox_->width());
    infoBox_->move(qMax(0, (width() - infoBox_->width()) / 2), qMax(0, (height() - infoBox_->height()) / 2));
}

void AboutPanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(0, 0, animation_.surface());
}

void AboutPanel::showEvent(QShowEvent* event) {
    Panel::showEvent(event);
    // The panel needs the UI tick only while shown; hideEvent withdraws the request.
    workbench().needTicks(this, true);
}

void AboutPanel::hideEvent(QHideEvent* event) {
    Panel::hideEvent(event);
    workbench().needTicks(this, false);
}

void AboutPanel::resizeEvent(QResizeEvent* event) {
    Panel::resizeEvent(event);
    // Before build there is no box to centre, and build sizes the surface itself.
    if (!isBuilt())
        return;
    animation_.resize(size());
    centreInfoBox();
}
