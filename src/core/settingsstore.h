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
class SettingsStore final {
public:
    // A missing or unreadable file gives an empty store.
    static SettingsStore open(const QString& path);
    static SettingsStore fromBytes(const QByteArray& bytes, const QString& path = QString());

    const QString& path() const { return path_; }

    std::optional<QString> value(QStringView section, QStringView key) const;
    bool hasSection(QStringView section) const;

    // Decimal, or hexadecimal after `0x`/`0X`/`$`; anything unparsable or missing gives the default.
    int readInt(QStringView section, QStringView key, int defaultValue) const;
    bool readBool(QStringView section, QStringView key, bool defaultValue) const;
    // A key that exists with an empty value reads as the empty string, not as the default.
    QString readString(QStringView section, QStringView key, const QString& defaultValue) const;
    QStringList keys(QStringView section) const;

    void writeInt(const QString& section, const QString& key, int value);
    void writeBool(const QString& section, const QString& key, bool value);
    void writeString(const QString& section, const QString& key, const QString& value);
    void eraseSection(QStringView section);
    void deleteKey(QStringView section, QStringView key);

    QByteArray toBytes() const;
    // Atomic: on failure the old file stays and *error names the reason.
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
    QList<Section> sections_;
};
