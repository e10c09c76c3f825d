#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// A question left out of an import or an export, and why.
struct SkippedQuestion {
    int position = 0;   // in the file (import) or the theme's question number (export)
    QString name;
    QString reason;     // questions are grouped by it
    QString detail;
};

// What an import or an export did; the report window and the command-line tool show its lines.
struct BankReport {
    enum class Kind { Import, Export };
    enum class Outcome { Done, Refused, Cancelled };

    Kind kind = Kind::Import;
    Outcome outcome = Outcome::Done;
    QString refusal;       // why nothing was done
    QString file;
    QString table;         // the question table
    QString title;         // its theme
    bool newTheme = false;
    int read = 0;          // questions in the file (import) or the theme (export)
    int stored = 0;        // stored in the theme (import) or written to the file (export)
    int firstNumber = 0;   // question number of the first stored question
    int withLosses = 0;    // stored questions that lost something (a picture, partial credit)
    int substituted = 0;   // stored questions whose characters outside Windows-1251 were replaced
    QList<SkippedQuestion> skipped;
    QStringList notes;     // what was taken only in part, one line each

    QStringList lines() const;
};

// Why a file cannot be opened, in Russian, naming the file.
enum class FileUse { Read, Write };
QString fileOpenRefusal(const QString &path, FileUse use);

// Reasons that import and export share: what Moodle and the program cannot take either way.
inline QString noRightAnswerReason() { return QStringLiteral("нет правильного ответа"); }
inline QString rightAnswerWithoutTextReason() { return QStringLiteral("правильный ответ без текста"); }
inline QString fewerThanTwoAnswersReason() { return QStringLiteral("меньше двух ответов"); }

// Told how far the work is (done of total, in the work's own units); answers false to cancel it.
using BankProgress = std::function<bool(qint64 done, qint64 total)>;
