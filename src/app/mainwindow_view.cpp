// The window's views, sizes, scale, touch mode and colours.
#include "app/chooserbar.h"
#include "app/mainmenu.h"
#include "app/mainwindow.h"
#include "app/onscreenkeyboard.h"
#include "core/colorvalue.h"
#include "core/viewrules.h"
#include "files/filepanel.h"
#include "ui/panel.h"

#include <QAction>
#include <QApplication>
#include <QGridLayout>
#include <QScreen>
#include <QSplitter>
#include <QWindow>

namespace {
constexpr int kDefaultWidth = 1050;
constexpr int kDefaultHeight = 810;
constexpr int kDefaultFilePanelWidth = 220;

QFont scaledFont(QFont font, bool up) {
    const qreal factor = up ? 1.25 : 0.8;
    if (font.pixelSize() > 0)
        font.setPixelSize(qMax(1, qRound(font.pixelSize() * factor)));
    else
        font.setPointSizeF(qMax(1.0, font.pointSizeF() * factor));
    return font;
}

} // namespace

void MainWindow::setChooserBarTop(bool top) {
    auto* grid = static_cast<QGridLayout*>(body_->layout());
    grid->removeWidget(chooserBar_);
    if (top)
        grid->addWidget(chooserBar_, 0, 0, 1, 2);
    else
        grid->addWidget(chooserBar_, 1, 1);
    chooserBar_->setTop(top);
}

void MainWindow::setTouchMode(bool touch) {
    touch_ = touch;
    if (menu_->touch->isChecked() != touch)
        menu_->touch->setChecked(touch);
    filePanel_->setTouchMode(touch);
    for (Panel* p : panels_)
        p->setTouchMode(touch);
}

void MainWindow::applyStyle(int number) {
    const ViewRules::FilePanelStyle style = ViewRules::style(number);
    settingsPanel_->setColor(SettingsPanel::ColorKey::FileManagerBack, style.background);
    settingsPanel_->setColor(SettingsPanel::ColorKey::FileManagerText, style.text);
    changeStyle();
}

void MainWindow::changeStyle() {
    filePanel_->applyStyle(settingsPanel_->color(SettingsPanel::ColorKey::FileManagerBack),
                           settingsPanel_->color(SettingsPanel::ColorKey::FileManagerText));
}

void MainWindow::onColorChanged(SettingsPanel::ColorKey key, quint32 value) {
    switch (key) {
    case SettingsPanel::ColorKey::ControlPanel:
        chooserBar_->setBackground(ColorValue::toQColor(value));
        break;
    case SettingsPanel::ColorKey::FileManagerText:
    case SettingsPanel::ColorKey::FileManagerBack:
        changeStyle();
        break;
    default:
        break;
    }
    const MainSettings s = collectSettings();
    for (Panel* p : panels_)
        p->applyColors(s);
}

void MainWindow::toggleKeyboard() {
    keyboard_->toggle();
}

void MainWindow::toggleFilePanel() {
    const bool show = filePanel_->isHidden();
    filePanel_->setVisible(show);
    menu_->filePanel->setChecked(show);
    if (show && filePanel_->width() < 30) {
        setFilePanelWidth(150);
    }
}

void MainWindow::centreForCurrentSize() {
    // A window taller or wider than the screen starts at its top left corner, so the title and the
    // menu bar stay in reach.
    const QRect screen = this->screen()->availableGeometry();
    move(screen.x() + qMax(0, (screen.width() - width()) / 2),
         screen.y() + qMax(0, (screen.height() - height()) / 2));
}

void MainWindow::defaultView() {
    centreForCurrentSize();
    showNormal();
    resize(kDefaultWidth, kDefaultHeight);
    filePanel_->show();
    menu_->filePanel->setChecked(true);
    setFilePanelWidth(kDefaultFilePanelWidth);
    filePanel_->setFolderAreaHeight(ViewRules::kDefaultFolderAreaHeight);
}

void MainWindow::setFullscreenView(bool on) {
    // Told to the window system directly: QWidget::setWindowFlag() would re-create the native window,
    // and the video's native child window would stay behind with the old one.
    const Qt::WindowFlags flags = windowFlags().setFlag(Qt::WindowStaysOnTopHint, on);
    overrideWindowFlags(flags);
    if (QWindow* native = windowHandle())
        native->setFlags(flags);
    needTicks(this, on); // the tick pins the window to the corner while "Fullscreen" is ticked
    if (on) {
        showNormal();
        const QRect screen = this->screen()->geometry();
        move(screen.topLeft());
        resize(screen.size());
    } else {
        showNormal();
        defaultView();
    }
    show();
}

void MainWindow::pinFullscreen() {
    if (menu_->fullscreen->isChecked() && pos() != screen()->geometry().topLeft())
        move(screen()->geometry().topLeft());
}

void MainWindow::fileManagerView() {
    filePanel_->show();
    menu_->filePanel->setChecked(true);
    const int panelWidth = 800;
    const int needed = panelWidth + chooserBar_->width();
    if (width() < needed)
        resize(needed + 25, height());
    setFilePanelWidth(panelWidth);
}

void MainWindow::audioPlayerView() {
    if (filePanel_->isVisible())
        toggleFilePanel();
    resize(800, 750);
    choosePanel(PanelId::MediaPlayer);
}

void MainWindow::scale(bool up) {
    // Every window of the program scales by the same factor: positions, sizes and fonts. Each control
    // takes its scaled font itself, since under the style sheet controls stop following their parent's
    // font; the application font scales too, for the windows and controls made later.
    QList<std::pair<QWidget*, QFont>> fonts;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        fonts.append({w, scaledFont(w->font(), up)});
        for (QWidget* child : w->findChildren<QWidget*>())
            fonts.append({child, scaledFont(child->font(), up)});
    }
    QApplication::setFont(scaledFont(QApplication::font(), up));
    for (const auto& [w, font] : fonts)
        w->setFont(font);
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isMaximized())
            w->setGeometry(ViewRules::scaled(w->x(), up), ViewRules::scaled(w->y(), up),
                           ViewRules::scaled(w->width(), up), ViewRules::scaled(w->height(), up));
    }
    filePanel_->rowsFollowFonts();
    for (Panel* p : panels_)
        p->rowsFollowFonts();
}

void MainWindow::restoreFromTray() {
    if (isMinimized())
        showNormal();
    show();
    raise();
    activateWindow();
}

void MainWindow::setFilePanelWidth(int width) {
    // A window that is still growing applies the width once its new size has arrived.
    pendingFilePanelWidth_ = width;
    applyPendingFilePanelWidth();
}

void MainWindow::applyPendingFilePanelWidth() {
    if (pendingFilePanelWidth_ <= 0)
        return;
    const int total = splitter_->width() - splitter_->handleWidth();
    splitter_->setSizes({pendingFilePanelWidth_, qMax(0, total - pendingFilePanelWidth_)});
    if (!isVisible() || total > pendingFilePanelWidth_)
        pendingFilePanelWidth_ = 0;
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    applyPendingFilePanelWidth();
    menu_->applyWidth(width());
}
