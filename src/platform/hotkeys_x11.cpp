/*
 * Provides the player's global Ctrl hotkeys in one of two ways. On a Wayland session it hands
 * everything to HotkeysPortal and relays that object's signals. Otherwise it opens an X connection
 * of its own and grabs each key on the root window. For X, the constructor works out the
 * lock-modifier combinations and the keycodes once. enable() grabs every key under a temporary
 * error handler that records which grabs the server refused, and disable() releases them.
 * readEvents() drains the connection when its socket becomes readable and turns Ctrl presses of
 * the grabbed keycodes into activated(). Keys that could not be had are published through
 * setTaken().
 */
#include "platform/hotkeys.h"

#include "platform/hotkeys_portal.h"

#include <QGuiApplication>
#include <QSocketNotifier>

#include <vector>

// Xlib last: its macros (None, Bool, Status, KeyPress...) would clash with Qt's names.
#include <X11/keysym.h>
#include <X11/Xlib.h>

namespace {

// The keysym grabbed under Control, and the label shown to the user for it.
struct KeyDef {
    KeySym sym;
    const char* text;
};

// Any Key not covered by the switch gets XK_VoidSymbol and an empty label.
KeyDef definition(Hotkeys::Key key) {
    switch (key) {
    case Hotkeys::Key::Play:
        return {XK_d, "Ctrl+D"};
    case Hotkeys::Key::Pause:
        return {XK_p, "Ctrl+P"};
    case Hotkeys::Key::Stop:
        return {XK_s, "Ctrl+S"};
    case Hotkeys::Key::Next:
        return {XK_n, "Ctrl+N"};
    case Hotkeys::Key::Back:
        return {XK_b, "Ctrl+B"};
    case Hotkeys::Key::PlaylistFirst:
        return {XK_1, "Ctrl+1"};
    case Hotkeys::Key::VolumeUp:
        return {XK_KP_Add, "Ctrl+Num +"};
    case Hotkeys::Key::VolumeDown:
        return {XK_KP_Subtract, "Ctrl+Num -"};
    case Hotkeys::Key::TakeScreenshot:
        return {XK_z, "Ctrl+Z"};
    }
    return {XK_VoidSymbol, ""};
}

// The X error handler is process-wide: it takes the errors of our own connection while keys are being
// grabbed (BadAccess: another client holds the combination) and passes every other error on.
Display* grabbingDisplay = nullptr;
// Reset before each key's grabs in enable(), so after that key's XSync it tells whether that one
// key was refused.
bool grabRefused = false;
XErrorHandler previousHandler = nullptr;

// Errors on the grabbing connection are flagged and swallowed by returning 0. Errors from any
// other connection go to the handler that was installed before, or are dropped if there was none.
int onXError(Display* display, XErrorEvent* error) {
    if (display == grabbingDisplay) {
        grabRefused = true;
        return 0;
    }
    return previousHandler ? previousHandler(display, error) : 0;
}

// Returns the bit of the modifier row that holds sym's keycode. For example, Num_Lock in row Mod2
// (index 4) gives 1 << 4 = 0x10. Returns 0 when the keysym has no keycode or sits in no row; if it
// sits in several rows, the last one found wins.
unsigned modifierMaskOf(Display* display, KeySym sym) {
    const KeyCode code = XKeysymToKeycode(display, sym);
    if (code == 0)
        return 0;
    unsigned mask = 0;
    XModifierKeymap* map = XGetModifierMapping(display);
    // The map is eight rows of max_keypermod keycodes each, stored row after row.
    for (int modifier = 0; modifier < 8; ++modifier) {
        for (int k = 0; k < map->max_keypermod; ++k) {
            if (map->modifiermap[modifier * map->max_keypermod + k] == code)
                mask = 1u << modifier;
        }
    }
    XFreeModifiermap(map);
    return mask;
}

// Either sign is enough: the Qt platform name, or the session type in the environment, which also
// covers a Qt client running through XWayland.
bool isWaylandSession() {
    return QGuiApplication::platformName() == QLatin1String("wayland") ||
           qEnvironmentVariable("XDG_SESSION_TYPE") == QLatin1String("wayland");
}

} // namespace

// Deletes the notifier before closing the display whose socket it watches.
struct Hotkeys::X11 {
    Display* display = nullptr;
    Window root = 0;
    unsigned lockMasks = 0;           // Caps, Num and Scroll Lock together
    std::vector<unsigned> lockCombos; // every combination of them, 0 included
    // One keycode per kAll entry, in the same order; 0 when no key on this keyboard produces the
    // keysym.
    std::array<KeyCode, kCount> codes{};
    QSocketNotifier* notifier = nullptr;

    ~X11() {
        delete notifier;
        if (display)
            XCloseDisplay(display);
    }
};

QString Hotkeys::keyText(Key key) {
    return QLatin1String(definition(key).text);
}

Hotkeys::Hotkeys(QObject* parent) : QObject(parent) {
    if (isWaylandSession()) {
        usePortal();
        return;
    }
    // A connection of our own, so grabs and their errors never mix with the toolkit's traffic.
    Display* display = XOpenDisplay(nullptr);
    // x11_ stays null, so isSupported() is false and enable() and disable() do nothing.
    if (!display) {
        reason_ = QStringLiteral("Global hotkeys are not available: no X server.");
        return;
    }
    x11_ = std::make_unique<X11>();
    x11_->display = display;
    x11_->root = DefaultRootWindow(display);
    // Caps Lock always uses LockMask. The Num Lock and Scroll Lock masks depend on the server's
    // modifier map and are 0 when those keys are unmapped.
    const unsigned locks[] = {LockMask, modifierMaskOf(display, XK_Num_Lock),
                              modifierMaskOf(display, XK_Scroll_Lock)};
    // Builds every subset of the lock masks. With Caps 0x2, Num 0x10 and Scroll unmapped, the list
    // becomes {0, 0x2, 0x10, 0x12}. Masks that are 0, or that repeat an earlier lock's bit, are
    // skipped so that no combination appears twice.
    x11_->lockCombos.push_back(0);
    for (const unsigned lock : locks) {
        if (lock == 0 || (x11_->lockMasks & lock))
            continue;
        x11_->lockMasks |= lock;
        // n is taken before appending, so the lock is OR'd only into the combinations that existed
        // before it.
        const size_t n = x11_->lockCombos.size();
        for (size_t i = 0; i < n; ++i)
            x11_->lockCombos.push_back(x11_->lockCombos[i] | lock);
    }
    for (int i = 0; i < kCount; ++i)
        x11_->codes[size_t(i)] = XKeysymToKeycode(display, definition(kAll[size_t(i)]).sym);
    // The notifier watches the connection's socket, so readEvents runs whenever the server sends
    // something.
    x11_->notifier = new QSocketNotifier(ConnectionNumber(display), QSocketNotifier::Read);
    connect(x11_->notifier, &QSocketNotifier::activated, this, &Hotkeys::readEvents);
}

Hotkeys::~Hotkeys() {
    disable();
}

bool Hotkeys::isSupported() const {
    return x11_ != nullptr || (portal_ && portal_->isAvailable());
}

// If enable() came before the probe's answer, the available handler binds then. Keys the desktop
// did not bind become the labels in the taken list.
void Hotkeys::usePortal() {
    portal_ = new HotkeysPortal(this);
    connect(portal_, &HotkeysPortal::available, this, [this] {
        if (enabled_)
            portal_->bind();
        Q_EMIT availabilityChanged();
    });
    connect(portal_, &HotkeysPortal::unavailable, this, [this](const QString& reason) {
        reason_ = reason;
        Q_EMIT availabilityChanged();
    });
    connect(portal_, &HotkeysPortal::bound, this, [this](const QList<Key>& missing) {
        QStringList taken;
        for (const Key key : missing)
            taken.append(keyText(key));
        setTaken(taken);
    });
    connect(portal_, &HotkeysPortal::activated, this, [this](Key key) {
        if (enabled_)
            Q_EMIT activated(key);
    });
    portal_->probe();
}

// takenChanged is emitted only when the list really differs.
void Hotkeys::setTaken(const QStringList& taken) {
    if (taken == taken_)
        return;
    taken_ = taken;
    Q_EMIT takenChanged();
}

void Hotkeys::enable() {
    if (portal_) {
        enabled_ = true;
        portal_->bind(); // waits for the portal's answer to the probe
        return;
    }
    if (!x11_)
        return;
    // Releases any earlier grabs first, so enabling twice never stacks them.
    disable();
    Display* display = x11_->display;
    // Flushes earlier requests so that their errors arrive before the handler is installed and are
    // not taken for grab refusals.
    XSync(display, False);
    grabbingDisplay = display;
    previousHandler = XSetErrorHandler(onXError);
    QStringList taken;
    for (int i = 0; i < kCount; ++i) {
        const KeyCode code = x11_->codes[size_t(i)];
        // No key produces this keysym, so it is reported as taken without trying to grab it.
        if (code == 0) {
            taken.append(keyText(kAll[size_t(i)]));
            continue;
        }
        grabRefused = false;
        // Each key is grabbed once per lock combination, so the hotkey still fires with Caps or
        // Num Lock on. With four combinations, that makes four grabs per key.
        for (const unsigned locks : x11_->lockCombos)
            XGrabKey(display, code, ControlMask | locks, x11_->root, False, GrabModeAsync, GrabModeAsync);
        // Makes the server process the grabs now, so a BadAccess reaches onXError before
        // grabRefused is read.
        XSync(display, False);
        if (grabRefused)
            taken.append(keyText(kAll[size_t(i)]));
    }
    XSetErrorHandler(previousHandler);
    grabbingDisplay = nullptr;
    enabled_ = true;
    setTaken(taken);
    // Events that XSync already read into Xlib's queue leave the socket empty, so they are drained
    // here by hand.
    readEvents(); // events that XSync queued do not wake the notifier
}

void Hotkeys::disable() {
    if (portal_) {
        enabled_ = false;
        portal_->unbind();
        setTaken({});
        return;
    }
    // The X path only ungrabs when a grab is in place.
    if (!x11_ || !enabled_)
        return;
    Display* display = x11_->display;
    // Ungrabbing a combination that another client holds is ignored by the server, so no errors here.
    for (const KeyCode code : x11_->codes) {
        for (const unsigned locks : x11_->lockCombos) {
            if (code != 0)
                XUngrabKey(display, code, ControlMask | locks, x11_->root);
        }
    }
    XSync(display, False);
    enabled_ = false;
}

// Reads until Xlib has nothing queued. Anything other than KeyPress, and any press while disabled,
// is discarded.
void Hotkeys::readEvents() {
    Display* display = x11_->display;
    while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type != KeyPress || !enabled_)
            continue;
        const XKeyEvent& key = event.xkey;
        // The lock bits are removed, and only Shift, Control, Alt (Mod1) and Mod4 are kept. For
        // example, state 0x4|0x2|0x10 with lockMasks 0x12 leaves 0x4, which is exactly
        // ControlMask, so the press is accepted.
        const unsigned modifiers =
            key.state & ~x11_->lockMasks & (ShiftMask | ControlMask | Mod1Mask | Mod4Mask);
        if (modifiers != ControlMask)
            continue;
        // The loop does not stop at the first match, so every Key sharing this keycode fires.
        for (int i = 0; i < kCount; ++i) {
            if (x11_->codes[size_t(i)] == key.keycode)
                Q_EMIT activated(kAll[size_t(i)]);
        }
    }
}
