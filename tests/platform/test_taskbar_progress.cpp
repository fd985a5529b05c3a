/*
 * Checks TaskbarProgress::report by catching the Update signal of the Unity launcher-entry
 * interface from any sender and path on the session bus. Each signal carries the application's URI
 * and a map of properties; three reports in turn check a plain value, a value clamped to 1 and a
 * negative value that hides progress.
 */
#include "platform/taskbarprogress.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QSignalSpy>
#include <QTest>

// Receives what docks and task managers would see.
class LauncherListener : public QObject {
    Q_OBJECT
public:
    QList<QVariantList> updates;
public Q_SLOTS:
    void update(const QDBusMessage& message) { updates.append(message.arguments()); }
};

class TestTaskbarProgress : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void reportsProgressAndHidesIt();
};

void TestTaskbarProgress::reportsProgressAndHidesIt() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    QVERIFY(bus.isConnected());
    LauncherListener listener;
    // An empty service and path match any sender and any object.
    QVERIFY(bus.connect(QString(), QString(), "com.canonical.Unity.LauncherEntry", "Update", &listener,
                        SLOT(update(QDBusMessage))));
    // The second argument of update i is its property map.
    auto properties = [&](int i) { return qdbus_cast<QVariantMap>(listener.updates[i][1]); };
    // One at a time: the bus does not promise to hand over signals sent in a burst in order.
    TaskbarProgress::report("trevalon-player", 0.25);
    QTRY_COMPARE(listener.updates.size(), 1);
    QCOMPARE(listener.updates[0][0].toString(), QStringLiteral("application://trevalon-player.desktop"));
    QCOMPARE(properties(0).value("progress").toDouble(), 0.25);
    QCOMPARE(properties(0).value("progress-visible").toBool(), true);
    TaskbarProgress::report("trevalon-player", 7.0);
    QTRY_COMPARE(listener.updates.size(), 2);
    QCOMPARE(properties(1).value("progress").toDouble(), 1.0); // clamped
    TaskbarProgress::report("trevalon-player", -1.0);
    QTRY_COMPARE(listener.updates.size(), 3);
    // A negative value hides the bar and sends no progress at all.
    QCOMPARE(properties(2).value("progress-visible").toBool(), false);
    QVERIFY(!properties(2).contains("progress"));
}

QTEST_GUILESS_MAIN(TestTaskbarProgress)
#include "test_taskbar_progress.moc"
