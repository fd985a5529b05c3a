/*
 * Keeps one running program per folder with a lock file plus a session-bus name derived from the
 * folder's path. claim takes the lock first, then exports SingleInstanceAdaptor before registering
 * the name. Which step fails decides First, Second or Alone. A later start calls handOver. Its
 * Open call reaches the adaptor, which checks the caller's uid and filters the paths before
 * passing them to receive. receive queues requests until startDelivering, then emits
 * raiseRequested and openRequested.
 */
#include "platform/singleinstance.h"

#include <QCryptographicHash>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDebug>
#include <QDir>
#include <QFileInfo>

#include <unistd.h>

namespace {
const QString kPath = QStringLiteral("/org/trevalon/Player");
const QString kInterface = QStringLiteral("org.trevalon.Player.Instance");
constexpr int kHandOverTimeoutMs = 10000;
constexpr qsizetype kMaxPaths = 10000;
} // namespace

class SingleInstanceAdaptor final : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.trevalon.Player.Instance")
public:
    explicit SingleInstanceAdaptor(SingleInstance* owner) : QObject(owner), owner_(owner) {}

public Q_SLOTS:
    Q_SCRIPTABLE void Open(const QStringList& paths) {
        // Only the user's own programs may hand files over, and only absolute paths of things that exist.
        const QDBusConnectionInterface* bus = connection().interface();
        // The sender's uid is compared with ours. A caller of another user gets an AccessDenied
        // error reply, so its handOver returns false.
        if (!bus || bus->serviceUid(message().service()).value() != getuid()) {
            sendErrorReply(QDBusError::AccessDenied, QStringLiteral("Not the owner of this program"));
            return;
        }
        QStringList accepted;
        // At most kMaxPaths entries are looked at. Relative or nonexistent paths are dropped
        // silently and the rest are normalised, so a list that ends up empty still raises the
        // window.
        for (const QString& path : paths.mid(0, kMaxPaths)) {
            if (QDir::isAbsolutePath(path) && QFileInfo::exists(path))
                accepted.append(QDir::cleanPath(path));
        }
        owner_->receive(accepted);
    }

private:
    SingleInstance* owner_;
};

SingleInstance::SingleInstance(const QString& programFolder, QObject* parent)
    : SingleInstance(programFolder, QDBusConnection::sessionBus(), parent) {}

SingleInstance::SingleInstance(const QString& programFolder, const QDBusConnection& bus, QObject* parent)
    : QObject(parent), bus_(bus), service_(serviceName(programFolder)), lock_(lockPath(programFolder)) {
    // Held for the whole run: only a lock whose process is gone (or from before a reboot) is stale.
    lock_.setStaleLockTime(0);
}

SingleInstance::~SingleInstance() {
    if (exported_) {
        bus_.unregisterService(service_);
        bus_.unregisterObject(kPath);
    }
}

QString SingleInstance::serviceName(const QString& programFolder) {
    // The canonical path resolves symlinks and dot segments, so two spellings of one folder share
    // one name. For a folder that does not exist it is empty, and the given path is used instead.
    const QString canonical = QFileInfo(programFolder).canonicalFilePath();
    const QByteArray hash =
        QCryptographicHash::hash(QDir::cleanPath(canonical.isEmpty() ? programFolder : canonical).toUtf8(),
                                 QCryptographicHash::Sha256);
    // The first 24 hex digits (96 bits of the SHA-256) form the last name element. The leading f
    // keeps that element from starting with a digit, which bus names do not allow.
    return QStringLiteral("org.trevalon.Player.f") + QString::fromLatin1(hash.toHex().left(24));
}

QString SingleInstance::lockPath(const QString& programFolder) {
    return QDir(programFolder).filePath(QStringLiteral(".trevalon-player.lock"));
}

bool SingleInstance::lockFolder() {
    // A zero timeout answers at once instead of waiting for the holder to finish.
    if (lock_.tryLock(0))
        return true;
    if (lock_.error() != QLockFile::LockFailedError) {
        // No lock file can be made (a read-only or full disk): the bus name is the only guard left.
        qWarning().noquote() << "Could not lock the program folder:" << lock_.fileName();
        return true;
    }
    // A lock file that does not say who holds it is stale unless a living process still locks it.
    if (!lock_.getLockInfo(nullptr, nullptr, nullptr) && lock_.removeStaleLockFile())
        return lock_.tryLock(0) || lock_.error() != QLockFile::LockFailedError;
    // A lock file whose holder still lives, or one that could not be removed or retaken, means
    // another program holds the folder.
    return false;
}

qint64 SingleInstance::holder() const {
    qint64 pid = 0;
    // Reads the process id stored in the lock file. A missing or unreadable file gives 0.
    return lock_.getLockInfo(&pid, nullptr, nullptr) ? pid : 0;
}

SingleInstance::Role SingleInstance::claim() {
    if (!lockFolder())
        return Role::Second;
    if (!bus_.isConnected() || !bus_.interface())
        return Role::Alone;
    // The object is there before the name, so a second start never calls a name without it.
    auto* adaptor = new SingleInstanceAdaptor(this);
    // ExportScriptableSlots exports only Q_SCRIPTABLE slots, which here is Open.
    if (!bus_.registerObject(kPath, adaptor, QDBusConnection::ExportScriptableSlots)) {
        delete adaptor;
        return Role::Alone;
    }
    // With DontQueueService, a name that another connection owns makes the request fail instead of
    // waiting in line for it.
    const auto reply = bus_.interface()->registerService(service_, QDBusConnectionInterface::DontQueueService,
                                                         QDBusConnectionInterface::DontAllowReplacement);
    if (reply.isValid() && reply.value() == QDBusConnectionInterface::ServiceRegistered) {
        exported_ = adaptor;
        return Role::First;
    }
    bus_.unregisterObject(kPath);
    delete adaptor;
    // A valid reply other than ServiceRegistered means another program owns the name. An invalid
    // reply means the bus did not answer, so this program runs alone.
    return reply.isValid() ? Role::Second : Role::Alone;
}

bool SingleInstance::handOver(const QStringList& paths) {
    if (!bus_.isConnected())
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(service_, kPath, kInterface, QStringLiteral("Open"));
    call << paths;
    // Waits up to kHandOverTimeoutMs in a local event loop. An error reply, such as the owner
    // check failing, also gives false.
    const QDBusMessage reply = bus_.call(call, QDBus::BlockWithGui, kHandOverTimeoutMs);
    return reply.type() == QDBusMessage::ReplyMessage;
}

void SingleInstance::startDelivering() {
    delivering_ = true;
    // The queue is swapped out before the replay, and delivering_ is already set, so receive now
    // emits directly. Requests keep their order of arrival.
    const QList<QStringList> pending = std::exchange(pending_, {});
    for (const QStringList& paths : pending)
        receive(paths);
}

void SingleInstance::receive(const QStringList& paths) {
    if (!delivering_) {
        pending_.append(paths);
        return;
    }
    // Every delivered request raises the window, even one whose paths were all dropped.
    Q_EMIT raiseRequested();
    if (!paths.isEmpty())
        Q_EMIT openRequested(paths);
}

#include "singleinstance_dbus.moc"
