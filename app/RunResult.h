#pragma once

#include "journal/TestResult.h"

#include <QDateTime>

struct TestRecord;

// The test that has just ended (status FinishedStatus) or been abandoned (AbandonedStatus), as the
// journal keeps it: the registration, the drawn questions with the participant's choices, the counts,
// the protocol's texts. questions: the run's questions (number and ID), as the question view holds them.
TestResult resultOfRun(const TestRecord &record, const QString &protocolDate, const QString &status,
                       const QDateTime &end, const QList<AskedQuestion> &questions);
