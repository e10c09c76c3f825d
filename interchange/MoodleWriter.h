#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QXmlStreamWriter>

class QIODevice;

// A question of the program as it goes out: its answers with their marks and its picture as PNG.
struct OutgoingQuestion {
    QString name;           // the author
    QString text;           // plain text
    QStringList answers;    // 2 to 4, plain text
    QList<bool> right;      // at least one true
    QByteArray pngPicture;  // empty when the question has none
};

// Writes a Moodle XML question file (UTF-8) as a stream: a category, then one multiple-choice
// question per call, in the element names and nesting that Moodle's import reads.
class MoodleWriter {
public:
    explicit MoodleWriter(QIODevice *device);

    void writeCategory(const QString &title);  // "$course$/top/" and the title, "/" doubled
    void writeQuestion(const OutgoingQuestion &question);
    void finish();
    bool hasError() const { return m_xml.hasError(); }

    // Moodle adds the fractions of the ticked answers and caps the sum at 0 and 100 %, while the
    // program gives the mark only for exactly the right set. So each right answer gets 100 shared
    // equally ("100", "50", "33.33333", "25"), and with several right answers each wrong one
    // gets -100, which cancels any ticks: only the exact set scores full marks. A single right
    // answer is a single-choice question, whose wrong answers score 0.
    static QString rightFraction(int rightCount);
    static QString wrongFraction(int rightCount);

private:
    void writeText(const QString &element, const QString &html);  // <element format="html"><text>
    void writeEmptyFeedback(const QString &element);

    QXmlStreamWriter m_xml;
};
