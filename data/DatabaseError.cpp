/*
 * Joins message and details into UTF-8 once, so what() can return a lasting pointer.
 */
#include "data/DatabaseError.h"

// m_utf8 is built from the two members declared before it; keep that order.
DatabaseError::DatabaseError(QString message, QString details, Cause cause)
    : m_message(std::move(message)), m_details(std::move(details)),
      m_utf8((m_details.isEmpty() ? m_message : m_message + u'\n' + m_details).toUtf8()),
      m_cause(cause)
{
}
