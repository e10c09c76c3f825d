#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>

class QIODevice;

// A question as the program can keep it: two to four answers, each right or not.
struct BankQuestion {
    QString name;          // Moodle's question name; the program's author
    QString text;          // plain text
    QStringList answers;   // 2 to 4, plain text
    QList<bool> right;     // one per answer
    QByteArray picture;    // the file of the question's first picture as it came (any format), or empty
};

// One question element of the file: either taken, or skipped with the reason.
struct MoodleEntry {
    int position = 0;      // 1, 2, ... among the file's questions (categories not counted)
    QString type;          // the type attribute
    BankQuestion question;
    QString skipReason;    // empty when the question is taken
    QString skipDetail;    // what exactly, e.g. the character that does not fit
};

// Reads a Moodle XML question file as a stream, one question at a time, so that a file of any
// size takes little memory. Multiple-choice questions with two to four answers and true/false
// questions are taken; every other type, and a multiple-choice question with more answers, is
// skipped with its reason, as is a question holding a character that Windows-1251 lacks.
class MoodleReader {
public:
    explicit MoodleReader(QIODevice *device);

    // The next question of the file; false at the end of the file or at a fault.
    bool readNext(MoodleEntry &entry);

    // A fault of the file: not XML, broken off, not a Moodle question file, empty.
    bool failed() const { return !m_fault.isEmpty(); }
    QString fault() const { return m_fault; }  // in Russian, with the line and column

    // The last category path seen so far ("$course$/top/Релейная защита"), and its last part.
    QString lastCategoryPath() const { return m_categoryPath; }
    static QString titleOfCategoryPath(const QString &path);

private:
    bool enterQuiz();
    void readQuestion(MoodleEntry &entry);
    void readCategory();
    QString childText();   // text of the <text> child of the current element, which is then left
    void setFault(const QString &what);
    void setFaultFromXml();

    QXmlStreamReader m_xml;
    QIODevice *m_device;
    bool m_inQuiz = false;
    bool m_finished = false;
    int m_position = 0;
    QString m_fault;
    QString m_categoryPath;
};

// Scans a whole file for its last category path (for the proposed theme title); empty when the
// file has none or cannot be read.
QString lastCategoryPathOfFile(const QString &path);
