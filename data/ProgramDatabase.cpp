/*
 * Recognises the program's database by two of its tables, reading the system catalogue only. One
 * function words the refusal, the other turns it into an exception.
 */
#include "data/ProgramDatabase.h"

#include "data/Connection.h"
#include "data/DatabaseError.h"
#include "data/Settings.h"
#include "data/Statement.h"

#include <QDir>

QString foreignDatabaseRefusal(Connection &connection)
{
    // Relation names are unique, so a count of 2 means both tables exist; a database with just one
    // of them gives 1 and is refused.
    Statement tables(connection, QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS "
                                                "WHERE RDB$RELATION_NAME IN ('TARVO_T', 'PSWRD')"));
    if (tables.scalar().toInt() == 2)
        return {};
    const QString location = connection.database();
    // A server location is shown unchanged, since converting separators suits only file paths.
    const QString name = isServerLocation(location) ? location : QDir::toNativeSeparators(location);
    return QStringLiteral("«%1» — база данных Firebird, но не база данных обучающей программы: в ней нет "
                          "каталога тем (TARVO_T) и таблицы пароля (PSWRD). Программа ничего в ней не меняла. "
                          "Укажите файл базы данных программы (например, TARVO_IB.GDB).")
        .arg(name);
}

void requireProgramDatabase(Connection &connection)
{
    const QString refusal = foreignDatabaseRefusal(connection);
    if (!refusal.isEmpty())
        throw DatabaseError(refusal);
}
