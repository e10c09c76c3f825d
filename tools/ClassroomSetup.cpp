/*
 * Sets up a classroom on a Firebird server from one plan, in an order that lets a failed or
 * repeated run be run again. setUpClassroom checks the plan first, then attaches as administrator,
 * creating the database if that is allowed and it is missing. It brings the journal up to date,
 * settles the editing password, commits the rights, and only then tests or sets the two accounts'
 * passwords by logging in on separate connections. The seat settings file comes last, and it is
 * also an input: a later run reads the seat's password back from it. Each step that changes
 * something adds a line to the list that is returned.
 */
#include "tools/ClassroomSetup.h"

#include "admin/EditorAccount.h"
#include "admin/PasswordHash.h"
#include "data/Connection.h"
#include "data/DatabaseError.h"
#include "data/ProgramDatabase.h"
#include "data/Statement.h"
#include "journal/JournalSchema.h"
#include "tools/ClassroomRights.h"
#include "demo/DemoDatabase.h"

#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSettings>
#include <stdexcept>

namespace {

// 24 characters of 62: about 143 bits, from the system's random source.
QString generatedPassword()
{
    // Only letters and digits, so the password needs no escaping in SQL text or in the settings
    // file.
    static const QString alphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789");
    QString password;
    // bounded() excludes its limit, so with 62 characters the index runs from 0 to 61.
    for (int i = 0; i < 24; ++i)
        password += alphabet.at(int(QRandomGenerator::system()->bounded(quint32(alphabet.size()))));
    return password;
}

// Opens a new connection with its own transaction, so it sees only what other connections have
// committed. User, password and role must be set before open(). The caller owns the result.
std::unique_ptr<Connection> attach(const QString &location, const DatabaseAccount &account)
{
    auto connection = std::make_unique<Connection>();
    connection->setDatabase(location);
    connection->setAccount(account.user, account.password);
    connection->setRole(account.role);
    connection->setTransactionKind(Connection::TransactionKind::ServerDefault);
    connection->open();
    return connection;
}

// Tests an account by logging in and closing again. Any DatabaseError counts as a refusal,
// whatever its cause, and the callers answer false by setting the password anew.
bool accepts(const QString &location, const DatabaseAccount &account)
{
    try {
        attach(location, account)->close();
        return true;
    } catch (const DatabaseError &) {
        return false;
    }
}

// The editing password of an existing database must be the one given, which becomes the editor's
// server password; a database without one gets it.
void checkEditingPassword(Connection &connection, const QString &password, QStringList &done)
{
    Statement stored(connection, QStringLiteral("SELECT PSWRD FROM PSWRD"));
    stored.execute();
    const QString candidate = passwordCandidate(password);
    // No row means no editing password yet. The stored form is written, not the typed text, and
    // the caller commits.
    if (stored.rows().isEmpty()) {
        Statement(connection, QStringLiteral("INSERT INTO PSWRD (PSWRD) VALUES (?)")).execute({passwordStoredForm(candidate)});
        done << QStringLiteral("В базу данных записан пароль редактирования.");
        return;
    }
    const QString value = stored.rows().first().value(0).toString();
    // Compared before anything is changed, so a wrong password leaves the stored value as it was.
    // The stored value may be a hash or plain text; the next step replaces the plain form.
    if (!passwordMatches(value, candidate))
        throw DatabaseError(QStringLiteral("Пароль редактирования не совпадает с паролем этой базы данных. Введите "
                                           "пароль, который открывает «Допуск к базе данных»."));
    if (!isPasswordHash(value)) {
        Statement(connection, QStringLiteral("UPDATE PSWRD SET PSWRD = ?")).execute({passwordStoredForm(candidate)});
        done << QStringLiteral("Пароль редактирования, хранившийся открытым текстом, заменён его хешем.");
    }
}

bool userExists(Connection &connection, const QString &user)
{
    // An exact comparison with the name as the server keeps it, so user must already be
    // upper-cased, as setUpClassroom does.
    return Statement(connection, QStringLiteral("SELECT COUNT(*) FROM SEC$USERS WHERE SEC$USER_NAME = ?"))
               .scalar({user})
               .toLongLong()
        > 0;
}

// Creates the account or resets its password, whichever applies. The statement takes no bound
// parameters: the password goes in as a quoted literal, while the user name goes in bare and
// therefore must have passed classroomUserProblem.
void setUserPassword(Connection &connection, const QString &user, const QString &password)
{
    Statement(connection, QStringLiteral("CREATE OR ALTER USER %1 PASSWORD %2").arg(user, sqlStringLiteral(password)))
        .execute();
}

void writeSeatSettings(const ClassroomPlan &plan, const QString &password)
{
    // ReadWrite creates a missing file but does not truncate an existing one, so other settings
    // already in it survive. The mode is narrowed here, before QSettings writes the password.
    QFile file(plan.seatSettingsFile);
    // The file holds a secret: nobody but its owner reads it, from its first byte on.
    if (!file.open(QIODevice::ReadWrite) || !file.setPermissions(QFile::ReadOwner | QFile::WriteOwner))
        throw std::runtime_error(QStringLiteral("не удалось записать файл настроек %1: %2")
                                     .arg(plan.seatSettingsFile, file.errorString())
                                     .toStdString());
    file.close();
    QSettings settings(plan.seatSettingsFile, QSettings::IniFormat);
    settings.setValue(QStringLiteral("database/location"), plan.location);
    settings.setValue(QStringLiteral("database/user"), plan.seatUser.toUpper());
    settings.setValue(QStringLiteral("database/password"), password);
    settings.setValue(QStringLiteral("database/role"), roleOf(plan.seatUser));
    // For the editor only the account and role names are written; its password is not put into the
    // file that every seat gets.
    settings.setValue(QStringLiteral("editing/server_user"), plan.editorUser.toUpper());
    settings.setValue(QStringLiteral("editing/server_role"), roleOf(plan.editorUser));
    // Forces the write now, so that the status checked below reflects it. Saving can replace the
    // file, which is why the mode is set once more afterwards.
    settings.sync();
    QFile::setPermissions(plan.seatSettingsFile, QFile::ReadOwner | QFile::WriteOwner);
    if (settings.status() != QSettings::NoError)
        throw std::runtime_error(QStringLiteral("не удалось записать файл настроек %1").arg(plan.seatSettingsFile).toStdString());
}

} // namespace

QString classroomUserProblem(const QString &user)
{
    // One letter and up to 25 further characters make 26; with the five of "_ROLE" the role name
    // stays within 31. These names are pasted unquoted into SQL, so widening the pattern affects
    // every statement that uses them.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z][A-Za-z0-9_$]{0,25}$"));
    if (!plain.match(user).hasMatch())
        return QStringLiteral("имя учётной записи «%1» не подходит: латинская буква, затем латинские буквы, цифры, "
                              "«_» или «$», не более 26 знаков").arg(user);
    return {};
}

// The location must match character for character: the same database written with and without a
// port counts as another one, and the result is empty. The user name is compared without regard to
// case, because it is stored upper-cased. A missing key reads as an empty text.
QString seatPasswordIn(const QString &settingsFile, const QString &location, const QString &user)
{
    if (!QFile::exists(settingsFile))
        return {};
    QSettings settings(settingsFile, QSettings::IniFormat);
    if (settings.value(QStringLiteral("database/location")).toString() != location
        || settings.value(QStringLiteral("database/user")).toString().compare(user, Qt::CaseInsensitive) != 0)
        return {};
    return settings.value(QStringLiteral("database/password")).toString();
}

QStringList setUpClassroom(const ClassroomPlan &plan)
{
    // All checks of the plan come before the first connection, so a bad plan changes nothing on
    // the server.
    for (const QString &user : {plan.seatUser, plan.editorUser}) {
        if (const QString problem = classroomUserProblem(user); !problem.isEmpty())
            throw DatabaseError(problem);
    }
    // Names are upper-cased later, so "Lab" and "LAB" would be one account with one role holding
    // both sets of rights.
    if (plan.seatUser.compare(plan.editorUser, Qt::CaseInsensitive) == 0)
        throw DatabaseError(QStringLiteral("учётные записи рабочего места и редактора должны различаться"));
    if (const QString problem = classroomPasswordProblem(plan.editingPassword); !problem.isEmpty())
        throw DatabaseError(QStringLiteral("пароль редактирования: ") + problem);

    QStringList done;
    std::unique_ptr<Connection> admin;
    try {
        admin = attach(plan.location, plan.administrator);
    } catch (const DatabaseError &error) {
        // Only a missing file together with a plan that says what to create leads to creation.
        // Other failures, such as a refused login, are passed on unchanged.
        if (error.cause() != DatabaseError::Cause::MissingFile || plan.create == ClassroomPlan::Content::None)
            throw;
        if (plan.create == ClassroomPlan::Content::Demo)
            createDemoDatabase(plan.location, plan.editingPassword, &plan.administrator);
        else
            createEmptyDatabase(plan.location, plan.editingPassword, &plan.administrator);
        done << QStringLiteral("Создана база данных %1.").arg(plan.location);
        admin = attach(plan.location, plan.administrator);
    }
    requireProgramDatabase(*admin);
    // Must be read before ensureJournalTables, which brings the tables up to date; asked
    // afterwards, it could not tell whether anything had been added.
    const bool journalBefore = journalTablesExist(*admin);
    if (const QString refusal = ensureJournalTables(*admin); !refusal.isEmpty())
        throw DatabaseError(refusal);
    if (!journalBefore)
        done << QStringLiteral("Журнал результатов дополнен до текущей версии.");
    checkEditingPassword(*admin, plan.editingPassword, done);
    // Keeps the journal and password changes even if the grants that follow fail.
    admin->commit();

    const QString seatUser = plan.seatUser.toUpper();
    const QString editorUser = plan.editorUser.toUpper();
    const ClassroomRoles roles{roleOf(seatUser), roleOf(editorUser)};
    grantClassroomRights(*admin, roles);
    // The logins tried below use connections of their own and see the roles and rights only once
    // they are committed.
    admin->commit();

    // The seat keeps its password while the settings file still holds one the server accepts, so
    // that a repeated set-up does not make every seat's copy stale.
    QString seatPassword = seatPasswordIn(plan.seatSettingsFile, plan.location, seatUser);
    // The tests run left to right: a login is tried only when the file gave a password and the
    // account exists. On a first run there is no file, so the password is empty and a new one is
    // generated; on a repeat the same password passes all three and stays.
    const bool seatKept = !seatPassword.isEmpty() && userExists(*admin, seatUser)
        && accepts(plan.location, {seatUser, seatPassword, roles.seatRole});
    if (!seatKept) {
        seatPassword = generatedPassword();
        setUserPassword(*admin, seatUser, seatPassword);
        done << QStringLiteral("Учётной записи %1 задан новый пароль.").arg(seatUser);
    }
    // Here the password is known from the plan, so a login is enough to tell whether anything must
    // change. A missing account fails it too and is then created by setUserPassword.
    if (!accepts(plan.location, {editorUser, plan.editingPassword, roles.editorRole})) {
        setUserPassword(*admin, editorUser, plan.editingPassword);
        done << QStringLiteral("Учётной записи %1 задан пароль редактирования.").arg(editorUser);
    }
    // Granted on every run, also when both passwords were kept, so a role membership that was lost
    // is restored.
    Statement(*admin, QStringLiteral("GRANT %1 TO USER %2").arg(roles.seatRole, seatUser)).execute();
    Statement(*admin, QStringLiteral("GRANT %1 TO USER %2").arg(roles.editorRole, editorUser)).execute();
    // The accounts are committed before the file that describes them is written. If writing fails,
    // the next run finds no password the server accepts in the file and sets a new one.
    admin->commit();
    admin->close();
    writeSeatSettings(plan, seatPassword);
    done << QStringLiteral("Права ролей %1 и %2 установлены; настройки рабочих мест записаны в %3.")
                .arg(roles.seatRole, roles.editorRole, plan.seatSettingsFile);
    return done;
}
