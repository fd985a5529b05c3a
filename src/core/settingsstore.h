#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The in-memory copy of Settings.ini: sections of key=value lines, looked up without letter case.
//
// Each operation opens a fresh store, reads or writes, saves and drops it; nothing stays open between
// operations. Saving rewrites the whole file: sections in order, each header, its entries and one empty
// line, UTF-16LE with BOM and CR LF. Comments and lines before the first header are not kept.
// Reading: a byte-order mark selects UTF-16LE, UTF-16BE or UTF-8; without one, a file with NUL bytes is
// UTF-16LE and any other is read as every text file is.
class SettingsStore final {
public:
    // A missing or unreadable file gives an empty store. One that exists but cannot be read whole (not a
    // regular file, too large, a read error) is never saved over: readError() says why.
    static SettingsStore open(const QString& path);
    static SettingsStore fromBytes(const QByteArray& bytes, const QString& path = QString());

    const QString& path() const { return path_; }
    const QString& readError() const { return readError_; }
    // Why the file is not settings text at all (binary data, text without a section); it then reads as
    // empty and, like any file that was not read whole, is never saved over.
    const QString& notSettingsText() const { return notSettingsText_; }
    // Moves such a file aside to `<name>.unreadable` (`<name>.unreadable.2` and so on when that exists,
    // never over a file) and returns the new path; empty with *error saying why when it could not.
    static QString keepAside(const QString& path, QString* error);

    std::optional<QString> value(QStringView section, QStringView key) const;
    bool hasSection(QStringView section) const;

    // Decimal, or hexadecimal after `0x`/`0X`/`$`; anything unparsable or missing gives the default.
    int readInt(QStringView section, QStringView key, int defaultValue) const;
    bool readBool(QStringView section, QStringView key, bool defaultValue) const;
    // A key that exists with an empty value reads as the empty string, not as the default.
    QString readString(QStringView section, QStringView key, const QString& defaultValue) const;
    QStringList keys(QStringView section) const;

    // A key or value holding a line break would become lines of its own in the file: it is refused, the
    // old value stays and these return false.
    bool writeInt(const QString& section, const QString& key, int value);
    bool writeBool(const QString& section, const QString& key, bool value);
    bool writeString(const QString& section, const QString& key, const QString& value);
    static bool hasLineBreak(QStringView text);
    void eraseSection(QStringView section);
    void deleteKey(QStringView section, QStringView key);

    QByteArray toBytes() const;
    // Atomic: on failure the old file stays and *error names the reason. Refused after a read error.
    bool save(QString* error = nullptr) const;

    // The integer rule shared by every key; nullopt when the text is not a number in 32 bits.
    static std::optional<int> parseInt(QStringView text);

private:
    struct Entry {
        QString key;
        QString value;
    };
    struct Section {
        QString name;
        QList<Entry> entries;
    };

    const Section* findSection(QStringView name) const;
    Section* findSection(QStringView name);
    Section& sectionForWrite(const QString& name);

    QString path_;
    QString readError_;
    QString notSettingsText_;
    QList<Section> sections_;
};
