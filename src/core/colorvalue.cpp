/*
 * Converts colours between the 32-bit stored form, the text kept in settings files and QColor.
 * encode and decode share one table of names, falling back to `$` hex text on the way out and to
 * integers parsed by SettingsStore on the way in. read and write join them to a store key.
 * toQColor resolves system colours through the running application's palette at call time, so one
 * stored value can paint differently under another palette.
 */
#include "core/colorvalue.h"

#include "core/settingsstore.h"

#include <QGuiApplication>
#include <QPalette>

#include <array>

namespace ColorValue {

namespace {

struct Named {
    const char16_t* name;
    quint32 value;
};

// Top byte that marks a system colour; toQColor compares the whole top byte with it, so clNone and
// clDefault, whose top bytes differ, are not treated as system colours.
constexpr quint32 kSystem = 0xFF000000u;

// Plain colours first, then the system colours, clNone and clDefault: encoding takes the first match.
constexpr std::array kNames{
    Named{u"clBlack", 0x000000},
    Named{u"clMaroon", 0x000080},
    Named{u"clGreen", 0x008000},
    Named{u"clOlive", 0x008080},
    Named{u"clNavy", 0x800000},
    Named{u"clPurple", 0x800080},
    Named{u"clTeal", 0x808000},
    Named{u"clGray", 0x808080},
    Named{u"clSilver", 0xC0C0C0},
    Named{u"clRed", 0x0000FF},
    Named{u"clLime", 0x00FF00},
    Named{u"clYellow", 0x00FFFF},
    Named{u"clBlue", 0xFF0000},
    Named{u"clFuchsia", 0xFF00FF},
    Named{u"clAqua", 0xFFFF00},
    Named{u"clWhite", 0xFFFFFF},
    Named{u"clMoneyGreen", 0xC0DCC0},
    Named{u"clSkyBlue", 0xEBCE87},
    Named{u"clCream", 0xFFFBF0},
    Named{u"clMedGray", 0xA0A0A0},
    Named{u"clScrollBar", kSystem | 0},
    Named{u"clBackground", kSystem | 1},
    Named{u"clActiveCaption", kSystem | 2},
    Named{u"clInactiveCaption", kSystem | 3},
    Named{u"clMenu", kSystem | 4},
    Named{u"clWindow", kSystem | 5},
    Named{u"clWindowFrame", kSystem | 6},
    Named{u"clMenuText", kSystem | 7},
    Named{u"clWindowText", kSystem | 8},
    Named{u"clCaptionText", kSystem | 9},
    Named{u"clActiveBorder", kSystem | 10},
    Named{u"clInactiveBorder", kSystem | 11},
    Named{u"clAppWorkSpace", kSystem | 12},
    Named{u"clHighlight", kSystem | 13},
    Named{u"clHighlightText", kSystem | 14},
    Named{u"clBtnFace", kSystem | 15},
    Named{u"clBtnShadow", kSystem | 16},
    Named{u"clGrayText", kSystem | 17},
    Named{u"clBtnText", kSystem | 18},
    Named{u"clInactiveCaptionText", kSystem | 19},
    Named{u"clBtnHighlight", kSystem | 20},
    Named{u"cl3DDkShadow", kSystem | 21},
    Named{u"cl3DLight", kSystem | 22},
    Named{u"clInfoText", kSystem | 23},
    Named{u"clInfoBk", kSystem | 24},
    Named{u"clHotLight", kSystem | 26},
    Named{u"clGradientActiveCaption", kSystem | 27},
    Named{u"clGradientInactiveCaption", kSystem | 28},
    Named{u"clMenuHighlight", kSystem | 29},
    Named{u"clMenuBar", kSystem | 30},
    Named{u"clNone", 0x1FFFFFFF},
    Named{u"clDefault", 0x20000000},
};

// Maps a system colour number to the palette role that stands in for it; every number not listed,
// such as 15 for clBtnFace or 0 for clScrollBar, falls to Window.
QPalette::ColorRole systemRole(quint32 number) {
    switch (number) {
    case 5:
    case 24:
        return QPalette::Base;
    case 7:
    case 8:
    case 23:
        return QPalette::Text;
    case 13:
    case 29:
        return QPalette::Highlight;
    case 14:
        return QPalette::HighlightedText;
    case 18:
        return QPalette::ButtonText;
    case 17:
        return QPalette::PlaceholderText;
    default:
        return QPalette::Window;
    }
}

} // namespace

// Linear scan of the table: 0x0000FF gives "clRed", while 0x123456 has no row and gives
// "$00123456".
QString encode(quint32 value) {
    for (const Named& n : kNames) {
        if (n.value == value)
            return QString::fromUtf16(n.name);
    }
    return u'$' + QStringLiteral("%1").arg(value, 8, 16, QLatin1Char('0')).toUpper();
}

// Surrounding blanks are dropped and names match in any letter case, so " clred " gives 0x0000FF.
std::optional<quint32> decode(const QString& text) {
    const QString t = text.trimmed();
    for (const Named& n : kNames) {
        if (t.compare(QString::fromUtf16(n.name), Qt::CaseInsensitive) == 0)
            return n.value;
    }
    // parseInt returns an int and the cast restores the bit pattern: "$FF00000F" comes back as
    // 0xFF00000F (system colour 15), and "-1" becomes 0xFFFFFFFF.
    if (const std::optional<int> number = SettingsStore::parseInt(t))
        return static_cast<quint32>(*number);
    return std::nullopt;
}

QList<std::pair<QString, quint32>> boxColors() {
    QList<std::pair<QString, quint32>> colors;
    for (const Named& n : kNames) {
        // Not the system colours: they name parts of another desktop's windows ("clBtnFace").
        if (n.value <= 0xFFFFFFu)
            colors.append({QString::fromUtf16(n.name), n.value});
    }
    return colors;
}

// A system value reads the application palette on each call. Any other value takes its low three
// bytes, red lowest: 0xEBCE87 gives red 0x87, green 0xCE, blue 0xEB. The top byte of clNone and
// clDefault plays no part here.
QColor toQColor(quint32 value) {
    if ((value & 0xFF000000u) == kSystem) {
        const QPalette palette = QGuiApplication::palette();
        return palette.color(systemRole(value & 0xFF));
    }
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

// toRgb brings any colour spec to RGB first; alpha is dropped and the top byte is always 0, so the
// result is never a system colour: QColor(255, 0, 0) gives 0x0000FF.
quint32 fromQColor(const QColor& color) {
    const QColor rgb = color.toRgb();
    return quint32(rgb.red()) | (quint32(rgb.green()) << 8) | (quint32(rgb.blue()) << 16);
}

// A missing key and text that decode rejects both yield defaultValue.
quint32 read(const SettingsStore& store, QStringView section, QStringView key, quint32 defaultValue) {
    const std::optional<QString> text = store.value(section, key);
    if (!text)
        return defaultValue;
    return decode(*text).value_or(defaultValue);
}

void write(SettingsStore& store, const QString& section, const QString& key, quint32 value) {
    store.writeString(section, key, encode(value));
}

} // namespace ColorValue
