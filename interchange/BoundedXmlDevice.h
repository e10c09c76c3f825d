#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QStringList>

// Reads an XML file for the question reader so that no element can make it take much memory: the
// text of an element beyond its limit is cut off and replaced by oversizeMark, which the reader
// then reports, instead of being held whole. In a UTF-8 document the first byte that is not UTF-8
// ends the reading, with its line and column kept for the message. A UTF-16 document is passed on
// as it is.
class BoundedXmlDevice : public QIODevice {
    Q_OBJECT
public:
    explicit BoundedXmlDevice(QIODevice *source);

    // Stands where a text was cut off: a non-character, allowed in XML but never in a question.
    static constexpr char16_t oversizeMark = 0xFDD0;

    // The fault that ended the reading early, in Russian with its position; empty when none.
    QString fault() const { return m_fault; }

    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override;

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    enum class State { Content, Tag, CData, Comment, Other };
    void filter(const QByteArray &in);
    void take(char byte);
    void passContent(char byte);
    void endTag(bool selfClosing);
    qint64 contentLimit() const;
    bool checkUtf8(unsigned char byte);

    QIODevice *m_source;
    QByteArray m_out;          // filtered bytes not yet read
    State m_state = State::Content;
    QByteArray m_tag;          // the start of the tag being read
    qint64 m_tagLength = 0;
    char m_quote = 0;          // inside an attribute value
    char m_previousTagByte = 0;
    quint16 m_tail = 0;        // the last two bytes of a section, to see its end
    QStringList m_elements;    // open elements, innermost last
    qint64 m_contentLength = 0;
    qint64 m_contentLimit = 0;     // of the text in the innermost element, set at each tag
    bool m_cutting = false;    // the current text is over its limit
    int m_entityLength = 0;    // bytes of the reference being passed, 0 outside one
    bool m_utf8 = true;        // whether the document is UTF-8 (checked until the declaration says otherwise)
    bool m_declarationSeen = false;
    int m_pendingContinuation = 0;
    qint64 m_line = 1;
    qint64 m_column = 0;
    QString m_fault;
    bool m_ended = false;
    bool m_started = false;
    bool m_passThrough = false;  // a UTF-16 document, taken as it is
};
