#pragma once

#include <QDBusConnection>
#include <QLockFile>
#include <QObject>
#include <QStringList>

// One running program per program folder, since its files must have one writer. The first start holds
// a lock file in the folder for its whole run (the lock of a process that died is taken over) and owns
// a session-bus name made from the folder; a later start hands its files to that program (which raises
// its window) and ends. Copies in other folders have other names and run side by side.
class SingleInstance final : public QObject {
    Q_OBJECT
public:
    enum class Role {
        First,  // this program holds the folder and owns the name: it runs and takes later starts' files
        Second, // another program of this folder runs
        Alone,  // no session bus: this program holds the folder and runs without taking files from others
    };

    explicit SingleInstance(const QString& programFolder, QObject* parent = nullptr);
    SingleInstance(const QString& programFolder, const QDBusConnection& bus, QObject* parent = nullptr);
    ~SingleInstance() override;

    // The bus name for `programFolder`, and the lock file held in it.
    static QString serviceName(const QString& programFolder);
    static QString lockPath(const QString& programFolder);

    Role claim();
    // For the second start: hands `paths` (absolute) to the running program and asks it to come to the
    // front; false when it did not answer.
    bool handOver(const QStringList& paths);
    // For the second start: the process that holds the folder, 0 when unknown.
    qint64 holder() const;

    // Requests that arrive before this are kept and delivered by it, so none is lost during start-up.
    void startDelivering();

Q_SIGNALS:
    void openRequested(const QStringList& paths);
    void raiseRequested();

private:
    friend class SingleInstanceAdaptor;
    void receive(const QStringList& paths);

    // The folder's lock; false when another living program holds it.
    bool lockFolder();

    QDBusConnection bus_;
    QString service_;
    QLockFile lock_;
    QObject* exported_ = nullptr;
    bool delivering_ = false;
    QList<QStringList> pending_;
};
