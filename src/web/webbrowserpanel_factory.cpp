#include "web/webbrowserpanel_factory.h"

#include "web/webbrowserpanel_generated.h"
#include "web/webbrowserpanel_view.h"

#include <unistd.h>

BrowserView* WebEngineBrowserFactory::create(BrowserHost& host, const BrowserStart& start, QWidget* parent) {
    // The renderers run in the sandbox, except for root, where Chromium refuses to start with it.
    if (::geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    GeneratedPages::registerScheme();
    return new BrowserWidget(host, start, parent);
}
