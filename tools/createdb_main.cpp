/*
 * Creates one demo database file protected by an editing password. The arguments are parsed first,
 * then the password is read, then the target path is settled, and createDemoDatabase does the
 * rest. The settings are consulted only when the command line names no path, and programDirectory
 * is set before that lookup. Bad input, or settings that name a server, end the run before
 * anything is created.
 */
#include "data/DataLocation.h"
#include "data/DatabaseError.h"
#include "data/ProgramState.h"
#include "data/Settings.h"
#include "demo/DemoDatabase.h"
#include "tools/PasswordPrompt.h"
#include "tools/ToolStart.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QStringList>
#include <cstdio>
#include <exception>

namespace {

const char usage[] =
    "Использование: merovalix-createdb [ПУТЬ]\n"
    "  Создаёт базу данных с демонстрационным содержимым по пути ПУТЬ. По умолчанию — там, где\n"
    "  её ищет программа: файл из настроек merovalix.ini, иначе TARVO_IB.GDB рядом с переносной\n"
    "  копией программы, а у установленной программы — ~/.local/share/merovalix/TARVO_IB.GDB\n"
    "  (настройки — ~/.config/merovalix/merovalix.ini). Существующий файл не перезаписывается.\n"
    "  Пароль редактирования базы данных (хранится только его хеш) берётся из переменной\n"
    "  окружения MEROVALIX_EDITING_PASSWORD, если она задана; иначе запрашивается без\n"
    "  отображения на экране, если ввод идёт с терминала; иначе читается первая строка\n"
    "  стандартного ввода. В командной строке пароль не принимается: её видят все\n"
    "  пользователи компьютера.\n"
    "\n"
    "  --version  показать версию и выйти\n"
    "\n"
    "Usage: merovalix-createdb [PATH]\n"
    "  Creates a database with demo content at PATH (default: where the program looks for it: the\n"
    "  file its settings name, else TARVO_IB.GDB beside a portable copy, else, for an installed\n"
    "  program, ~/.local/share/merovalix/TARVO_IB.GDB).\n"
    "  An existing file is never overwritten. The database editing password (only its hash is\n"
    "  stored) is taken from the environment variable MEROVALIX_EDITING_PASSWORD when set,\n"
    "  else asked for without echo on a terminal, else read as the first line of standard input.\n"
    "  It is never accepted on the command line, which every user of the machine can read.\n";

// An empty path means that none was given; main then takes the location from the settings.
struct Arguments {
    QString path;
    bool help = false;
    bool version = false;
};

// Returns the reason when the arguments make no sense.
QString parse(const QStringList &arguments, Arguments &parsed)
{
    // Element 0 is the program's own name, so reading starts at 1.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        if (argument == u"-h" || argument == u"--help") {
            parsed.help = true;
        } else if (argument == u"--version") {
            parsed.version = true;
        } else if (argument == u"--password" || argument.startsWith(u"--password=")) {
            // Both spellings are caught before the unknown-option branch, whose reply repeats the
            // argument and would put the secret of --password=x on the screen.
            return QStringLiteral("пароль в командной строке не принимается, его видят все пользователи компьютера "
                                  "(the password is not taken from the command line)");
        } else if (argument.startsWith(u'-') && argument.size() > 1) {
            // The size test lets a lone dash through to the path branch. A file whose name begins
            // with a dash can still be given with a folder in front, as in ./-x.gdb.
            return QStringLiteral("неизвестный параметр %1 (unknown option)").arg(argument);
        } else if (parsed.path.isEmpty()) {
            parsed.path = argument;
        } else {
            // One path at most: with a.gdb b.gdb the second word is refused.
            return QStringLiteral("лишний аргумент %1 (unexpected argument)").arg(argument);
        }
    }
    return {};
}

}  // namespace

int main(int argc, char *argv[])
{
    // Qt picks its platform plugin in the QGuiApplication constructor, so this call cannot move
    // below it.
    useOffscreenPlatform();
    QGuiApplication application(argc, argv);

    Arguments arguments;
    const QString problem = parse(QCoreApplication::arguments(), arguments);
    if (const std::optional<int> status = answerHelpOrRefusal("merovalix-createdb", usage, arguments.help, problem,
                                                                    arguments.version))
        return *status;

    QString passwordProblem;
    // The password is read before the path is settled, so a missing password ends the run with
    // status 2 without the settings being loaded. The usage text is printed along with the problem
    // because it lists the ways to supply one.
    const QString password = readEditingPassword(&passwordProblem);
    if (!passwordProblem.isEmpty()) {
        std::fprintf(stderr, "merovalix-createdb: %s\n\n%s", qPrintable(passwordProblem), usage);
        return 2;
    }

    // applicationDirPath needs the application object, and the settings lookup in the next
    // statement comes after this assignment; keep the three in this order.
    programState().programDirectory = QCoreApplication::applicationDirPath() + u'/';
    // Without a path, the database goes where the program will look for it.
    const QString path = arguments.path.isEmpty() ? Settings::load(programDataLocation()).databaseLocation
                                                  : QDir::cleanPath(QDir::current().absoluteFilePath(arguments.path));
    // A path from the command line is absolute by now: ../x.gdb given in /home/t/work has become
    // /home/t/x.gdb. The settings may instead name a database on a server, where this tool creates
    // nothing.
    if (isServerLocation(path)) {
        std::fprintf(stderr, "merovalix-createdb: настройки называют базу данных на сервере (%s); "
                             "укажите путь к новому файлу\n", qPrintable(path));
        return 2;
    }
    try {
        // Only the folder of the default location is made here, not that of a path the user typed.
        // mkpath creates missing parents as well and succeeds when the folder exists. The throw
        // sits inside the try so that the handler below reports it like a failure of the creation
        // itself.
        if (arguments.path.isEmpty() && !QDir().mkpath(QFileInfo(path).absolutePath()))
            throw DatabaseError(QStringLiteral("Не удалось создать папку «%1».").arg(QFileInfo(path).absolutePath()));
        createDemoDatabase(path, password);
    } catch (const DatabaseError &error) {
        std::fprintf(stderr, "merovalix-createdb: %s\n", qPrintable(error.message()));
        return 1;
    } catch (const std::exception &error) {
        std::fprintf(stderr, "merovalix-createdb: %s\n", error.what());
        return 1;
    }
    // Reached only when nothing was thrown. Printing the path tells a user who gave none where the
    // database went.
    std::printf("Создана база данных %s\n", qPrintable(QDir::toNativeSeparators(path)));
    return 0;
}
