/*
 * Checks global hotkeys under X11 against another X client that holds the keyboard focus.
 * OtherProgram opens its own display connection and maps a window that takes focus. It reads the
 * lock state and can hold a key grab of its own. xdotool types key combinations that Hotkeys must
 * report through activated while the focus stays with the other window. taken() lists the
 * combinations already grabbed elsewhere, and takenChanged fires only when that list changes. A
 * running X server and xdotool are required.
 */
#include "platform/hotkeys.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include <X11/keysym.h>
#include <X11/Xlib.h>

namespace {

// This returns false when xdotool cannot start, takes over 30 s, or exits non-zero.
bool xdotool(const QStringList& args) {
    QProcess p;
    p.start("xdotool", args);
    return p.waitForFinished(30000) && p.exitCode() == 0;
}

// Another X client: a plain window that takes the keyboard focus, as another program would.
struct OtherProgram {
    // The connection is opened from DISPLAY and is null when no server is reachable, which each
    // test checks first.
    Display* display = XOpenDisplay(nullptr);
    Window window = 0;

    OtherProgram() {
        if (!display)
            return;
        window = XCreateSimpleWindow(display, DefaultRootWindow(display), 10, 10, 200, 100, 0, 0, 0);
        XSelectInput(display, window, KeyPressMask | FocusChangeMask);
        XMapRaised(display, window);
        // XSync makes the window exist on the server before anything tries to focus it.
        XSync(display, False);
    }
    ~OtherProgram() {
        // Closing the connection also ends its window and any key grab it still holds.
        if (display)
            XCloseDisplay(display);
    }
    void takeFocus() {
        XSetInputFocus(display, window, RevertToParent, CurrentTime);
        XSync(display, False);
    }
    bool hasFocus() {
        Window focus = 0;
        int revert = 0;
        XGetInputFocus(display, &focus, &revert);
        return focus == window;
    }
    // XQueryPointer's mask carries the modifier and lock bits, which is how Caps and Num Lock are
    // read here.
    unsigned modifierState() {
        Window root = 0, child = 0;
        int x = 0, y = 0, wx = 0, wy = 0;
        unsigned mask = 0;
        XQueryPointer(display, DefaultRootWindow(display), &root, &child, &x, &y, &wx, &wy, &mask);
        return mask;
    }
    // Num Lock has no fixed bit. The loop finds the modifier row holding its keycode, and row 4
    // gives 1u << 4 = 16. Keycode 0 means unmapped, and the check on code keeps it from matching
    // empty slots. The result is 0 when Num Lock is bound nowhere.
    unsigned maskOf(KeySym sym) {
        const KeyCode code = XKeysymToKeycode(display, sym);
        XModifierKeymap* map = XGetModifierMapping(display);
        unsigned mask = 0;
        for (int m = 0; m < 8; ++m)
            for (int k = 0; k < map->max_keypermod; ++k)
                if (code && map->modifiermap[m * map->max_keypermod + k] == code)
                    mask = 1u << m;
        XFreeModifiermap(map);
        return mask;
    }
};

// The xdotool spelling of each combination, written out so the test can type it; an unlisted key
// gives an empty string.
const char* xdotoolName(Hotkeys::Key key) {
    switch (key) {
    case Hotkeys::Key::Play:
        return "ctrl+d";
    case Hotkeys::Key::Pause:
        return "ctrl+p";
    case Hotkeys::Key::Stop:
        return "ctrl+s";
    case Hotkeys::Key::Next:
        return "ctrl+n";
    case Hotkeys::Key::Back:
        return "ctrl+b";
    case Hotkeys::Key::PlaylistFirst:
        return "ctrl+1";
    case Hotkeys::Key::VolumeUp:
        return "ctrl+KP_Add";
    case Hotkeys::Key::VolumeDown:
        return "ctrl+KP_Subtract";
    case Hotkeys::Key::TakeScreenshot:
        return "ctrl+z";
    }
    return "";
}

} // namespace

class TestHotkeys : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everyKeyArrivesWithEveryLockState_data();
    void everyKeyArrivesWithEveryLockState();
    void aKeyHeldByAnotherProgramIsReported();
};

void TestHotkeys::everyKeyArrivesWithEveryLockState_data() {
    QTest::addColumn<bool>("caps");
    QTest::addColumn<bool>("num");
    QTest::newRow("no lock") << false << false;
    QTest::newRow("Caps Lock") << true << false;
    QTest::newRow("Num Lock") << false << true;
    QTest::newRow("Caps and Num Lock") << true << true;
}

void TestHotkeys::everyKeyArrivesWithEveryLockState() {
    QFETCH(bool, caps);
    QFETCH(bool, num);
    OtherProgram other;
    QVERIFY(other.display);
    Hotkeys hotkeys;
    QVERIFY(hotkeys.isSupported());
    hotkeys.enable();
    QVERIFY(hotkeys.taken().isEmpty());
    QSignalSpy spy(&hotkeys, &Hotkeys::activated);

    other.takeFocus();
    const unsigned numMask = other.maskOf(XK_Num_Lock);
    QVERIFY(numMask != 0);
    // A lock key toggles, so it is pressed only when its state differs, and the loop then waits up
    // to 10 s for the server to show the new state.
    const auto setLock = [&](const char* key, unsigned mask, bool on) {
        if (bool(other.modifierState() & mask) != on)
            QVERIFY(xdotool({"key", QString::fromLatin1(key)}));
        QTRY_COMPARE_WITH_TIMEOUT(bool(other.modifierState() & mask), on, 10000);
    };
    setLock("Caps_Lock", LockMask, caps);
    setLock("Num_Lock", numMask, num);

    for (const Hotkeys::Key key : Hotkeys::kAll) {
        spy.clear();
        QVERIFY(xdotool({"key", QString::fromLatin1(xdotoolName(key))}));
        // spy.wait returns false if the signal came before it began waiting, so an already filled
        // spy also passes.
        QVERIFY2(spy.wait(10000) || !spy.isEmpty(), xdotoolName(key));
        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy.first().first().value<Hotkeys::Key>(), key);
    }
    // The grabs must not have pulled the focus away from the other window.
    QVERIFY(other.hasFocus());

    // Without Control, or once the keys are given back, nothing arrives.
    spy.clear();
    // A missing modifier, a different modifier or an extra one must not match. After disable, even
    // the exact combination must stay silent.
    QVERIFY(xdotool({"key", "n", "alt+n", "ctrl+shift+n"}));
    hotkeys.disable();
    QVERIFY(xdotool({"key", "ctrl+n"}));
    // A missing signal can only be shown by waiting a fixed time.
    QTest::qWait(300);
    QCOMPARE(spy.size(), 0);

    // Both locks are switched off again so the next row and later sessions start from a known
    // state.
    setLock("Caps_Lock", LockMask, false);
    setLock("Num_Lock", numMask, false);
}

void TestHotkeys::aKeyHeldByAnotherProgramIsReported() {
    OtherProgram other;
    QVERIFY(other.display);
    // The other program holds Ctrl+S (without locks) before this one starts.
    const KeyCode s = XKeysymToKeycode(other.display, XK_s);
    // The grab uses ControlMask alone, with no lock variants, and that is enough for Hotkeys to
    // report the key as taken.
    XGrabKey(other.display, s, ControlMask, DefaultRootWindow(other.display), False, GrabModeAsync,
             GrabModeAsync);
    XSync(other.display, False);

    Hotkeys hotkeys;
    QSignalSpy taken(&hotkeys, &Hotkeys::takenChanged);
    hotkeys.enable();
    QCOMPARE(hotkeys.taken(), QStringList{"Ctrl+S"});
    QCOMPARE(taken.size(), 1);
    // Taking them again reports nothing new.
    hotkeys.enable();
    QCOMPARE(taken.size(), 1);

    // The program goes on, and its other keys work.
    QSignalSpy spy(&hotkeys, &Hotkeys::activated);
    other.takeFocus();
    QVERIFY(xdotool({"key", "ctrl+n"}));
    QVERIFY(spy.wait(10000) || !spy.isEmpty());
    QCOMPARE(spy.first().first().value<Hotkeys::Key>(), Hotkeys::Key::Next);

    // Once the other program lets go, the key can be taken.
    XUngrabKey(other.display, s, ControlMask, DefaultRootWindow(other.display));
    XSync(other.display, False);
    // Once the grab is released, a fresh enable takes the key, empties the list and fires the
    // signal a second time.
    hotkeys.enable();
    QVERIFY(hotkeys.taken().isEmpty());
    QCOMPARE(taken.size(), 2);
}

QTEST_MAIN(TestHotkeys)
#include "test_hotkeys.moc"
