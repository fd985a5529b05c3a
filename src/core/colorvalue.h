#pragma once

#include <QColor>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

class SettingsStore;

// A stored colour: 32 bits laid out $00BBGGRR (red in the lowest byte); $FF0000nn is system colour nn.
namespace ColorValue {

// The name when the table has one (first match), else `$` and eight upper-case hex digits.
QString encode(quint32 value);
// A table name in any letter case, or an integer; nullopt for anything else.
std::optional<quint32> decode(const QString& text);

// The named colours a colour box offers: plain, extended and system colours (not clNone, clDefault).
QList<std::pair<QString, quint32>> boxColors();

QColor toQColor(quint32 value);
quint32 fromQColor(const QColor& color);

// An unknown colour text falls back to the key's default, so one bad key keeps the others.
quint32 read(const SettingsStore& store, QStringView section, QStringView key, quint32 defaultValue);
void write(SettingsStore& store, const QString& section, const QString& key, quint32 value);

} // namespace ColorValue
