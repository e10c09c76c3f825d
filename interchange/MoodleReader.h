#pragma once

#include "interchange/BoundedXmlDevice.h"

#include <QByteArray>
#include <QHash>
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
    QByteArray picture;    // the question's picture as BMP, or empty
};

// One question element of the file: either taken, or skipped with the reason.
struct MoodleEntry {
    int position = 0;      // 1, 2, ... among the file's questions (categories not counted)
    QString type;          // the type attribute
    BankQuestion question;
    QString skipReason;    // empty when the question is taken
    QString skipDetail;    // what exactly, e.g. the character that does not fit
    QStringList losses;    // what of a taken question could not be kept (pictures, partial credit)
    bool substituted = false;  // characters that Windows-1251 lacks were replaced
};

// Reads a Moodle XML question file as a stream, one question at a time, and no element whole
// beyond its limit, so that a file of any size takes little memory. Multiple-choice questions
// with two to four answers and true/false questions are taken, with the meaning of their key
// (see answerKeyOf) and their first picture; every other type, a question with more answers, a
// text over 1 MB and a character that Windows-1251 lacks and has no substitute for skip the
// question with the reason.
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
    friend QString lastCategoryPathOfFile(const QString &path, QString *fault);
    bool enterQuiz();
    struct RawText {
        QString text;
        QString format;  // empty when the file gives none
    };
    void readQuestion(MoodleEntry &entry);
    void takeQuestion(MoodleEntry &entry, const RawText &questionText, const QList<RawText> &answers,
                      const QList<double> &fractions, const QString &single, const QHash<QString, QByteArray> &files,
                      const QByteArray &oldStylePicture);
    void takePicture(MoodleEntry &entry, const QString &html, const QHash<QString, QByteArray> &files,
                     const QByteArray &oldStylePicture);
    void readCategory();
    QByteArray base64Element();  // the bytes of the current element's base64 text, which is then left
    QString childText();   // text of the <text> child of the current element, which is then left
    void setFault(const QString &what);
    void setFaultFromXml();

    BoundedXmlDevice m_device;
    QXmlStreamReader m_xml;
    bool m_categoriesOnly = false;  // questions are passed over unread
    bool m_inQuiz = false;
    bool m_finished = false;
    int m_position = 0;
    QString m_fault;
    QString m_categoryPath;
};

// Scans a whole file for its last category path (for the proposed theme title); empty when the
// file has none or cannot be read, and then *fault, when given, says why a file is not taken.
QString lastCategoryPathOfFile(const QString &path, QString *fault = nullptr);
