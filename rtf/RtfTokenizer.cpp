/*
 * Cuts RTF bytes into tokens in a single forward pass. next() deals with braces, line ends and
 * plain bytes itself and leaves what starts with a backslash to controlSequence(); both advance
 * the same position. Tokens may point into the input, which therefore has to outlive them.
 */
#include "rtf/RtfTokenizer.h"

#include <algorithm>
#include <limits>

namespace {

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

RtfToken tokenOf(RtfToken::Kind kind, char byte = 0)
{
    RtfToken token;
    token.kind = kind;
    token.byte = byte;
    return token;
}

} // namespace

int rtfHexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

RtfToken RtfTokenizer::next()
{
    while (m_pos < m_data.size()) {
        const char c = m_data.at(m_pos);
        switch (c) {
        case '{':
            ++m_pos;
            return tokenOf(RtfToken::Kind::OpenGroup);
        case '}':
            ++m_pos;
            return tokenOf(RtfToken::Kind::CloseGroup);
        case '\\': {
            const RtfToken token = controlSequence();
            // End from an escape means only that it yielded nothing; passed on, it would make the
            // parser finish the document early.
            if (token.kind != RtfToken::Kind::End)
                return token;
            break;
        }
        case '\r':
        case '\n':
            ++m_pos;
            break;
        default:
            ++m_pos;
            return tokenOf(RtfToken::Kind::Byte, c);
        }
    }
    return {};
}

// An escape that stands for nothing (a broken \'h, a backslash at the very end) gives End, and
// reading goes on after it.
RtfToken RtfTokenizer::controlSequence()
{
    ++m_pos;  // the backslash
    if (m_pos >= m_data.size())
        return {};
    const char c = m_data.at(m_pos);
    if (isLetter(c)) {
        const qsizetype start = m_pos;
        while (m_pos < m_data.size() && isLetter(m_data.at(m_pos)) && m_pos - start < 32)
            ++m_pos;
        RtfToken token = tokenOf(RtfToken::Kind::Word);
        token.word = QByteArray::fromRawData(m_data.constData() + start, m_pos - start);
        while (m_pos < m_data.size() && isLetter(m_data.at(m_pos)))
            ++m_pos;  // an absurdly long word is cut, not split into two
        bool negative = false;
        // The minus belongs to the word only when a digit follows; in \b-x it stays text.
        if (m_pos + 1 < m_data.size() && m_data.at(m_pos) == '-' && isDigit(m_data.at(m_pos + 1))) {
            negative = true;
            ++m_pos;
        }
        qint64 parameter = 0;
        while (m_pos < m_data.size() && isDigit(m_data.at(m_pos))) {
            token.hasParameter = true;
            // Held at the int maximum after each digit, so a long number cannot overflow, and its
            // negative fits an int too.
            parameter = std::min<qint64>(parameter * 10 + (m_data.at(m_pos) - '0'), std::numeric_limits<int>::max());
            ++m_pos;
        }
        // One blank ends the word and is swallowed with it; a second one is text.
        if (m_pos < m_data.size() && m_data.at(m_pos) == ' ')
            ++m_pos;
        token.parameter = int(negative ? -parameter : parameter);
        if (token.word == "bin") {
            // Binary data follows raw; it may hold any byte, braces included.
            const qsizetype length = std::clamp<qsizetype>(token.parameter, 0, m_data.size() - m_pos);
            // \bin5 with three bytes left yields those three, and a negative count yields none.
            token.kind = RtfToken::Kind::Binary;
            token.binary = QByteArrayView(m_data).sliced(m_pos, length);
            m_pos += length;
        }
        return token;
    }
    ++m_pos;
    switch (c) {
    case '\'': {
        const int high = m_pos < m_data.size() ? rtfHexValue(m_data.at(m_pos)) : -1;
        const int low = m_pos + 1 < m_data.size() ? rtfHexValue(m_data.at(m_pos + 1)) : -1;
        // Only the backslash and the quote are consumed here, so what follows is read as ordinary
        // input.
        if (high < 0 || low < 0)
            return {};
        m_pos += 2;
        // \'e9 gives 14 * 16 + 9 = 233.
        return tokenOf(RtfToken::Kind::HexByte, char(high * 16 + low));
    }
    case '\\':
    case '{':
    case '}':
        // Given as a text byte, so an escaped brace neither opens nor closes a group.
        return tokenOf(RtfToken::Kind::Byte, c);
    case '\r':
    case '\n': {
        // With CR LF, the LF is left for next(), which drops it, so only one paragraph end
        // results.
        RtfToken token = tokenOf(RtfToken::Kind::Word);
        token.word = QByteArrayLiteral("par");
        return token;
    }
    default:
        return tokenOf(RtfToken::Kind::Symbol, c);
    }
}

// Looks ahead without moving the position. The character after the word must not be a letter, so a
// longer word that merely begins the same does not match.
bool RtfTokenizer::nextIsWord(const char *word) const
{
    const qsizetype length = qsizetype(qstrlen(word));
    return m_pos < m_data.size() && m_data.at(m_pos) == '\\' && m_data.mid(m_pos + 1, length) == word
        && (m_pos + 1 + length >= m_data.size() || !isLetter(m_data.at(m_pos + 1 + length)));
}
