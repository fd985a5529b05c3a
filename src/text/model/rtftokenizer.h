#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace Rtf {

// One piece of RTF: a brace, a control word (`\b0`), a control symbol (`\~`), a hex byte (`\'e9`) or a
// plain byte of text.
struct Token {
    enum class Kind { GroupStart, GroupEnd, Word, Symbol, HexByte, Byte, End, Error };
    Kind kind = Kind::End;
    QByteArrayView word;
    bool hasParameter = false;
    int parameter = 0;
    char byte = 0;
};

// Splits RTF into tokens. Control words longer than 32 letters and numbers of more than ten digits are
// errors, as no writer produces them; parameters are clamped to the int range.
class Tokenizer {
public:
    static constexpr int kMaxWordLength = 32;
    static constexpr int kMaxDigits = 10;

    explicit Tokenizer(const QByteArray& data) : data_(data) {}

    Token next();
    // Skips the raw bytes that follow `\binN` (as many as there are, when the data ends early).
    void skipBinary(qint64 count);
    QString error() const { return error_; }

private:
    Token fail(const QString& why);
    Token readControl();

    const QByteArray& data_;
    qsizetype pos_ = 0;
    QString error_;
};

} // namespace Rtf
