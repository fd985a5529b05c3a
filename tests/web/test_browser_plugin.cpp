// The browser as the program gets it: the plugin file loaded by the panel's own loader, not linked in,
// so a plugin that fails to load or lacks a symbol fails here.
#include "../support/fake_workbench.h"
#include "support/loopbackserver.h"
#include "web/webbrowserpanel.h"

#include <QApplication>
#include <QLabel>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

class TestBrowserPlugin : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void pluginOpensAPage() {
        LoopbackServer server;
        server.add("/p", "<html><head><title>From the plugin</title></head><body>plugin page</body></html>");
        QTemporaryDir folder;
        FakeWorkbench workbench(folder.path());
        WebBrowserPanel panel(workbench);
        panel.resize(900, 600);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        const auto* missing = panel.findChild<QLabel*>("BrowserMissing");
        QVERIFY2(!missing, missing ? qPrintable(missing->text()) : "");
        QVERIFY(panel.view());

        const QString address = server.url("/p").toString();
        panel.openInNewTab(address);
        auto* tabs = panel.findChild<QTabWidget*>("PageControl3");
        QVERIFY(tabs);
        QCOMPARE(tabs->count(), 2);
        QTRY_COMPARE_WITH_TIMEOUT(tabs->tabText(1), QString("From the plugin"), 30000);
        QCOMPARE(panel.view()->tabAddresses(), QStringList{address});
        QVERIFY(server.requested.contains("/p"));
    }
};

QTEST_MAIN(TestBrowserPlugin)
#include "test_browser_plugin.moc"
