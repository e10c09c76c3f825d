#include "support/TestDatabase.h"

#include "data/DatabaseError.h"
#include "data/Identifier.h"
#include "data/Schema.h"
#include "data/Statement.h"

TestDatabase::TestDatabase(int questionCount)
{
    if (!m_dir.isValid())
        throw DatabaseError(QStringLiteral("Не удалось создать временную папку: ") + m_dir.errorString());
    m_path = m_dir.filePath(QStringLiteral("TARVO_IB.GDB"));
    m_connection.setDatabase(m_path);
    m_connection.setAccount(QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
    m_connection.create();
    createSchema(m_connection);
    insertDefaultCatalogueRow(m_connection);
    if (questionCount > 0)
        addQuestions(m_connection, DefaultQuestionTable, questionCount);
}

TestDatabase::~TestDatabase()
{
    try {
        m_connection.close();
    } catch (const DatabaseError &) {
        // A test that broke the connection on purpose has already checked what it needed.
    }
}

void TestDatabase::addQuestions(Connection &connection, const QString &table, int count)
{
    const int start = countRows(connection, table).value;
    Statement insert(connection, QStringLiteral("INSERT INTO ") + checkedTableName(table)
                                     + QStringLiteral(" (ID, NOM, VOPROS, OTVET1, OTVET2, OTVET3, OTVET4, AUTOR, OT1, BOOLG)"
                                                      " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    for (int number = start + 1; number <= start + count; ++number) {
        const QString n = QString::number(number);
        insert.execute({QStringLiteral("261216%1").arg(number, 5, 10, QLatin1Char('0')), n,
                        QStringLiteral("Вопрос ") + n,
                        QStringLiteral("Ответ 1 вопроса ") + n, QStringLiteral("Ответ 2 вопроса ") + n,
                        QStringLiteral("Ответ 3 вопроса ") + n, QStringLiteral("Ответ 4 вопроса ") + n,
                        QStringLiteral("Автор ") + n, QStringLiteral("Правильный ответ"), QStringLiteral("F")});
    }
    connection.commit();
}
