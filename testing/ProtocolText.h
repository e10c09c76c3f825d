#pragma once

#include <QString>
#include <QStringList>

struct ProgramState;

// What the protocol of a test shows.
struct ProtocolSource {
    QString themeTitle;
    QString surname, givenName, patronymic, placeOfWork, position;
    QString grade, questionCount, correctCount, time;
    QString registrationNumber;
    QString date;
};

// The latest test as the program-wide state holds it.
ProtocolSource protocolSource(const ProgramState &state);

// The 34 lines of the protocol; the labels are padded so that the values begin in one column.
QStringList protocolLines(const ProtocolSource &source);
