/*
 * Builds a journal entry from a run's record, joining each question asked with the choices and
 * verdict on the answer sheet and counting as it goes.
 */
#include "app/RunResult.h"

#include "journal/JournalSchema.h"
#include "domain/TestRecord.h"

TestResult resultOfRun(const TestRecord &record, const QString &protocolDate, const QString &status,
                       const QDateTime &end, const QList<AskedQuestion> &questions)
{
    TestResult result;
    result.key = record.key;
    result.registrationNumber = record.registrationNumber;
    result.table = record.questionTable;
    result.themeTitle = record.themeTitle;
    // Copies only the Participant part of the record.
    static_cast<Participant &>(result) = record;
    result.elapsedSeconds = record.clock.totalSeconds();
    result.end = end;
    // The start is worked back from the end: 900 seconds ending at 10:30:00 give 10:15:00.
    result.start = end.addSecs(-result.elapsedSeconds);
    result.status = status;
    // Only a finished test carries a grade; any other status leaves it empty.
    result.grade = status == FinishedStatus ? record.protocolGrade : QString();
    result.countText = record.countText;
    result.protocolDate = protocolDate;
    for (AskedQuestion asked : questions) {
        asked.marks = marksText(record.answerSheet.selection(asked.number));
        asked.right = record.answerSheet.verdict(asked.number);
        result.questions << asked;
        // A question counts as answered when its marks are not empty.
        if (!asked.marks.isEmpty())
            ++result.answered;
        if (asked.right)
            ++result.right;
    }
    result.asked = int(result.questions.size());
    return result;
}
