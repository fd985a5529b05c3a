#include "platform/hotkeys.h"
#include "platform/hotkeys_portal.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace {

// The portal's well-known name, object path and shortcut interface; FakePortal claims the name and
// serves the path and everything below it.
const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");

// The desktop's portal as the program sees it, on a connection of its own on the test's private bus.
// It binds every shortcut asked for except those in `refused`, and answers each request through the
// Request object's Response signal, as the portal does.
class FakePortal final : public QDBusVirtualObject {
public:
    // Ids that BindShortcuts leaves out of its result; they are still recorded in triggers.
    QStringList refused;
    QMap<QString, QString> triggers; // shortcut id -> preferred trigger, as asked
    // Handle of the latest CreateSession, built from the caller's unique name and its
    // session_handle_token in the same way respond builds request paths.
    QString session;
    // Object paths on which Close was called, in order; after disable the test expects exactly the
    // session handle here.
    QStringList closed;

    // A named connection of its own gives FakePortal a unique name apart from the test's default
    // connection. SubPath lets the one virtual object also take calls on paths below kPath, such
    // as the session that Close is called on.
    FakePortal() : bus_(QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("fake"))) {
        bus_.registerVirtualObject(kPath, this, QDBusConnection::SubPath);
        bus_.registerService(kService);
    }
    // Releasing the name and the connection called "fake" lets the next test's FakePortal connect
    // and register afresh.
    ~FakePortal() override {
        bus_.unregisterService(kService);
        bus_.unregisterObject(kPath, QDBusConnection::UnregisterTree);
        QDBusConnection::disconnectFromBus(QStringLiteral("fake"));
    }

    // Broadcasts Activated from kPath with no destination, carrying the session path, the shortcut
    // id, a timestamp of 1 and no options; the test checks that only its own session's known ids
    // come through.
    void activate(const QString& sessionPath, const QString& id) {
        QDBusMessage signal = QDBusMessage::createSignal(kPath, kInterface, QStringLiteral("Activated"));
        signal << QVariant::fromValue(QDBusObjectPath(sessionPath)) << id << qulonglong(1) << QVariantMap();
        bus_.send(signal);
    }

    QString introspect(const QString&) const override { return {}; }

    // Returning false for any other member leaves the call unhandled.
    bool handleMessage(const QDBusMessage& message, const QDBusConnection&) override {
        const QList<QVariant> args = message.arguments();
        // Any property Get on the shortcut interface is answered with 1, whatever property is
        // named.
        if (message.member() == QLatin1String("Get") && args.value(0).toString() == kInterface) {
            bus_.send(message.createReply(QVariant::fromValue(QDBusVariant(uint(1)))));
        } else if (message.member() == QLatin1String("CreateSession")) {
            // CreateSession's options map is its first argument.
            const QVariantMap options = qdbus_cast<QVariantMap>(args.value(0));
            // E.g. a caller with unique name ":1.42" and token "t" gets
            // "/org/freedesktop/portal/desktop/session/1_42/t".
            session = kPath + QStringLiteral("/session/") + sender(message) + u'/' +
                      options.value(QStringLiteral("session_handle_token")).toString();
            respond(message, options, {{QStringLiteral("session_handle"), session}});
        } else if (message.member() == QLatin1String("BindShortcuts")) {
            QList<PortalShortcut> bound;
            // The shortcuts are the second argument; the options holding handle_token are the
            // fourth.
            for (const PortalShortcut& s : qdbus_cast<QList<PortalShortcut>>(args.value(1))) {
                // Every shortcut asked for is recorded, refused or not, so triggers.size() counts
                // what Hotkeys asked for.
                triggers.insert(s.id, s.properties.value(QStringLiteral("preferred_trigger")).toString());
                if (!refused.contains(s.id))
                    bound.append(s);
            }
            respond(message, qdbus_cast<QVariantMap>(args.value(3)),
                    {{QStringLiteral("shortcuts"), QVariant::fromValue(bound)}});
        } else if (message.member() == QLatin1String("Close")) {
            // Close arrives on the session object, so its path is the session handle.
            closed.append(message.path());
            bus_.send(message.createReply());
        } else {
            return false;
        }
        return true;
    }

private:
    // The unique name without its leading ':' and with dots as underscores, e.g. ":1.42" becomes
    // "1_42".
    static QString sender(const QDBusMessage& message) {
        return message.service().mid(1).replace(u'.', u'_');
    }

    // Answers a request in two steps: the reply carries the Request path built from handle_token,
    // then the results follow as Response with code 0 for success.
    void respond(const QDBusMessage& call, const QVariantMap& options, const QVariantMap& results) {
        const QString request = kPath + QStringLiteral("/request/") + sender(call) + u'/' +
                                options.value(QStringLiteral("handle_token")).toString();
        bus_.send(call.createReply(QVariant::fromValue(QDBusObjectPath(request))));
        // The Response signal waits for the event loop, so it always leaves after the reply;
        // request and results are captured by value because the call has returned by then.
        QTimer::singleShot(0, [this, request, results] {
            QDBusMessage response = QDBusMessage::createSignal(
                request, QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"));
            response << uint(0) << results;
            bus_.send(response);
        });
    }

    // The connection opened under the name "fake", used for every reply and signal.
    QDBusConnection bus_;
};

} // namespace

class TestHotkeysPortal : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Registering PortalShortcut and its list lets qdbus_cast in FakePortal decode BindShortcuts
    // and lets the bound list be sent back; the session bus must be up before any test runs.
    void initTestCase() {
        qputenv("XDG_SESSION_TYPE", "wayland");
        qDBusRegisterMetaType<PortalShortcut>();
        qDBusRegisterMetaType<QList<PortalShortcut>>();
        QVERIFY(QDBusConnection::sessionBus().isConnected());
    }

    void bindsTheNineShortcutsAndRunsTheActivatedOne() {
        FakePortal portal;
        Hotkeys hotkeys;
        QSignalSpy activated(&hotkeys, &Hotkeys::activated);
        hotkeys.enable();
        // Support is known only after the portal answers, so the test polls for up to 10 s.
        QTRY_VERIFY_WITH_TIMEOUT(hotkeys.isSupported(), 10000);
        // BindShortcuts has arrived once all Hotkeys::kCount ids are recorded.
        QTRY_COMPARE_WITH_TIMEOUT(portal.triggers.size(), Hotkeys::kCount, 10000);
        QCOMPARE(portal.triggers.value("play"), "CTRL+d");
        QCOMPARE(portal.triggers.value("next"), "CTRL+n");
        QCOMPARE(portal.triggers.value("volume-up"), "CTRL+KP_Add");
        QCOMPARE(portal.triggers.value("take-screenshot"), "CTRL+z");
        // Nothing was refused, so nothing is reported as taken.
        QVERIFY(hotkeys.taken().isEmpty());

        // Another session's shortcut and an unknown id do nothing; ours reaches its key.
        portal.activate(portal.session + "x", "next");
        portal.activate(portal.session, "no-such-shortcut");
        portal.activate(portal.session, "next");
        // The three sends together are expected to yield exactly one activation, and it must be
        // Next: the foreign session and the unknown id were ignored.
        QTRY_COMPARE_WITH_TIMEOUT(activated.size(), 1, 10000);
        QCOMPARE(activated.at(0).at(0).value<Hotkeys::Key>(), Hotkeys::Key::Next);
        portal.activate(portal.session, "volume-down");
        QTRY_COMPARE_WITH_TIMEOUT(activated.size(), 2, 10000);
        QCOMPARE(activated.at(1).at(0).value<Hotkeys::Key>(), Hotkeys::Key::VolumeDown);

        // Switched off, the session is closed and its keys no longer arrive.
        const QString session = portal.session;
        // Disabling is expected to call Close on the session handle.
        hotkeys.disable();
        QTRY_COMPARE_WITH_TIMEOUT(portal.closed, QStringList{session}, 10000);
        portal.activate(session, "play");
        // Nothing is meant to arrive, so a fixed wait stands in for a condition to poll.
        QTest::qWait(200);
        QCOMPARE(activated.size(), 2);
    }

    void aShortcutTheDesktopDidNotBindIsReported() {
        FakePortal portal;
        // take-screenshot asks for "CTRL+z", as the first test shows; refused, it is reported in
        // the form "Ctrl+Z".
        portal.refused = QStringList{"take-screenshot"};
        Hotkeys hotkeys;
        QSignalSpy taken(&hotkeys, &Hotkeys::takenChanged);
        hotkeys.enable();
        QTRY_COMPARE_WITH_TIMEOUT(taken.size(), 1, 10000);
        QCOMPARE(hotkeys.taken(), QStringList{"Ctrl+Z"});
    }

    void withoutThePortalTheReasonIsGiven() {
        Hotkeys hotkeys;
        QSignalSpy answered(&hotkeys, &Hotkeys::availabilityChanged);
        hotkeys.enable();
        QTRY_COMPARE_WITH_TIMEOUT(answered.size(), 1, 10000);
        QVERIFY(!hotkeys.isSupported());
        QVERIFY(hotkeys.reason().contains("Wayland"));
        QVERIFY(hotkeys.taken().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestHotkeysPortal)
#include "test_hotkeys_portal.moc"
