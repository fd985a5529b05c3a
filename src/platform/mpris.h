#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>

class PlayerControl;

// The player on the session bus as an MPRIS2 media player, so the desktop's media keys and tools
// such as playerctl control it. Everything goes through `PlayerControl`.
class Mpris final : public QObject {
    Q_OBJECT
public:
    static constexpr const char* basicServiceName = "org.mpris.MediaPlayer2.trevalon";

    // Registers on the session bus; without a bus the object stays idle and the player runs on.
    explicit Mpris(PlayerControl* control, QObject* parent = nullptr);
    // The same on a given connection (tests use a second one for a second instance).
    Mpris(PlayerControl* control, const QDBusConnection& bus, QObject* parent = nullptr);
    ~Mpris() override;

    bool isRegistered() const { return !serviceName_.isEmpty(); }
    // The bus name taken: the basic one, or with ".instance<PID>" when another player holds it.
    QString serviceName() const { return serviceName_; }

Q_SIGNALS:
    // The desktop asks to bring the player's window to the front.
    void raiseRequested();

private:
    friend class MprisRootAdaptor;
    friend class MprisPlayerAdaptor;

    QVariantMap playerProperties() const;
    QVariantMap metadata() const;
    QString trackId() const;
    // Sends PropertiesChanged for the Player properties that differ from what was last announced.
    void announceChanges();
    void onTrackChanged();

    QPointer<PlayerControl> control_;
    QDBusConnection bus_;
    QObject* exported_ = nullptr;
    QString serviceName_;
    QVariantMap announced_;
    quint64 trackNumber_ = 0;
};
