/*
 * Offers desktop services through whatever the running session provides. These are installed
 * task-manager programs, a run dialog over KRunner's D-Bus service or a finder program,
 * show-desktop through the window manager's _NET_SHOWING_DESKTOP support, and screen rotation
 * through XRandR. Each has or can check repeats the same lookup its open or show call does, so the
 * answer reflects the moment of asking. The X11 parts need the application's X display and return
 * false without one.
 */
#include "platform/desktopshell.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#include <X11/extensions/Xrandr.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>

namespace {

// Null when there is no application object or it does not run on the X11 platform plugin.
Display* x11Display() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->display() : nullptr;
}

// The first name found on PATH wins, so the list order is the order of preference.
QString firstInstalled(const QStringList& programs) {
    for (const QString& program : programs) {
        const QString path = QStandardPaths::findExecutable(program);
        if (!path.isEmpty())
            return path;
    }
    return {};
}

QString taskManager() {
    return firstInstalled({QStringLiteral("gnome-system-monitor"), QStringLiteral("plasma-systemmonitor"),
                           QStringLiteral("ksysguard"), QStringLiteral("xfce4-taskmanager"),
                           QStringLiteral("mate-system-monitor"), QStringLiteral("lxtask"),
                           QStringLiteral("qps")});
}

const QString kKRunnerService = QStringLiteral("org.kde.krunner");

bool kRunnerRunning() {
    const QDBusConnection bus = QDBusConnection::sessionBus();
    // True only when the session bus is reachable and KRunner's name is registered on it at this
    // moment.
    return bus.isConnected() && bus.interface() && bus.interface()->isServiceRegistered(kKRunnerService);
}

// Used only when KRunner is not running; xfce4-appfinder is preferred over lxqt-runner.
QStringList runDialogCommand() {
    if (const QString finder = firstInstalled({QStringLiteral("xfce4-appfinder")}); !finder.isEmpty())
        return {finder, QStringLiteral("--collapsed")};
    if (const QString runner = firstInstalled({QStringLiteral("lxqt-runner")}); !runner.isEmpty())
        return {runner};
    return {};
}

bool windowManagerSupports(Display* display, const char* atomName) {
    // Passing True makes XInternAtom return None for an atom no client has created, which means no
    // window manager can be advertising it.
    const Atom supported = XInternAtom(display, "_NET_SUPPORTED", True);
    const Atom wanted = XInternAtom(display, atomName, True);
    if (supported == None || wanted == None)
        return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    bool found = false;
    // Reads the window manager's _NET_SUPPORTED list from the root window, up to 4096 atoms. A
    // property in any other format counts as unsupported.
    if (XGetWindowProperty(display, DefaultRootWindow(display), supported, 0, 4096, False, XA_ATOM, &type,
                           &format, &count, &remaining, &data) == Success &&
        data && format == 32) {
        const auto* atoms = reinterpret_cast<const Atom*>(data);
        found = std::find(atoms, atoms + count, wanted) != atoms + count;
    }
    // The property buffer is freed whether or not the read succeeded.
    if (data)
        XFree(data);
    return found;
}

// Any value outside 1..3 maps to no rotation.
Rotation rotationOf(int quarterTurns) {
    switch (quarterTurns) {
    case 1:
        return RR_Rotate_90;
    case 2:
        return RR_Rotate_180;
    case 3:
        return RR_Rotate_270;
    default:
        return RR_Rotate_0;
    }
}

// 90 and 270 degrees swap a screen's width and height.
bool isPortrait(Rotation rotation) {
    return (rotation & (RR_Rotate_90 | RR_Rotate_270)) != 0;
}

// A refused request arrives as an X error; it must not end the program.
int ignoreXError(Display*, XErrorEvent*) {
    return 0;
}

} // namespace

namespace DesktopShell {

bool hasTaskManager() {
    return !taskManager().isEmpty();
}

bool openTaskManager() {
    const QString program = taskManager();
    return !program.isEmpty() && QProcess::startDetached(program, {});
}

bool hasRunDialog() {
    return kRunnerRunning() || !runDialogCommand().isEmpty();
}

bool openRunDialog() {
    if (kRunnerRunning()) {
        QDBusMessage call =
            QDBusMessage::createMethodCall(kKRunnerService, QStringLiteral("/App"),
                                           QStringLiteral("org.kde.krunner.App"), QStringLiteral("display"));
        return QDBusConnection::sessionBus().send(call);
    }
    const QStringList command = runDialogCommand();
    return !command.isEmpty() && QProcess::startDetached(command.first(), command.mid(1));
}

bool canShowDesktop() {
    Display* display = x11Display();
    return display && windowManagerSupports(display, "_NET_SHOWING_DESKTOP");
}

bool showDesktop() {
    Display* display = x11Display();
    if (!display || !windowManagerSupports(display, "_NET_SHOWING_DESKTOP"))
        return false;
    // A client message to the root window with 1 asks the window manager to enter show-desktop
    // mode. The redirect and notify masks are the ones a window manager listens on for such
    // requests.
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = DefaultRootWindow(display);
    event.xclient.message_type = XInternAtom(display, "_NET_SHOWING_DESKTOP", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = 1;
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &event);
    // Flushing sends the request now instead of leaving it in the output buffer.
    XFlush(display);
    return true;
}

bool setScreenOrientation(int quarterTurns) {
    Display* display = x11Display();
    if (!display || quarterTurns < 0 || quarterTurns > 3)
        return false;
    int eventBase = 0;
    int errorBase = 0;
    if (!XRRQueryExtension(display, &eventBase, &errorBase))
        return false;
    const Window root = DefaultRootWindow(display);
    XRRScreenResources* resources = XRRGetScreenResourcesCurrent(display, root);
    if (!resources)
        return false;
    // The primary output is used, or the first output when none is marked primary.
    RROutput output = XRRGetOutputPrimary(display, root);
    if (output == None && resources->noutput > 0)
        output = resources->outputs[0];
    bool done = false;
    XRROutputInfo* outputInfo = output != None ? XRRGetOutputInfo(display, resources, output) : nullptr;
    XRRCrtcInfo* crtc =
        outputInfo && outputInfo->crtc ? XRRGetCrtcInfo(display, resources, outputInfo->crtc) : nullptr;
    const Rotation wanted = rotationOf(quarterTurns);
    if (crtc) {
        // Only the low four bits hold the rotation. The bits above, such as reflection, are kept
        // and put back into the new configuration.
        const Rotation current = crtc->rotation & 0xf;
        if (current == wanted) {
            done = true;
        } else if (crtc->rotations & wanted) {
            int width = int(crtc->width);
            int height = int(crtc->height);
            // Example: a 1920x1080 CRTC turned from 0 to 90 degrees needs 1080x1920.
            if (isPortrait(current) != isPortrait(wanted))
                std::swap(width, height);
            XErrorHandler previous = XSetErrorHandler(ignoreXError);
            // Grabbing the server keeps other clients from seeing the screen resized but not yet
            // rotated.
            XGrabServer(display);
            const int screen = DefaultScreen(display);
            // The screen only grows to fit the rotated CRTC at its position; it is never shrunk
            // here.
            const int screenWidth = std::max(DisplayWidth(display, screen), crtc->x + width);
            const int screenHeight = std::max(DisplayHeight(display, screen), crtc->y + height);
            // The physical size is scaled by the current millimetres per pixel, so the new screen
            // size keeps the same ratio.
            const double mmPerPixel = double(DisplayWidthMM(display, screen)) / DisplayWidth(display, screen);
            if (screenWidth != DisplayWidth(display, screen) ||
                screenHeight != DisplayHeight(display, screen))
                XRRSetScreenSize(display, root, screenWidth, screenHeight, int(screenWidth * mmPerPixel),
                                 int(screenHeight * mmPerPixel));
            done = XRRSetCrtcConfig(display, resources, outputInfo->crtc, CurrentTime, crtc->x, crtc->y,
                                    crtc->mode, (crtc->rotation & ~0xf) | wanted, crtc->outputs,
                                    crtc->noutput) == RRSetConfigSuccess;
            XUngrabServer(display);
            // XSync waits for the server's replies, so any X errors from these requests reach the
            // ignoring handler before the previous handler is restored.
            XSync(display, False);
            XSetErrorHandler(previous);
        }
    }
    if (crtc)
        XRRFreeCrtcInfo(crtc);
    if (outputInfo)
        XRRFreeOutputInfo(outputInfo);
    // Every structure fetched is freed on each path, whether or not the rotation succeeded.
    XRRFreeScreenResources(resources);
    return done;
}

} // namespace DesktopShell
