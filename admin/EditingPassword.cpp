/*
 * Reads the stored password afresh on each call and hands it, with the suffixed typed text, to
 * passwordMatches; a missing row or empty value refuses.
 */
#include "admin/EditingPassword.h"

#include "admin/PasswordHash.h"
#include "data/Statement.h"

bool editingPasswordAccepted(Connection &connection, const QString &typedText)
{
    Statement stored(connection, QStringLiteral("select PSWRD from PSWRD"));
    stored.execute();
    if (stored.rows().isEmpty())
        return false;
    const QString value = stored.rows().first().value(0).toString();
    return !value.isEmpty() && passwordMatches(value, passwordCandidate(typedText));
}
