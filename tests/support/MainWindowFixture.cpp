/*
 * Sets up database content for main-window tests, reads single values back and puts the window
 * into editing mode. The statement runner leaves its transaction open, so the helpers built on it
 * commit where the next step depends on the rows. Reading a column commits as well, which means
 * that a test calling it gives up its chance to roll back.
 */
#include "support/MainWindowFixture.h"

#include "app/UTarvo_IB.h"
#include "data/Connection.h"
#include "data/ProgramState.h"
#include "data/Schema.h"
#include "data/Statement.h"
#include "support/MainWindowControls.h"
#include "support/TestDatabase.h"

#include <QAction>

void runStatement(Connection &connection, const QString &sql, const QVariantList &parameters)
{
    Statement statement(connection, sql);
    statement.execute(parameters);
}

void addThemes(TestDatabase &db)
{
    runStatement(db.connection(), questionTableCreateStatement(QStringLiteral("A_RELAY")));
    runStatement(db.connection(), questionTableCreateStatement(QStringLiteral("Z_AUTO")));
    // Firebird lets a new table take rows only after the creating transaction has committed, so
    // this commit has to precede the questions.
    db.connection().commit();
    TestDatabase::addQuestions(db.connection(), QStringLiteral("A_RELAY"), 3);
    TestDatabase::addQuestions(db.connection(), QStringLiteral("Z_AUTO"), 2);
    const QString insert = QStringLiteral("insert into TARVO_T (FAIL, TEMA, ID) values (?, ?, ?)");
    runStatement(db.connection(), insert, {QStringLiteral("Z_AUTO"), QStringLiteral("Автоматика"), QStringLiteral("1")});
    runStatement(db.connection(), insert,
                 {QStringLiteral("A_RELAY"), QStringLiteral("Релейная защита трансформаторов"), QStringLiteral("2")});
    db.connection().commit();
}

QVariant columnOf(Connection &connection, const QString &column, const QString &nom)
{
    // Ends the transaction in progress, so the select runs in a new one.
    connection.commit();
    Statement select(connection, QStringLiteral("select ") + column + QStringLiteral(" from MEROVALIX1 where NOM = ?"));
    select.execute({nom});
    return select.rows().isEmpty() ? QVariant() : select.rows().first().value(0);
}

void startEditing(TFTarvoIB &window)
{
    // The flag has to be set first, since trigger() runs the connected handler before it returns.
    programState().editingUnlocked = true;
    formOf(window).actionEditQuestions->trigger();
}
