// The entry point of the plugin `trevalon-browser`.
#include "web/browserplugin.h"
#include "web/webbrowserpanel_factory.h"

#include <QObject>

// Exposes the wrapped factory to QPluginLoader under TrevalonBrowserFactory_iid; loadBrowserPlugin
// casts the instance to BrowserFactory.
class BrowserPlugin final : public QObject, public BrowserFactory {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID TrevalonBrowserFactory_iid)
    Q_INTERFACES(BrowserFactory)
public:
    // Forwards unchanged to the held WebEngineBrowserFactory.
    BrowserView* create(BrowserHost& host, const BrowserStart& start, QWidget* parent) override {
        return factory_.create(host, start, parent);
    }

private:
    WebEngineBrowserFactory factory_;
};

#include "webbrowserpanel_plugin.moc"
