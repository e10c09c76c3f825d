/*
 * Builds a new database and fills it, either with the whole demo content or with little more than
 * the bare schema. Both public functions hand a fill routine to createDatabase, which owns the
 * connection and cleans up after a failure. A fill routine creates the schema first, because the
 * inserts need its tables, and commits at its end. The insert helpers leave that last commit to
 * it.
 */
#include "demo/DemoDatabase.h"

#include "admin/PasswordHash.h"
#include "data/Connection.h"
#include "data/DatabaseError.h"
#include "data/IdRoutine.h"
#include "data/Identifier.h"
#include "data/Schema.h"
#include "data/Settings.h"
#include "data/Statement.h"
#include "journal/JournalSchema.h"
#include "domain/AnswerSheet.h"
#include "demo/CtExercises.h"
#include "demo/DemoQuestions.h"
#include "demo/DemoTips.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <functional>

namespace {

struct NumberedQuestion {
    QString id;
    // Points into the theme's own question list, so the theme must outlive the numbered list and
    // stay unchanged meanwhile.
    const DemoQuestion *question;
};

// The questions were "written" over several working days, nine a day from ten o'clock on, and got
// their identifiers from the ID routine. Hours, minutes and seconds of two digits keep the text
// order of the identifiers the order of writing; the bank is numbered in that order, as after any
// renumbering.
QList<NumberedQuestion> numberedQuestions(const DemoTheme &theme, const QDate &firstDay)
{
    QList<NumberedQuestion> numbered;
    for (int i = 0; i < int(theme.questions.size()); ++i) {
        const int inDay = i % 9;
        // The three slots of an hour cover minutes 10-20, 25-35 and 40-50, so they cannot overlap,
        // and seconds stay within 10-59. For i = 10 the day is the second and the slot 1: minute
        // 10 + 15 + 70 % 11 = 29, second 10 + 370 % 50 = 30, giving 10:29:30.
        const QTime time(10 + inDay / 3, 10 + (inDay % 3) * 15 + (i * 7) % 11, 10 + (i * 37) % 50);
        numbered.append({identifierAt(QDateTime(firstDay.addDays(i / 9), time)), &theme.questions[i]});
    }
    std::stable_sort(numbered.begin(), numbered.end(),
                     [](const NumberedQuestion &a, const NumberedQuestion &b) { return a.id < b.id; });
    return numbered;
}

QVariant mark(const DemoQuestion &question, int answer)
{
    // Answers count from 1 here, as in rightAnswers; a wrong one gives a null QVariant, which is
    // stored as NULL.
    return question.rightAnswers.contains(answer) ? QVariant(rightAnswerMark) : QVariant();
}

// The answers turned round by the question's number, so that the keys lie in all four places and
// "answer 1" is no safe guess. No demo answer refers to another by its place.
struct PlacedAnswers {
    QVariantList texts, marks;
};
PlacedAnswers placedAnswers(const DemoQuestion &question, int number)
{
    PlacedAnswers placed;
    for (int place = 0; place < 4; ++place) {
        // Adding 4 before subtracting keeps the dividend from going negative. For number 1 the
        // places take answers 3, 0, 1, 2, so the first answer moves to the second place; for
        // number 4 nothing moves.
        const int answer = (place + 4 - number % 4) % 4;
        placed.texts << question.answers.value(answer);
        placed.marks << mark(question, answer + 1);
    }
    return placed;
}

void insertTheme(Connection &connection, const DemoTheme &theme, const QDateTime &createdAt)
{
    // A table name cannot be bound as a parameter and is pasted into the SQL text below, so it
    // goes through the check first.
    const QString table = checkedTableName(theme.table);
    if (table != DefaultQuestionTable) {  // the schema made the default one with its indexes
        Statement(connection, questionTableCreateStatement(table)).execute();
        connection.commit();  // the new table takes rows only once it is committed
    }
    Statement(connection, QStringLiteral("INSERT INTO TARVO_T (FAIL, TEMA, ID) VALUES (?, ?, ?)"))
        .execute({table, theme.title, identifierAt(createdAt)});

    Statement insert(connection, QStringLiteral("INSERT INTO %1 (ID, NOM, VOPROS, OTVET1, OTVET2, OTVET3, OTVET4, AUTOR,"
                                                " OT1, OT2, OT3, OT4, BOOLG, IMAG)"
                                                " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)").arg(table));
    int number = 0;
    for (const NumberedQuestion &entry : numberedQuestions(theme, createdAt.date())) {
        const DemoQuestion &question = *entry.question;
        const bool picture = !question.picture.isEmpty();
        const PlacedAnswers placed = placedAnswers(question, ++number);
        // The values must follow the column list above: 3 + 4 answers + 1 author + 4 marks + 2 for
        // the picture make its 14 parameters.
        insert.execute(QVariantList{entry.id, QString::number(number), question.text} + placed.texts
                       + QVariantList{question.author} + placed.marks
                       + QVariantList{picture ? QStringLiteral("T") : QStringLiteral("F"),
                                      picture ? QVariant(question.picture) : QVariant()});
    }
}

void insertTips(Connection &connection)
{
    Statement insert(connection, QStringLiteral("INSERT INTO SOVET (NOM, TEKST) VALUES (?, ?)"));
    int number = 0;
    for (const QByteArray &rtf : demoTips())
        insert.execute({++number, rtf});
}

void insertExercises(Connection &connection)
{
    Statement insert(connection, QStringLiteral("INSERT INTO TTOKA (N, TT1, TT2, INAG, CXEMA1, CXEMA2, IA, IB, IC, IO)"
                                                " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    for (const CtExercise &exercise : demoCtExercises()) {
        const RelayCurrents currents = relayCurrents(exercise);
        QVariantList values = {QString::number(exercise.number), QString::number(exercise.primaryRated),
                               QString::number(exercise.secondaryRated), QString::number(exercise.loadCurrent),
                               ctTaskPicture(exercise), ctAnswerPicture(exercise)};
        // The array order A, B, C, zero-sequence matches the columns IA, IB, IC, IO; an element
        // the scheme lacks becomes NULL.
        for (const auto &current : currents)
            values.append(current ? QVariant(currentText(current)) : QVariant());
        insert.execute(values);
    }
}

void storePassword(Connection &connection, const QString &password)
{
    Statement(connection, QStringLiteral("INSERT INTO PSWRD (PSWRD) VALUES (?)"))
        .execute({passwordStoredForm(passwordCandidate(password))});
}

void fillDemo(Connection &connection, const QString &password)
{
    createSchema(connection);
    const QString journalRefusal = ensureJournalTables(connection);
    // The refusal comes back as text, so it is turned into an exception to reach the clean-up in
    // createDatabase.
    if (!journalRefusal.isEmpty())
        throw DatabaseError(journalRefusal);
    QDateTime createdAt(QDate(2009, 1, 12), QTime(8, 47, 5));
    for (const DemoTheme &theme : demoThemes()) {
        insertTheme(connection, theme, createdAt);
        // At nine questions a day, a theme of up to 126 questions is finished before the next one
        // starts.
        createdAt = createdAt.addDays(14);
    }
    insertTips(connection);
    insertExercises(connection);
    storePassword(connection, password);
    connection.commit();
}

void fillEmpty(Connection &connection, const QString &password)
{
    createSchema(connection);
    // fillDemo needs no such call, because insertTheme writes a catalogue row for each theme, the
    // default one included.
    insertDefaultCatalogueRow(connection);
    storePassword(connection, password);
    connection.commit();
}

// Makes the file and fills it; an existing file is never touched, a half-made one is removed.
void createDatabase(const QString &path, const DatabaseAccount *account, const std::function<void(Connection &)> &fill)
{
    const bool onServer = isServerLocation(path);
    if (!onServer && QFileInfo::exists(path))
        throw DatabaseError(QStringLiteral("Файл «%1» уже существует; он не будет перезаписан.").arg(QDir::toNativeSeparators(path)));
    const Settings settings = Settings::current();
    Connection connection;
    connection.setDatabase(path);
    if (account)
        connection.setAccount(account->user, account->password);
    else
        connection.setAccount(settings.user, settings.password);
    connection.create();
    try {
        fill(connection);
        // Closing inside the try makes a failure to close count as a failed creation too.
        connection.close();
    } catch (...) {
        // The connection is closed before the file is removed, as an open file may resist
        // deletion. A second error from closing is swallowed so that the throw below passes on the
        // first one.
        try {
            connection.close();
        } catch (const DatabaseError &) {
        }
        if (!onServer)
            QFile::remove(path);
        throw;
    }
}

}  // namespace

void createDemoDatabase(const QString &path, const QString &password, const DatabaseAccount *account)
{
    createDatabase(path, account, [&](Connection &connection) { fillDemo(connection, password); });
}

void createEmptyDatabase(const QString &path, const QString &password, const DatabaseAccount *account)
{
    createDatabase(path, account, [&](Connection &connection) { fillEmpty(connection, password); });
}
