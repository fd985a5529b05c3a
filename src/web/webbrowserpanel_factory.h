#pragma once

#include "web/browserplugin.h"

// Makes the browser on the web engine; the plugin hands this out, tests use it directly.
class WebEngineBrowserFactory final : public BrowserFactory {
public:
    BrowserView* create(BrowserHost& host, const BrowserStart& start, QWidget* parent) override;
};
