/*
 * Builds the printed protocol in two steps: protocolSource gathers the values from the program
 * state and the test record, and protocolLines lays them out as plain text. The layout sees
 * nothing but the gathered ProtocolSource, so a new value has to pass through that structure. All
 * values are already strings, and the date is taken from the state as it stands, not formatted
 * here.
 */
#include "domain/ProtocolText.h"

#include "data/ProgramState.h"
#include "domain/TestRecord.h"

#include <QDate>

ProtocolSource protocolSource(const ProgramState &state, const TestRecord &record)
{
    ProtocolSource source;
    // A record without a registered theme falls back to the theme currently open.
    source.themeTitle = record.themeTitle.isEmpty() ? state.currentThemeTitle : record.themeTitle;
    // The cast to the base assigns only the five particulars, leaving the protocol's own fields to
    // the lines around it.
    static_cast<Participant &>(source) = record;
    source.grade = record.protocolGrade;
    source.questionCount = record.protocolCount;
    source.correctCount = record.protocolCorrect;
    source.time = record.protocolTime;
    source.registrationNumber = record.registrationNumber;
    source.date = state.startDate;
    return source;
}

QString protocolDate(const QDate &date)
{
    // An invalid date gives an empty string.
    return date.toString(QStringLiteral("dd.MM.yyyy"));
}

QStringList protocolLines(const ProtocolSource &source)
{
    const QString blanks16(16, u' ');
    // Starts with five empty lines as the top margin; the 29 appended below bring the total to 34.
    QStringList lines(5);
    // Columns are made of blanks alone, so they line up only in a fixed-width font, and a label
    // that changes length needs its padding changed by as much.
    lines << QStringLiteral("                                               П Р О Т О К О Л")
          << QString()
          << QStringLiteral("                                 ТЕСТИРОВАНИЯ ЗНАНИЙ ПО ТЕМЕ:")
          << QString()
          << blanks16 + source.themeTitle
          << QString(7, u' ') + QString(61, u'_')
          << QString() << QString()
          << QStringLiteral("            Фамилие:                       ") + source.surname
          << QStringLiteral("            Имя:                           ") + source.givenName
          << QStringLiteral("            Отчество:                      ") + source.patronymic
          << QStringLiteral("            Место работы:                  ") + source.placeOfWork
          << QStringLiteral("            Должность :                    ") + source.position
          << QString() << QString()
          << QStringLiteral("            Результат тестирования:            ") + source.grade
          << QStringLiteral("            Количество вопросов:               ") + source.questionCount
          << QStringLiteral("            Количество правильных ответов:     ") + source.correctCount
          << QStringLiteral("            Время тестирования (Мин.):         ") + source.time
          << QString() << QString() << QString()
          << QStringLiteral("                Председатель комиссии:")
          << QString()
          << QStringLiteral("                Члены комиссии:")
          << QString() << QString()
          << QStringLiteral("            Регистрационный номер тестирования: ") + source.registrationNumber
          << blanks16 + source.date;
    return lines;
}
