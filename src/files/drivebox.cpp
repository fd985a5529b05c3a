/*
 * Lists mounted volumes in a combo box and draws a bar for one volume's used space. volumeRoots
 * builds a cached, sorted list of mount roots that rootOf, reload and showVolumeOf all read.
 * reload stores each root as item data, and a user's choice is sent as driveChosen with that root.
 * FreeSpaceGauge repaints from the percentage it computes for the root its caller passes.
 */
#include "files/drivebox.h"

#include "files/model/sizetext.h"

#include <QDir>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPainter>
#include <QSet>
#include <QStorageInfo>

namespace {

// The type set is built once on first use and matched against the raw file-system type bytes.
bool isPseudo(const QStorageInfo& v) {
    static const QSet<QByteArray> pseudo{
        "proc",        "sysfs",       "devtmpfs", "devpts",     "cgroup",
        "cgroup2",     "securityfs",  "pstore",   "debugfs",    "tracefs",
        "configfs",    "fusectl",     "mqueue",   "hugetlbfs",  "bpf",
        "autofs",      "binfmt_misc", "nsfs",     "rpc_pipefs", "efivarfs",
        "tmpfs",       "squashfs",    "ramfs",    "selinuxfs",  "fuse.gvfsd-fuse",
        "fuse.portal", "nfsd"};
    if (pseudo.contains(v.fileSystemType()))
        return true;
    // Files bind-mounted over single files (containers) are not volumes.
    return !QFileInfo(v.rootPath()).isDir();
}

} // namespace

DriveBox::DriveBox(QWidget* parent) : QComboBox(parent) {
    setObjectName(QStringLiteral("DriveComboBox1"));
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(4);
    reload();
    connect(this, &QComboBox::activated, this,
            [this](int index) { Q_EMIT driveChosen(itemData(index).toString()); });
}

QStringList DriveBox::volumeRoots() {
    // Every folder change asks for the volume of the new folder; the mount table changes rarely.
    static QStringList cached;
    static QElapsedTimer age;
    // The statics are shared by every box, so one list serves all of them and is reused while
    // younger than 2000 ms; an empty list always causes a rebuild.
    if (!cached.isEmpty() && age.isValid() && age.elapsed() < 2000)
        return cached;
    // The root stays first; duplicate mount points are skipped and only the entries after it are
    // sorted.
    QStringList roots{QStringLiteral("/")};
    for (const QStorageInfo& v : QStorageInfo::mountedVolumes()) {
        if (!v.isValid() || isPseudo(v) || roots.contains(v.rootPath()))
            continue;
        roots.append(v.rootPath());
    }
    std::sort(roots.begin() + 1, roots.end());
    cached = roots;
    age.start();
    return roots;
}

// Picks the longest root that equals the path or prefixes it at a slash: with / and /media/usb,
// /media/usb/docs gives /media/usb, but /media/usb2 gives /.
QString DriveBox::rootOf(const QString& path) {
    QString best = QStringLiteral("/");
    for (const QString& root : volumeRoots())
        if ((path == root || path.startsWith(root + QLatin1Char('/'))) && root.size() > best.size())
            best = root;
    return best;
}

void DriveBox::reload() {
    const QString current = currentRoot();
    // Blocked so that clearing and refilling fire no index-change signals.
    QSignalBlocker block(this);
    clear();
    for (const QString& root : volumeRoots()) {
        const QStorageInfo v(root);
        // Falls back to the device name when the display name is just the root; the label is shown
        // beside the root only when it adds something.
        const QString label = v.displayName() != root ? v.displayName() : QString::fromLatin1(v.device());
        addItem(QIcon(QStringLiteral(":/files/folder.svg")),
                label.isEmpty() || label == root ? root : QStringLiteral("%1  [%2]").arg(root, label), root);
    }
    const int index = findData(current);
    // A root that is gone falls back to the first entry, which is always /.
    setCurrentIndex(index >= 0 ? index : 0);
}

QString DriveBox::currentRoot() const {
    return currentData().toString();
}

void DriveBox::showVolumeOf(const QString& path) {
    const QString root = rootOf(path);
    int index = findData(root);
    // A root not yet listed makes the box reload once before giving up.
    if (index < 0) {
        reload();
        index = findData(root);
    }
    QSignalBlocker block(this);
    if (index >= 0)
        setCurrentIndex(index);
}

FreeSpaceGauge::FreeSpaceGauge(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Gauge1"));
    setCursor(Qt::PointingHandCursor);
    setMinimumWidth(40);
}

void FreeSpaceGauge::showVolume(const QString& root) {
    const QStorageInfo v(root);
    if (!v.isValid() || !v.isReady())
        return;
    const SizeText::Gauge g = SizeText::gauge(v.bytesTotal(), v.bytesAvailable());
    percent_ = g.percent;
    nearlyFull_ = g.nearlyFull;
    setToolTip(g.hint);
    QWidget::update();
}

void FreeSpaceGauge::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect r = rect().adjusted(1, 3, -2, -4);
    p.setPen(QColor(0x60, 0x60, 0x60));
    p.setBrush(QColor(0x20, 0x22, 0x20));
    p.drawRect(r);
    QRect bar = r.adjusted(1, 1, 0, 0);
    // Width follows the percentage in integers: a 50-pixel bar at 37 % becomes 1850 / 100 = 18
    // pixels.
    bar.setWidth(bar.width() * percent_ / 100);
    // $FF1515 and $4242FF are BGR values: a blue bar, red when nearly full.
    p.fillRect(bar, nearlyFull_ ? QColor(0xFF, 0x42, 0x42) : QColor(0x15, 0x15, 0xFF));
    p.setPen(QColor(0xE0, 0xE0, 0xE0));
    p.drawText(r, Qt::AlignCenter, QStringLiteral("%1%").arg(percent_));
}

void FreeSpaceGauge::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        Q_EMIT clicked(event->globalPosition().toPoint());
}
