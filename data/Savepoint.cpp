#include "data/Savepoint.h"

#include "data/DatabaseError.h"
#include "data/Statement.h"

#include <atomic>

namespace {
QString nextName()
{
    static std::atomic<unsigned> counter = 0;
    return QStringLiteral("MEROVALIX_STEP_%1").arg(++counter);
}
} // namespace

Savepoint::Savepoint(Connection &connection)
    : m_connection(connection), m_name(nextName())
{
    Statement(m_connection, QStringLiteral("SAVEPOINT ") + m_name).execute();
}

void Savepoint::keep()
{
    if (!m_open)
        return;
    m_open = false;
    Statement(m_connection, QStringLiteral("RELEASE SAVEPOINT ") + m_name).execute();
}

void Savepoint::rollBack()
{
    if (!m_open)
        return;
    m_open = false;
    // A lost connection makes this fail as well; the transaction, and the savepoint in it, are
    // gone then anyway.
    try {
        Statement(m_connection, QStringLiteral("ROLLBACK TO SAVEPOINT ") + m_name).execute();
        Statement(m_connection, QStringLiteral("RELEASE SAVEPOINT ") + m_name).execute();
    } catch (const DatabaseError &) {
    }
}
