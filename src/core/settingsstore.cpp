/*
 * Holds an INI-style settings file in memory as ordered sections of key=value entries, matched
 * without regard to letter case. open reads the bytes with a size cap, and fromBytes decodes and
 * parses them. Readers look up values and parse integers; writers replace or append entries;
 * toBytes and save put the whole store back. When a file failed to read or does not look like
 * settings, readError_ is set and save refuses, so such a file is not overwritten; keepAside can
 * move it out of the way.
 */
#include "core/settingsstore.h"

#include "core/textfile.h"

#include <QFile>
#include <QFileInfo>

namespace {

// Settings are tiny; a huge file is junk and must not exhaust memory.
constexpr qint64 kMaxSettingsBytes = 16 * 1024 * 1024;

bool sameName(QStringView a, QStringView b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool hasByteOrderMark(const QByteArray& bytes) {
    return bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF") || bytes.startsWith("\xEF\xBB\xBF");
}

// The program writes UTF-16LE with its mark; one without the mark still shows by its NUL bytes, which
// no other settings text holds.
QString decodeSettings(const QByteArray& bytes) {
    // A byte order mark lets TextFile::decode choose the decoding; without one, a NUL byte sends
    // the text to the UTF-16LE decoder.
    if (!hasByteOrderMark(bytes) && bytes.contains('\0'))
        return TextFile::decodeUtf16LeDefault(bytes);
    return TextFile::decode(bytes);
}

// Why `text` cannot be a settings file: NUL characters or broken UTF-16 (binary data), or lines of
// text without any section header. Empty when it can.
QString whyNotSettings(const QString& text) {
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text.at(i).unicode();
        // A surrogate half without its partner, a NUL, or U+FFFE or U+FFFF marks broken or binary
        // data.
        const bool strayHigh = QChar::isHighSurrogate(c) && (i + 1 == n || !text.at(i + 1).isLowSurrogate());
        const bool strayLow = QChar::isLowSurrogate(c) && (i == 0 || !text.at(i - 1).isHighSurrogate());
        if (c == 0 || strayHigh || strayLow || c == 0xFFFE || c == 0xFFFF)
            return QStringLiteral("it holds binary data, not text");
    }
    // Blank lines and ';' comments are not content, so an empty file or one holding only comments
    // counts as settings; the first [header] line settles the question at once.
    bool content = false;
    for (const QString& raw : TextFile::splitLines(text)) {
        const QString line = raw.trimmed();
        if (line.startsWith(u'[') && line.endsWith(u']'))
            return {};
        content = content || (!line.isEmpty() && !line.startsWith(u';'));
    }
    return content ? QStringLiteral("it is text without any [section] of settings") : QString();
}

} // namespace

// A missing file leaves readError_ empty, so save can create it; any other read failure is kept
// and blocks save.
SettingsStore SettingsStore::open(const QString& path) {
    const TextFile::BytesResult r = TextFile::readBytes(path, kMaxSettingsBytes);
    SettingsStore store = fromBytes(r.bytes, path);
    if (!r.ok() && !r.missing)
        store.readError_ = r.error;
    return store;
}

SettingsStore SettingsStore::fromBytes(const QByteArray& bytes, const QString& path) {
    SettingsStore store;
    store.path_ = path;
    const QString text = decodeSettings(bytes);
    store.notSettingsText_ = whyNotSettings(text);
    // Text that is not settings yields an empty store whose save refuses, so the file stays as it
    // is.
    if (!store.notSettingsText_.isEmpty()) {
        store.readError_ = store.notSettingsText_;
        return store;
    }
    Section* current = nullptr;
    const QStringList lines = TextFile::splitLines(text);
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(u';'))
            continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            const QString name = line.mid(1, line.size() - 2);
            // A repeated header, in any letter case, continues the first section of that name
            // rather than adding a second.
            current = store.findSection(name);
            if (!current) {
                store.sections_.append({name, {}});
                current = &store.sections_.last();
            }
            continue;
        }
        // Entries before the first header belong to no section and are dropped.
        if (!current)
            continue;
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0)
            continue;
        // Split at the first '=', so "Path = a=b" gives key "Path" and value "a=b". A repeated key
        // is appended again, and value() finds the first one.
        current->entries.append({line.left(eq).trimmed(), line.mid(eq + 1).trimmed()});
    }
    return store;
}

const SettingsStore::Section* SettingsStore::findSection(QStringView name) const {
    for (const Section& s : sections_) {
        if (sameName(s.name, name))
            return &s;
    }
    return nullptr;
}

SettingsStore::Section* SettingsStore::findSection(QStringView name) {
    return const_cast<Section*>(std::as_const(*this).findSection(name));
}

// When no section matches, a new section is appended at the end under the name as given.
SettingsStore::Section& SettingsStore::sectionForWrite(const QString& name) {
    if (Section* s = findSection(name))
        return *s;
    sections_.append({name, {}});
    return sections_.last();
}

std::optional<QString> SettingsStore::value(QStringView section, QStringView key) const {
    if (const Section* s = findSection(section)) {
        for (const Entry& e : s->entries) {
            if (sameName(e.key, key))
                return e.value;
        }
    }
    return std::nullopt;
}

bool SettingsStore::hasSection(QStringView section) const {
    return findSection(section) != nullptr;
}

// Accepts an optional sign, then `$` or 0x for hexadecimal; an empty body such as "$" or "-" gives
// nullopt.
std::optional<int> SettingsStore::parseInt(QStringView text) {
    QStringView t = text.trimmed();
    bool negative = false;
    if (t.startsWith(u'-') || t.startsWith(u'+')) {
        negative = t.startsWith(u'-');
        t = t.mid(1);
    }
    int base = 10;
    if (t.startsWith(u'$')) {
        base = 16;
        t = t.mid(1);
    } else if (t.startsWith(u"0x", Qt::CaseInsensitive)) {
        base = 16;
        t = t.mid(2);
    }
    if (t.isEmpty())
        return std::nullopt;
    bool ok = false;
    const qulonglong magnitude = t.toULongLong(&ok, base);
    if (!ok)
        return std::nullopt;
    // Hexadecimal covers the full 32 bits (colours such as $FF00000F); decimal must fit a signed int.
    if (base == 16) {
        if (magnitude > 0xFFFFFFFFULL)
            return std::nullopt;
        // Hex keeps the 32-bit pattern: "$FFFFFFFF" gives -1 as an int, and ColorValue casts it
        // back to 0xFFFFFFFF.
        const auto bits = static_cast<quint32>(magnitude);
        return negative ? -static_cast<int>(bits) : static_cast<int>(bits);
    }
    const qlonglong signedValue =
        negative ? -static_cast<qlonglong>(magnitude) : static_cast<qlonglong>(magnitude);
    // The decimal range is INT_MIN..INT_MAX: "-2147483648" passes, "2147483648" fails on
    // signedValue, and larger magnitudes fail before the sign matters.
    if (magnitude > 0x80000000ULL || signedValue > INT_MAX || signedValue < INT_MIN)
        return std::nullopt;
    return static_cast<int>(signedValue);
}

int SettingsStore::readInt(QStringView section, QStringView key, int defaultValue) const {
    const std::optional<QString> text = value(section, key);
    if (!text)
        return defaultValue;
    return parseInt(*text).value_or(defaultValue);
}

bool SettingsStore::readBool(QStringView section, QStringView key, bool defaultValue) const {
    return readInt(section, key, defaultValue ? 1 : 0) != 0;
}

QString SettingsStore::readString(QStringView section, QStringView key, const QString& defaultValue) const {
    return value(section, key).value_or(defaultValue);
}

QStringList SettingsStore::keys(QStringView section) const {
    QStringList out;
    if (const Section* s = findSection(section)) {
        for (const Entry& e : s->entries)
            out.append(e.key);
    }
    return out;
}

bool SettingsStore::writeInt(const QString& section, const QString& key, int value) {
    return writeString(section, key, QString::number(value));
}

bool SettingsStore::writeBool(const QString& section, const QString& key, bool value) {
    return writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool SettingsStore::hasLineBreak(QStringView text) {
    return text.contains(u'\n') || text.contains(u'\r');
}

// A line break would split the entry into extra lines on the next parse, so such text is refused
// before anything changes.
bool SettingsStore::writeString(const QString& section, const QString& key, const QString& value) {
    if (hasLineBreak(section) || hasLineBreak(key) || hasLineBreak(value))
        return false;
    Section& s = sectionForWrite(section);
    // An existing key keeps its spelling and place and only its value changes; a new key goes to
    // the end of its section.
    for (Entry& e : s.entries) {
        if (sameName(e.key, key)) {
            e.value = value;
            return true;
        }
    }
    s.entries.append({key, value});
    return true;
}

void SettingsStore::eraseSection(QStringView section) {
    sections_.removeIf([&](const Section& s) { return sameName(s.name, section); });
}

void SettingsStore::deleteKey(QStringView section, QStringView key) {
    // Removes every entry with that key, so repeats read from the file go as well.
    if (Section* s = findSection(section))
        s->entries.removeIf([&](const Entry& e) { return sameName(e.key, key); });
}

// Comments and blank lines read from the file are not kept, so they are not written back; each
// section ends with an empty line.
QByteArray SettingsStore::toBytes() const {
    QStringList lines;
    for (const Section& s : sections_) {
        lines.append(u'[' + s.name + u']');
        for (const Entry& e : s.entries)
            lines.append(e.key + u'=' + e.value);
        lines.append(QString());
    }
    return TextFile::encode(TextFile::joinLines(lines));
}

QString SettingsStore::keepAside(const QString& path, QString* error) {
    const QString base = path + QStringLiteral(".unreadable");
    QString target = base;
    // Tries .unreadable, then .unreadable.2, .3 and so on. isSymLink also counts a link whose
    // target is gone, which exists() reports as absent.
    for (int n = 2; QFileInfo::exists(target) || QFileInfo(target).isSymLink(); ++n)
        target = base + u'.' + QString::number(n);
    // QFile::rename never replaces an existing file, so one made meanwhile is safe too.
    QFile file(path);
    // On failure the returned path is empty, and error, when given, gets the reason.
    if (!file.rename(target)) {
        if (error)
            *error = file.errorString();
        return {};
    }
    return target;
}

bool SettingsStore::save(QString* error) const {
    if (!readError_.isEmpty()) {
        if (error)
            *error = QStringLiteral("it could not be read (%1), so it is left as it is").arg(readError_);
        return false;
    }
    return TextFile::writeBytes(path_, toBytes(), error);
}
