/*
 * Checks and changes the editor's server password. A check is an attempt to open a connection
 * under the editor's account and role; a change alters the account and the PSWRD row in one
 * transaction. The server gets the typed text as it is, while PSWRD gets the hash of the text with
 * its suffix.
 */
#include "admin/EditorAccount.h"

#include "admin/PasswordHash.h"
#include "data/Connection.h"
#include "data/DatabaseError.h"
#include "data/Settings.h"
#include "data/Statement.h"

bool editorAccepts(const Settings &seatSettings, const QString &typedPassword)
{
    if (typedPassword.isEmpty())
        return false;
    Connection editor;
    editor.setDatabase(seatSettings.databaseLocation);
    editor.setAccount(seatSettings.editorUser, typedPassword);
    editor.setRole(seatSettings.editorRole);
    try {
        editor.open();
    } catch (const DatabaseError &error) {
        if (error.cause() == DatabaseError::Cause::AccountRefused)
            return false;
        throw;
    }
    editor.close();
    return true;
}

QString classroomPasswordProblem(const QString &password)
{
    if (password.isEmpty())
        return QStringLiteral("Пароль не введён.");
    for (const QChar c : password) {
        // The range leaves out the space (0x20) and Cyrillic letters: for "ab c" the loop stops at
        // the third character and puts it into the message.
        if (c.unicode() < 0x21 || c.unicode() > 0x7e)
            return QStringLiteral("Пароль учётной записи сервера может состоять только из латинских букв, цифр и знаков "
                                  "препинания, без пробелов; символ «%1» не подходит.").arg(c);
    }
    return {};
}

QString sqlStringLiteral(const QString &text)
{
    QString doubled = text;
    // The text ab'c becomes 'ab''c', so a quote inside the password can't end the literal early.
    doubled.replace(u'\'', QStringLiteral("''"));
    return u'\'' + doubled + u'\'';
}

QString changeEditorPassword(const Settings &editorSettings, const QString &newPassword)
{
    // Checked before connecting, so a refusal leaves the account and PSWRD untouched.
    if (const QString problem = classroomPasswordProblem(newPassword); !problem.isEmpty())
        return problem;
    Connection editor;
    setLocationAndAccount(editor, editorSettings);
    editor.setTransactionKind(Connection::TransactionKind::ServerDefault);
    editor.open();
    try {
        // The statement takes no parameters; the literal is quoted and the password plain ASCII.
        Statement(editor, QStringLiteral("ALTER CURRENT USER SET PASSWORD ") + sqlStringLiteral(newPassword)).execute();
        const QString stored = passwordStoredForm(passwordCandidate(newPassword));
        // An empty PSWRD has no row for an update to reach, so the first password is inserted.
        if (Statement(editor, QStringLiteral("SELECT COUNT(*) FROM PSWRD")).scalar().toLongLong() == 0)
            Statement(editor, QStringLiteral("INSERT INTO PSWRD (PSWRD) VALUES (?)")).execute({stored});
        else
            Statement(editor, QStringLiteral("UPDATE PSWRD SET PSWRD = ?")).execute({stored});
        editor.commit();
    } catch (const DatabaseError &) {
        editor.rollbackQuietly();
        throw;
    }
    editor.close();
    return {};
}
