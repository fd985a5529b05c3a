/*
 * Collects the "CPU info" facts from files under a root directory: processor count and speed from
 * proc/cpuinfo, or from cpufreq when cpuinfo has no speed, memory from proc/meminfo, and the first
 * display controller from sysfs, named through pci.ids. Files that are missing or unreadable leave
 * zeros or empty text rather than failing. read does not set screen, so the caller must fill it
 * in. message and PseudoConsolePaths::message turn the values into one line per fact.
 */
#include "app/model/systeminfo.h"

#include <QDir>
#include <QFile>

namespace {

// Kernel files report size 0, so read by bytes actually read, with a cap.
QByteArray readSmallFile(const QString& path, qint64 cap = 4 << 20) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Reads at most cap bytes; an open failure gives an empty array.
    return file.read(cap);
}

QString trimmedText(const QString& path) {
    // A 256-byte cap is plenty for these one-value sysfs files.
    return QString::fromLatin1(readSmallFile(path, 256)).trimmed();
}

void readCpu(const QString& root, SystemInfo& info) {
    const QByteArray cpuinfo = readSmallFile(root + QStringLiteral("proc/cpuinfo"));
    double sum = 0;
    int speeds = 0;
    int processors = 0;
    for (const QByteArray& line : cpuinfo.split('\n')) {
        const int colon = line.indexOf(':');
        // Lines without a colon, such as the blank lines between processor blocks, are skipped.
        if (colon < 0)
            continue;
        const QByteArray key = line.left(colon).trimmed();
        if (key == "processor") {
            ++processors;
        } else if (key == "cpu MHz") {
            bool ok = false;
            const double mhz = line.mid(colon + 1).trimmed().toDouble(&ok);
            if (ok) {
                sum += mhz;
                ++speeds;
            }
        }
    }
    info.processors = processors;
    if (speeds > 0) {
        // The mean over the processors that report a speed: 1200 and 3600 MHz give 2400.
        info.cpuMhz = sum / speeds;
        return;
    }
    // Processors without "cpu MHz" (most ARM ones) report their speed through cpufreq, in kHz.
    bool ok = false;
    // Only cpu0 is read: "1800000" kHz gives 1800 MHz. When the file is unreadable, cpuMhz stays
    // 0.
    const double khz =
        trimmedText(root + QStringLiteral("sys/devices/system/cpu/cpu0/cpufreq/scaling_cur_freq"))
            .toDouble(&ok);
    if (ok)
        info.cpuMhz = khz / 1000.0;
}

void readMemory(const QString& root, SystemInfo& info) {
    const QByteArray meminfo = readSmallFile(root + QStringLiteral("proc/meminfo"));
    for (const QByteArray& line : meminfo.split('\n')) {
        // "MemTotal:   16318064 kB" simplifies to three fields; the second is KiB, multiplied by
        // 1024 to give bytes. A field that does not parse counts as 0.
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 2)
            continue;
        const qint64 kib = fields[1].toLongLong();
        if (fields[0] == "MemTotal:")
            info.ramTotal = kib * 1024;
        else if (fields[0] == "MemAvailable:")
            info.ramAvailable = kib * 1024;
    }
}

// The vendor and device names of a PCI id from the pci.ids database, when it is installed.
QString pciName(const QString& root, const QString& vendor, const QString& device) {
    // The first database that can be read decides. If it lacks the vendor, the result is empty and
    // the second file is not tried.
    for (const char* database : {"usr/share/misc/pci.ids", "usr/share/hwdata/pci.ids"}) {
        const QByteArray ids = readSmallFile(root + QLatin1String(database), 8 << 20);
        if (ids.isEmpty())
            continue;
        // The leading newline anchors the id to the start of a line, and the two spaces end it, so
        // an id that appears inside a device line or a longer id does not match.
        const QByteArray vendorLine = '\n' + vendor.toLatin1() + "  ";
        const qsizetype vendorAt = ids.indexOf(vendorLine);
        if (vendorAt < 0)
            return {};
        const qsizetype vendorEnd = ids.indexOf('\n', vendorAt + 1);
        const QString vendorName = QString::fromUtf8(
            ids.mid(vendorAt + vendorLine.size(), vendorEnd - vendorAt - vendorLine.size()));
        // Devices follow their vendor, each on a line starting with one tab.
        qsizetype at = vendorEnd + 1;
        // Scanning continues while lines start with a tab or '#', so the next vendor line ends the
        // search. Subsystem lines start with two tabs and so fail the one-tab device prefix.
        while (at < ids.size() && (ids[at] == '\t' || ids[at] == '#')) {
            const qsizetype end = ids.indexOf('\n', at);
            const QByteArray line = ids.mid(at, end < 0 ? -1 : end - at);
            if (line.startsWith('\t' + device.toLatin1() + "  "))
                return vendorName + QLatin1Char(' ') + QString::fromUtf8(line.mid(device.size() + 3));
            if (end < 0)
                break;
            at = end + 1;
        }
        // When the device is not listed, only the vendor name is returned.
        return vendorName;
    }
    return {};
}

void readVideoCard(const QString& root, SystemInfo& info) {
    const QDir devices(root + QStringLiteral("sys/bus/pci/devices"));
    // Entries are sorted by name and the first display controller wins.
    for (const QString& entry : devices.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QString base = devices.filePath(entry) + QLatin1Char('/');
        // PCI class 0x03: display controllers.
        if (!trimmedText(base + QStringLiteral("class")).startsWith(QStringLiteral("0x03")))
            continue;
        // Drops the "0x" prefix: "0x1234" gives "1234".
        const QString vendor = trimmedText(base + QStringLiteral("vendor")).mid(2);
        const QString device = trimmedText(base + QStringLiteral("device")).mid(2);
        const QString name = pciName(root, vendor, device);
        // Without a name this falls back to ids such as "PCI 1234:5678".
        info.videoCard = name.isEmpty() ? QStringLiteral("PCI %1:%2").arg(vendor, device) : name;
        return;
    }
}

} // namespace

SystemInfo SystemInfo::read(const QString& root) {
    // The trailing slash lets relative names such as "proc/cpuinfo" be appended directly.
    const QString base = root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/');
    SystemInfo info;
    readCpu(base, info);
    readMemory(base, info);
    readVideoCard(base, info);
    return info;
}

QString SystemInfo::message() const {
    // Integer division, so values are truncated to whole MiB; "used" is total minus available.
    constexpr qint64 kMb = 1024 * 1024;
    QStringList lines;
    lines << QStringLiteral("Current CPU speed: %1 MHz").arg(cpuMhz, 0, 'f', 2)
          << QStringLiteral("Number of processors: %1").arg(processors)
          << QStringLiteral("RAM total: %1 Mb").arg(ramTotal / kMb)
          << QStringLiteral("RAM used: %1 Mb").arg((ramTotal - ramAvailable) / kMb)
          << QStringLiteral("RAM free: %1 Mb").arg(ramAvailable / kMb)
          << QStringLiteral("Video card: ") + videoCard
          << QStringLiteral("Screen resolution: %1x%2").arg(screen.width()).arg(screen.height());
    return lines.join(QLatin1Char('\n'));
}

QString PseudoConsolePaths::message() const {
    QStringList lines;
    lines << QStringLiteral("Pseudo console:") << QStringLiteral("Text File: ") + textFile
          << QStringLiteral("HTML File: ") + htmlFile << QStringLiteral("Image File: ") + imageFile
          << QStringLiteral("Media File: ") + mediaFile << QStringLiteral("Favorites File: ") + favoritesFile
          << QStringLiteral("Program Path: ") + programPath << QStringLiteral("Screenshots: ") + screenshots;
    return lines.join(QLatin1Char('\n'));
}
