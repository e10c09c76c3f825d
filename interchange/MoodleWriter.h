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

    // The fraction of each right answer: 100 shared equally ("100", "50", "33.33333", "25").
    static QString rightFraction(int rightCount);

private:
    void writeText(const QString &element, const QString &html);  // <element format="html"><text>
    void writeEmptyFeedback(const QString &element);

    QXmlStreamWriter m_xml;
};
