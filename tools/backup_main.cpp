/*
 * Backs up, restores or validates a Firebird database from the command line. main parses the
 * arguments, lets answerHelpOrRefusal end the process early, and otherwise hands over to run(),
 * which resolves the paths and the account before calling the backup service. Failures travel as
 * exceptions to main, which prints them and ends with status 1. Progress goes to standard error
 * and results to standard output, so the two can be redirected apart.
 */
#include "backup/BackupService.h"
#include "backup/Validation.h"
#include "data/DatabaseError.h"
#include "data/Settings.h"
#include "tools/PasswordPrompt.h"
#include "tools/ToolStart.h"

#include <QCoreApplication>
#include <QDir>
#include <QStringList>
#include <cstdio>
#include <exception>
#include <unistd.h>

namespace {

const char usage[] =
    "Использование:\n"
    "  merovalix-backup БАЗА КОПИЯ.fbk            резервная копия базы данных\n"
    "  merovalix-backup --restore КОПИЯ.fbk БАЗА  восстановление копии в новый файл БАЗА\n"
    "  merovalix-backup --check БАЗА              проверка базы данных\n"
    "  merovalix-backup --version | --help\n"
    "  БАЗА: файл (встроенный сервер Firebird) или узел:путь (сервер Firebird; файл копии\n"
    "  тогда лежит на компьютере сервера). Копия — обычная резервная копия Firebird:\n"
    "  её восстанавливает и gbak -c. Учётная запись сервера берётся из переменных окружения\n"
    "  ISC_USER и ISC_PASSWORD, иначе запрашивается (пароль без отображения на экране).\n"
    "  Код завершения: 0 — готово (при проверке: повреждений нет), 1 — ошибка или найдены\n"
    "  повреждения, 2 — неверная командная строка.\n"
    "\n"
    "Usage:\n"
    "  merovalix-backup DB FILE.fbk             back up a database\n"
    "  merovalix-backup --restore FILE.fbk DB   restore a backup into the new file DB\n"
    "  merovalix-backup --check DB              validate a database\n"
    "  merovalix-backup --version | --help\n"
    "  DB is a file (embedded engine) or host:path (a Firebird server; the backup file is then\n"
    "  on the server's machine). The server account comes from ISC_USER and ISC_PASSWORD, else\n"
    "  it is asked for (the password without echo). Exit status 0 done (check: no damage),\n"
    "  1 failed or damage found, 2 bad command line.\n";

enum class Command { Backup, Restore, Check };

// Backup is the default command because it has no option of its own. The operands stay in typed
// order, and their meaning depends on the command.
struct Arguments {
    Command command = Command::Backup;
    QStringList operands;
    bool help = false;
    bool version = false;
};

// Returns an empty text when the line makes sense, otherwise the problem to show. If both
// --restore and --check are given, the later one counts. Password options are caught before the
// general test for unknown options, whose message repeats the argument; theirs does not. A lone
// "-" is taken as an operand.
QString parse(const QStringList &arguments, Arguments &parsed)
{
    // Starts at 1 because the first entry is the program's own name.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        if (argument == u"-h" || argument == u"--help")
            parsed.help = true;
        else if (argument == u"--version")
            parsed.version = true;
        else if (argument == u"--restore")
            parsed.command = Command::Restore;
        else if (argument == u"--check")
            parsed.command = Command::Check;
        else if (argument.startsWith(u"--password") || argument == u"-password" || argument == u"-p")
            return QStringLiteral("пароль в командной строке не принимается, его видят все пользователи компьютера "
                                  "(the password is not taken from the command line)");
        else if (argument.startsWith(u'-') && argument.size() > 1)
            return QStringLiteral("неизвестный параметр %1 (unknown option)").arg(argument);
        else
            parsed.operands.append(argument);
    }
    // Check takes the database alone; backup and restore take a database and a copy. The count is
    // not enforced for help or version, so "--help" alone passes. run() relies on this test when
    // it indexes the operands.
    const qsizetype wanted = parsed.command == Command::Check ? 1 : 2;
    if (!parsed.help && !parsed.version && parsed.operands.size() != wanted)
        return QStringLiteral("нужно аргументов: %1 (expected %1 arguments)").arg(wanted);
    return {};
}

// Files are taken from the current folder; host:path is kept as written.
QString databaseArgument(const QString &argument)
{
    // A server location names a path on another machine, so joining it to the local folder would
    // spoil it.
    return isServerLocation(argument) ? argument : QDir::current().absoluteFilePath(argument);
}

// Only a server location leads to prompts. A missing password is thrown as DatabaseError, so main
// reports it like a failed service.
ServerAccount accountFor(const QString &location)
{
    if (isServerLocation(location)) {
        QString user, problem;
        const QString password = readServerAdministrator(&user, &problem);
        if (!problem.isEmpty())
            throw DatabaseError(problem);
        return {user, password};
    }
    // The embedded engine checks no password; the user name still owns what a restore creates.
    const QString user = qEnvironmentVariable("ISC_USER");
    return {user.isEmpty() ? QStringLiteral("SYSDBA") : user, {}};
}

// A percentage by tables on a terminal; nothing in a pipe or a log.
ServiceProgress terminalProgress(const char *what)
{
    if (!isatty(STDERR_FILENO))
        return {};
    // The closure remembers the last percentage, so a report of 40, 40, 41 prints twice. The
    // carriage return rewrites the same line, and negative values are skipped. It keeps only the
    // pointer to what, so the caption must outlive it; the callers pass literals.
    return [what, last = -1](int percent, const QString &) mutable {
        if (percent >= 0 && percent != last) {
            last = percent;
            std::fprintf(stderr, "\r%s: %3d%%", what, percent);
            std::fflush(stderr);
        }
        return true;
    };
}

// Ends the line that terminalProgress keeps rewriting, so the next message does not land behind
// the percentage. Its terminal test must match the one there.
void endProgressLine()
{
    if (isatty(STDERR_FILENO))
        std::fputs("\n", stderr);
}

int run(const Arguments &arguments)
{
    switch (arguments.command) {
    case Command::Backup: {
        const QString database = databaseArgument(arguments.operands[0]);
        backupDatabase(database, accountFor(database), QDir::current().absoluteFilePath(arguments.operands[1]),
                       terminalProgress("Резервная копия"));
        endProgressLine();
        std::printf("Резервная копия сделана: %s\n", qPrintable(QDir::toNativeSeparators(arguments.operands[1])));
        return 0;
    }
    // The operands come in the opposite order from backup: the copy first, then the database.
    case Command::Restore: {
        const QString database = databaseArgument(arguments.operands[1]);
        restoreBackup(QDir::current().absoluteFilePath(arguments.operands[0]), database, accountFor(database),
                      terminalProgress("Восстановление"));
        endProgressLine();
        std::printf("Копия восстановлена в %s\n", qPrintable(QDir::toNativeSeparators(database)));
        return 0;
    }
    case Command::Check: {
        const QString database = databaseArgument(arguments.operands[0]);
        const ValidationReport report = checkDatabase(database, accountFor(database));
        std::printf("%s\n", qPrintable(report.text()));
        // Damage is a finished check with status 1, the same status as an error; the printed
        // report tells them apart.
        return report.healthy() ? 0 : 1;
    }
    }
    // Each command returns from its own case; this is for a value outside the enumeration.
    return 1;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    Arguments arguments;
    const QString problem = parse(QCoreApplication::arguments(), arguments);
    if (const std::optional<int> status = answerHelpOrRefusal("merovalix-backup", usage, arguments.help, problem,
                                                                    arguments.version))
        return *status;
    // Stays 1 unless run() returns, so both handlers below only have to print.
    int status = 1;
    try {
        status = run(arguments);
    } catch (const DatabaseError &error) {
        endProgressLine();
        std::fprintf(stderr, "merovalix-backup: %s\n", qPrintable(error.message()));
        if (!error.details().isEmpty())
            std::fprintf(stderr, "  %s\n", qPrintable(error.details()));
    } catch (const std::exception &error) {
        std::fprintf(stderr, "merovalix-backup: %s\n", error.what());
    }
    // The embedded engine's threads are still winding down after a service: the process ends
    // without running static destructors or unloading the libraries under them (either crashed it).
    std::fflush(stdout);
    // _exit does not flush the C streams, so without these calls a result sent to a pipe or file
    // could be lost.
    std::fflush(stderr);
    ::_exit(status);
}
