#include "support/JournalResults.h"

#include "support/JournalFixture.h"

#include <QTest>

TestResult makeResult(const QString &surname, const QStringList &marks, const QDateTime &start, const QString &table,
                      const QString &status, const QStringList &keys)
{
    TestResult result;
    result.registrationNumber = QStringLiteral("2612109300");
    result.table = table;
    result.themeTitle = table == QLatin1String("MEROVALIX1") ? QStringLiteral("Релейная защита и автоматика (Простые устройства)")
                                                             : QStringLiteral("Другая тема");
    result.surname = surname;
    result.givenName = QStringLiteral("Пётр");
    result.patronymic = QStringLiteral("Сергеевич");
    result.placeOfWork = QStringLiteral("Служба РЗА; ПС «Южная»");
    result.position = QStringLiteral("инженер");
    result.start = start;
    result.elapsedSeconds = 125;
    result.end = start.addSecs(result.elapsedSeconds);
    result.status = status;
    result.countText = QString::number(marks.size());
    result.protocolDate = start.date().toString(QStringLiteral("dd.MM.yyyy"));
    for (int i = 0; i < marks.size(); ++i) {
        AskedQuestion asked;
        asked.number = i + 1;
        // The fixture database's question of that number (TestDatabase::addQuestions).
        asked.questionId = QStringLiteral("261216%1").arg(i + 1, 5, 10, QLatin1Char('0'));
        asked.marks = marks.at(i);
        asked.right = asked.marks == keys.value(i, QStringLiteral("1"));
        result.questions << asked;
        result.answered += asked.marks.isEmpty() ? 0 : 1;
        result.right += asked.right ? 1 : 0;
    }
    result.asked = int(marks.size());
    if (status == FinishedStatus)
        result.grade = result.asked ? (double(result.right) / result.asked >= 0.6 ? QStringLiteral("УДОВЛЕТВОРИТЕЛЬНО")
                                                                                   : QStringLiteral("ЭКЗАМЕН НЕ СДАН !"))
                                    : QString();
    return result;
}

void record(Connection &connection, TestResult result)
{
    insertJournalTest(connection, result);
}
