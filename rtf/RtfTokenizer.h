#pragma once

#include <QByteArray>
#include <QByteArrayView>

// One piece of RTF syntax.
struct RtfToken
{
    enum class Kind {
        OpenGroup,   // {
        CloseGroup,  // }
        Word,        // \word, with its parameter when it has one; a backslash before a line end is \par
        Symbol,      // \ followed by another character: \* \~ \_ \- ...
        HexByte,     // \'hh
        Byte,        // a byte of text, escaped (\\ \{ \}) or not
        Binary,      // the raw data after \binN
        End
    };
    Kind kind = Kind::End;
    QByteArray word;  // a view into the input, not a copy: a document has as many words as it has bytes to spare
    bool hasParameter = false;
    int parameter = 0;
    char byte = 0;  // Symbol, HexByte, Byte
    QByteArrayView binary;
};

// The value of a hex digit, or -1.
int rtfHexValue(char c);

// Splits RTF into tokens. Line ends between tokens are dropped; broken escapes are skipped.
class RtfTokenizer
{
public:
    explicit RtfTokenizer(const QByteArray &rtf) : m_data(rtf) {}

    RtfToken next();
    // Whether the input goes on with this control word (\shppict after \*).
    bool nextIsWord(const char *word) const;

private:
    RtfToken controlSequence();

    const QByteArray &m_data;
    qsizetype m_pos = 0;
};
