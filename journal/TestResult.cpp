/*
 * Works out from a stored test what is shown of it: whether it passed, its share of right answers,
 * its marks as digits and the lines of its protocol.
 */
#include "journal/TestResult.h"

#include "journal/JournalSchema.h"
#include "domain/Grade.h"
#include "domain/ProtocolText.h"
#include "domain/TestClock.h"

const QStringList &passingGrades()
{
    static const QStringList grades = {QStringLiteral("ОТЛИЧНО"), QStringLiteral("ХОРОШО"),
                                       QStringLiteral("УДОВЛЕТВОРИТЕЛЬНО")};
    return grades;
}

bool TestResult::passed() const
{
    return status == FinishedStatus && passingGrades().contains(grade);
}

double TestResult::shareRight() const
{
    return asked > 0 ? double(right) / asked : 0.0;
}

QString marksText(const std::array<bool, 4> &selected)
{
    QString text;
    for (int i = 0; i < 4; ++i) {
        // Index 0 stands for answer 1, so {false, true, false, true} gives "24".
        if (selected[size_t(i)])
            text += QChar(u'1' + i);
    }
    return text;
}

QStringList protocolLinesOf(const TestResult &result)
{
    ProtocolSource source;
    source.themeTitle = result.themeTitle;
    // Assigns just the Participant part that both types share; the remaining fields are set one by
    // one.
    static_cast<Participant &>(source) = result;
    // An abandoned test had no grade; its reprint says why instead of leaving the line empty.
    source.grade = result.status == AbandonedStatus ? AbandonedGrade : result.grade;
    source.questionCount = result.countText;
    source.correctCount = QString::number(result.right);
    // Splits the seconds into whole minutes and a remainder: 125 seconds become 2 and 5.
    source.time = TestClock{result.elapsedSeconds / 60, result.elapsedSeconds % 60}.text();
    source.registrationNumber = result.registrationNumber;
    source.date = result.protocolDate;
    return protocolLines(source);
}
