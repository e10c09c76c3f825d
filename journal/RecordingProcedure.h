#pragma once

#include <QStringList>

class Connection;

// Tests are recorded through the procedure REZULTAT_ZAPIS, so that an account allowed only to run
// it (a classroom seat) can add its own test and nothing else. The seat puts the questions it was
// asked, with its marks, into REZULTAT_OTV_VVOD (a temporary table whose rows live until the
// transaction ends); the procedure judges each answer again from the question table's keys, checks
// the counts and the grade the seat claims, takes the end time from the server's clock (or an
// earlier end of a test recorded late), writes the test, its questions and the counters, and
// returns its ID. A test whose key (KLUCH_TESTA) is already recorded is not written again.
// A refusal is the exception REZULTAT_OTKAZ with one of the words below.

inline const QString RecordingProcedure = QStringLiteral("REZULTAT_ZAPIS");
inline const QString RecordingInputTable = QStringLiteral("REZULTAT_OTV_VVOD");

// The statement that makes the input table.
QString recordingInputTableStatement();

// The statements that make (or replace) the exception and the procedure, and give the procedure its
// own rights on the journal (so that its caller needs none). The input table must be there.
QStringList recordingProcedureStatements();

// A journal of an earlier version keeps its tests without a key column.
QString testKeyColumnStatement();
QString testKeyIndexStatement();

// The Russian reason for a refusal of the procedure; empty when the error was something else.
QString recordingRefusalMessage(const QString &engineText);
