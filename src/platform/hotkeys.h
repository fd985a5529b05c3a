#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>

class HotkeysPortal;

// The nine system-wide hotkeys: they arrive whichever program has the focus. On X11 each key is
// grabbed on the root window with every combination of the lock modifiers, so Caps Lock, Num Lock
// or Scroll Lock being on does not hide it. A combination that another program already holds is
// reported through taken(), never by ending the program. On Wayland the desktop binds them through
// its global shortcuts portal, where it offers one; the portal answers later (availabilityChanged()).
class Hotkeys final : public QObject {
    Q_OBJECT
public:
    enum class Key { Play, Pause, Stop, Next, Back, PlaylistFirst, VolumeUp, VolumeDown, TakeScreenshot };
    static constexpr int kCount = 9;
    static constexpr std::array<Key, kCount> kAll{Key::Play,     Key::Pause,      Key::Stop,
                                                  Key::Next,     Key::Back,       Key::PlaylistFirst,
                                                  Key::VolumeUp, Key::VolumeDown, Key::TakeScreenshot};

    // "Ctrl+D", "Ctrl+Num +", ...
    static QString keyText(Key key);

    explicit Hotkeys(QObject* parent = nullptr);
    ~Hotkeys() override;

    // Whether this desktop lets a program take system-wide keys at all; when not, reason() says why
    // (empty while the desktop has not answered yet).
    bool isSupported() const;
    QString reason() const { return reason_; }

    // Takes the nine keys (again); the keys another program holds stay in taken().
    void enable();
    // Gives every key back.
    void disable();
    bool isEnabled() const { return enabled_; }
    // The keys that could not be taken, as keyText().
    QStringList taken() const { return taken_; }

Q_SIGNALS:
    void activated(Hotkeys::Key key);
    // taken() changed: a key turned out to be held by another program.
    void takenChanged();
    // The desktop answered whether it offers the keys: isSupported() and reason() may have changed.
    void availabilityChanged();

private:
    struct X11;
    void readEvents();
    void usePortal();
    void setTaken(const QStringList& taken);

    std::unique_ptr<X11> x11_;
    HotkeysPortal* portal_ = nullptr;
    QString reason_;
    QStringList taken_;
    bool enabled_ = false;
};
