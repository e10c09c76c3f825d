#pragma once

#include "data/Schema.h"
#include "domain/Particulars.h"

#include <QString>
#include <QStringList>

class Connection;

// The results journal: REZULTAT holds one row per test, REZULTAT_OTV one row per question asked,
// REZULTAT_SVOD and REZULTAT_SVOD_TESTY the counters of the question statistics.
// Statuses of a test as the journal stores them.
inline const QString FinishedStatus = QStringLiteral("Завершён");
inline const QString AbandonedStatus = QStringLiteral("Прерван");

// The text columns a test fills and their widths: the tables, the recording procedure's parameters
// and the recorder's cuts all take them from here.
struct JournalTextColumn {
    QString name;
    int width;
    QString declaration() const { return QStringLiteral("%1 VARCHAR(%2)").arg(name).arg(width); }
};
inline const JournalTextColumn TestKeyColumn{QStringLiteral("KLUCH_TESTA"), 36};
inline const JournalTextColumn RegistrationNumberColumn{QStringLiteral("REG_NOM"), 16};
inline const JournalTextColumn QuestionTableColumn{QStringLiteral("FAIL"), 16};
inline const JournalTextColumn ThemeTitleColumn{QStringLiteral("TEMA"), ThemeTitleWidth};
inline const JournalTextColumn SurnameColumn{QStringLiteral("FAMILIYA"), SurnameLimit.width};
inline const JournalTextColumn GivenNameColumn{QStringLiteral("IMYA"), GivenNameLimit.width};
inline const JournalTextColumn PatronymicColumn{QStringLiteral("OTCHESTVO"), PatronymicLimit.width};
inline const JournalTextColumn PlaceOfWorkColumn{QStringLiteral("MESTO_RABOTY"), PlaceOfWorkLimit.width};
inline const JournalTextColumn PositionColumn{QStringLiteral("DOLZHNOST"), PositionLimit.width};
inline const JournalTextColumn GradeColumn{QStringLiteral("OCENKA"), 32};
inline const JournalTextColumn StatusColumn{QStringLiteral("STATUS"), 16};
inline const JournalTextColumn CountTextColumn{QStringLiteral("KOL_VVEDENO"), 16};
inline const JournalTextColumn ProtocolDateColumn{QStringLiteral("DATA_PROTOKOLA"), 16};
inline const JournalTextColumn SearchTextColumn{QStringLiteral("POISK"), 512};
inline const JournalTextColumn QuestionIdColumn{QStringLiteral("VOPR_ID"), 16};
inline const JournalTextColumn MarksColumn{QStringLiteral("OTMETKI"), 4};

bool journalTablesExist(Connection &connection);

// Makes the journal's tables in one transaction of the connection when the database has none yet;
// a journal of an earlier version, without counters, gets them with its tests counted, and counters
// left incomplete are counted again (see completeQuestionCounters). Returns an empty text when the
// tables are there; otherwise the reason in Russian why they could not be made, and nothing of them
// is left behind.
QString ensureJournalTables(Connection &connection);

// For tests only: called between making the tables and counting their tests.
inline void (*afterJournalTablesMade)() = nullptr;
