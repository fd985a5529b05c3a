#include "media/mediaplayerpanel.h"

MediaPlayerPanel::MediaPlayerPanel(Workbench& workbench, QWidget* parent)
    : Panel(PanelId::MediaPlayer, workbench, parent) {
    showPanelName();
}
