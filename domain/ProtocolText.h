#pragma once

#include "domain/Particulars.h"

#include <QString>
#include <QStringList>

class QDate;

struct ProgramState;
struct TestRecord;

// What the protocol of a test shows.
struct ProtocolSource : Participant {
    QString themeTitle;
    QString grade, questionCount, correctCount, time;
    QString registrationNumber;
    QString date;
};

// The latest test as the program-wide state holds it; a registered test names its own theme.
ProtocolSource protocolSource(const ProgramState &state, const TestRecord &record);

// The protocol's date, dd.mm.yyyy whatever the system locale.
QString protocolDate(const QDate &date);

// The 34 lines of the protocol; the labels are padded so that the values begin in one column.
QStringList protocolLines(const ProtocolSource &source);
