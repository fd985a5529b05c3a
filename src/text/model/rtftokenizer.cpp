/*
 * Turns a byte array of RTF into tokens one at a time: braces, control words with optional signed
 * parameters, control symbols, \'hh hex bytes and every other byte as text. The tokenizer holds a
 * reference to the caller's array plus a read position, so the array must outlive it and every
 * token's word view. A too-long word or number stores an error message and jumps to the end, so an
 * Error token is followed only by End tokens. Payloads of \bin must be skipped by the caller with
 * skipBinary, as next() would read them as text.
 */
#include "text/model/rtftokenizer.h"

#include <algorithm>
#include <climits>

namespace Rtf {

namespace {

bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

Token make(Token::Kind kind) {
    Token token;
    token.kind = kind;
    return token;
}

int hexValue(char c) {
    if (isDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

// Carriage returns and line feeds come back as Byte tokens too; nothing is dropped here.
Token Tokenizer::next() {
    if (pos_ >= data_.size())
        return make(Token::Kind::End);
    const char c = data_.at(pos_++);
    switch (c) {
    case '{':
        return make(Token::Kind::GroupStart);
    case '}':
        return make(Token::Kind::GroupEnd);
    case '\\':
        return readControl();
    default:
        Token token = make(Token::Kind::Byte);
        token.byte = c;
        return token;
    }
}

void Tokenizer::skipBinary(qint64 count) {
    // The count is clamped to the bytes left, so a negative count moves nothing; e.g. with 10
    // bytes left a count of 50 advances 10.
    pos_ += static_cast<qsizetype>(std::clamp<qint64>(count, 0, data_.size() - pos_));
}

Token Tokenizer::fail(const QString& why) {
    error_ = why;
    // Moving to the end makes every later next() return End.
    pos_ = data_.size();
    return make(Token::Kind::Error);
}

Token Tokenizer::readControl() {
    // A backslash as the last byte gives End, not a symbol.
    if (pos_ >= data_.size())
        return make(Token::Kind::End);
    const char first = data_.at(pos_);
    if (!isLetter(first)) {
        ++pos_;
        if (first == '\'') {
            // Each hex digit is checked against the end of the data. If either is missing or not
            // hex, nothing past the quote is consumed: \'e9 gives HexByte 233, while \'g1 gives a
            // Symbol and then the text bytes g and 1.
            const int high = pos_ < data_.size() ? hexValue(data_.at(pos_)) : -1;
            const int low = pos_ + 1 < data_.size() ? hexValue(data_.at(pos_ + 1)) : -1;
            if (high >= 0 && low >= 0) {
                pos_ += 2;
                Token token = make(Token::Kind::HexByte);
                token.byte = static_cast<char>(high * 16 + low);
                return token;
            }
        }
        // A broken hex escape stays a symbol, which means nothing to the reader.
        Token token = make(Token::Kind::Symbol);
        token.byte = first;
        return token;
    }
    const qsizetype start = pos_;
    while (pos_ < data_.size() && isLetter(data_.at(pos_)))
        ++pos_;
    // A word of 33 letters fails, one of 32 passes.
    if (pos_ - start > kMaxWordLength)
        return fail(QStringLiteral("a control word at byte %1 is too long").arg(start));
    Token token = make(Token::Kind::Word);
    token.word = QByteArrayView(data_).sliced(start, pos_ - start);
    bool negative = false;
    // A minus counts only when a digit follows, so in "\li-x" the '-' is left to be read as a text
    // byte.
    if (pos_ + 1 < data_.size() && data_.at(pos_) == '-' && isDigit(data_.at(pos_ + 1))) {
        negative = true;
        ++pos_;
    }
    const qsizetype digitsStart = pos_;
    qint64 value = 0;
    while (pos_ < data_.size() && isDigit(data_.at(pos_))) {
        // At most ten digits, 9999999999, fit qint64 without overflow; an eleventh fails.
        if (pos_ - digitsStart >= kMaxDigits)
            return fail(QStringLiteral("a number at byte %1 is too long").arg(digitsStart));
        value = value * 10 + (data_.at(pos_) - '0');
        ++pos_;
    }
    if (pos_ > digitsStart) {
        token.hasParameter = true;
        // The value is then clamped: \fs9999999999 gives INT_MAX and \li-9999999999 gives INT_MIN.
        token.parameter = static_cast<int>(std::clamp<qint64>(negative ? -value : value, INT_MIN, INT_MAX));
    }
    // One space after a word is its delimiter and is consumed; a second space is text.
    if (pos_ < data_.size() && data_.at(pos_) == ' ')
        ++pos_;
    return token;
}

} // namespace Rtf
