/*
 * Captures the primary screen, or the rectangle of the focused top-level window found through
 * Xlib. activeWindow opens its own X connection and asks the window manager for the active window,
 * falling back to the input focus. It then climbs to the frame just below the root and reads its
 * geometry. It closes the connection before Qt grabs that rectangle of the whole screen.
 */
#include "platform/screencapture.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

// Xlib last: its macros would clash with Qt's names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

Window activeWindowOf(Display* display, Window root) {
    // The window manager names the active window; without one, the input focus is the best guess.
    const Atom property = XInternAtom(display, "_NET_ACTIVE_WINDOW", True);
    if (property != 0) {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display, root, property, 0, 1, False, XA_WINDOW, &type, &format, &count,
                               &after, &data) == Success &&
            data) {
            // The property must hold exactly one 32-bit window id. Any other shape counts as no
            // answer and falls through to the input focus.
            const Window active = count == 1 && format == 32 ? *reinterpret_cast<Window*>(data) : 0;
            XFree(data);
            if (active != 0)
                return active;
        }
    }
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    // PointerRoot means the focus follows the pointer with no focus window, so there is nothing to
    // capture.
    return focus == PointerRoot ? 0 : focus;
}

// The ancestor just below the root: the frame that the window manager put around the window.
Window topLevelOf(Display* display, Window window, Window root) {
    // Walks parent links upward. An input of 0 (no active window) or the root itself gives 0.
    while (window != 0 && window != root) {
        Window parentRoot = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(display, window, &parentRoot, &parent, &children, &count))
            return 0;
        // XQueryTree allocates the child list, which is not needed here but must be freed.
        if (children)
            XFree(children);
        if (parent == root)
            return window;
        window = parent;
    }
    return 0;
}

} // namespace

namespace ScreenCapture {

QImage fullScreen() {
    QScreen* screen = QGuiApplication::primaryScreen();
    // Window id 0 with no rectangle grabs the whole screen.
    return screen ? screen->grabWindow(0).toImage() : QImage();
}

QImage activeWindow() {
    QScreen* screen = QGuiApplication::primaryScreen();
    Display* display = XOpenDisplay(nullptr);
    if (!screen || !display)
        return {};
    const Window root = DefaultRootWindow(display);
    const Window frame = topLevelOf(display, activeWindowOf(display, root), root);
    XWindowAttributes attributes{};
    // A frame that is unmapped or whose ancestors are unmapped is not captured.
    const bool viewable =
        frame != 0 && XGetWindowAttributes(display, frame, &attributes) && attributes.map_state == IsViewable;
    XCloseDisplay(display);
    if (!viewable)
        return {};
    // For a frame just below the root, x and y are root coordinates of its outer corner. The
    // border is added on both sides, so an 800x600 frame with a 1-pixel border is grabbed as
    // 802x602.
    const QRect area(attributes.x, attributes.y, attributes.width + 2 * attributes.border_width,
                     attributes.height + 2 * attributes.border_width);
    return screen->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage();
}

} // namespace ScreenCapture
