/*
 * Turns a command line and two passwords into a ClassroomPlan, hands it to setUpClassroom and
 * prints the lines that come back. Control runs one way: parse fills an Arguments value or returns
 * a reason, answerHelpOrRefusal may end the run there, the passwords are read next, and only then
 * is the plan carried out. The exit status is 0 on success, 2 when a password cannot be had and 1
 * when the setup throws.
 */
#include "data/DatabaseError.h"
#include "data/ProgramState.h"
#include "data/Settings.h"
#include "tools/ClassroomSetup.h"
#include "tools/PasswordPrompt.h"
#include "tools/ToolStart.h"

#include <QDir>
#include <QGuiApplication>
#include <QStringList>
#include <cstdio>
#include <exception>
#include <sys/stat.h>

namespace {

const char usage[] =
    "Использование: merovalix-classroom init ХОСТ[/ПОРТ]:ПУТЬ --seat-settings ФАЙЛ [--demo | --empty]\n"
    "                                   [--seat-user ИМЯ] [--editor-user ИМЯ]\n"
    "       merovalix-classroom --version | --help\n"
    "  Готовит базу данных на сервере Firebird для класса: создаёт её, если её нет (--demo: с\n"
    "  демонстрационным содержимым, --empty: пустую), или дополняет существующую до текущей версии,\n"
    "  не трогая её данных; заводит учётные записи рабочего места (по умолчанию MEROVALIX_SEAT) и\n"
    "  редактора (MEROVALIX_EDITOR), каждую со своей ролью, и записывает в ФАЙЛ настройки\n"
    "  merovalix.ini для всех рабочих мест (только для владельца). Повторный запуск ничего не меняет.\n"
    "  Администратор сервера: переменные ISC_USER и ISC_PASSWORD, иначе запрос (пароль не\n"
    "  отображается). Пароль редактирования (он же пароль редактора на сервере): переменная\n"
    "  MEROVALIX_EDITING_PASSWORD, иначе запрос дважды. В командной строке пароли не принимаются.\n"
    "\n"
    "Usage: merovalix-classroom init HOST[/PORT]:PATH --seat-settings FILE [--demo | --empty]\n"
    "                               [--seat-user NAME] [--editor-user NAME]\n"
    "  Prepares a database on a Firebird server for a classroom: creates it when missing, or brings\n"
    "  an existing one up to date without touching its data; makes the seat and editor accounts, each\n"
    "  with a role of its own, and writes FILE, the merovalix.ini for every seat (mode 0600).\n"
    "  Repeatable. Server administrator from ISC_USER/ISC_PASSWORD or a prompt; the editing password\n"
    "  (also the editor's server password) from MEROVALIX_EDITING_PASSWORD or a prompt.\n";

// The plan as far as the command line can fill it, still without passwords, and two flags that let
// main stop before the plan is used.
struct Arguments {
    ClassroomPlan plan;
    bool help = false;
    bool version = false;
};

// Returns an empty string when the arguments can be used, otherwise the reason in Russian. The
// loop fills parsed as it goes, so after a refusal it may hold only part of the values; look at
// the result before using the plan.
QString parse(const QStringList &arguments, Arguments &parsed)
{
    bool command = false;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        // Takes the next argument as the value of an option and moves i onto it, so the loop does
        // not read it a second time. With --seat-user at i = 3 and ANNA at 4, into becomes ANNA, i
        // becomes 4 and the loop goes on at 5. False means that nothing follows the option.
        const auto value = [&](QString &into) {
            if (i + 1 >= arguments.size())
                return false;
            into = arguments[++i];
            return true;
        };
        if (argument == u"-h" || argument == u"--help") {
            parsed.help = true;
        } else if (argument == u"--version") {
            parsed.version = true;
        } else if (argument.contains(QLatin1String("password"))) {
            // The word is matched anywhere in the argument, so --password=x and --editing-password
            // both end here. The reply does not repeat the argument, which may contain the secret;
            // the unknown-option reply below would.
            return QStringLiteral("пароли в командной строке не принимаются, её видят все пользователи компьютера");
        } else if (argument == u"--seat-settings") {
            if (!value(parsed.plan.seatSettingsFile))
                return QStringLiteral("после --seat-settings нужен файл");
        } else if (argument == u"--seat-user") {
            if (!value(parsed.plan.seatUser))
                return QStringLiteral("после --seat-user нужно имя");
        } else if (argument == u"--editor-user") {
            if (!value(parsed.plan.editorUser))
                return QStringLiteral("после --editor-user нужно имя");
        } else if (argument == u"--demo" || argument == u"--empty") {
            // None stands for no choice made yet, so a second choice is refused even when it is
            // the same one: --demo --demo gets this reason too.
            if (parsed.plan.create != ClassroomPlan::Content::None)
                return QStringLiteral("укажите только одно из --demo и --empty");
            parsed.plan.create = argument == u"--demo" ? ClassroomPlan::Content::Demo : ClassroomPlan::Content::Empty;
        } else if (argument.startsWith(u'-')) {
            return QStringLiteral("неизвестный параметр %1").arg(argument);
        } else if (!command) {
            // The first bare word has to be init, the second becomes the location and a third is
            // refused.
            if (argument != u"init")
                return QStringLiteral("неизвестная команда %1").arg(argument);
            command = true;
        } else if (parsed.plan.location.isEmpty()) {
            parsed.plan.location = argument;
        } else {
            return QStringLiteral("лишний аргумент %1").arg(argument);
        }
    }
    // Requests for help or the version skip the completeness checks, so --help alone is not
    // refused for want of a command. An argument refused in the loop has already returned its
    // reason.
    if (parsed.help || parsed.version)
        return {};
    if (!command)
        return QStringLiteral("не указана команда init");
    if (!isServerLocation(parsed.plan.location))
        return QStringLiteral("база данных класса находится на сервере: укажите её как ХОСТ[/ПОРТ]:ПУТЬ");
    if (parsed.plan.seatSettingsFile.isEmpty())
        return QStringLiteral("не указан --seat-settings ФАЙЛ");
    return {};
}

} // namespace

int main(int argc, char *argv[])
{
    // Every file the tool writes holds a secret or lies beside one.
    umask(077);
    // Has to precede the QGuiApplication, because Qt chooses its platform plugin while that object
    // is constructed.
    useOffscreenPlatform();
    QGuiApplication application(argc, argv);

    Arguments arguments;
    const QString problem = parse(QCoreApplication::arguments(), arguments);
    // An empty optional means go on; a value is the exit status for a run that ends here.
    if (const std::optional<int> status = answerHelpOrRefusal("merovalix-classroom", usage, arguments.help, problem,
                                                                    arguments.version))
        return *status;
    programState().programDirectory = QCoreApplication::applicationDirPath() + u'/';

    ClassroomPlan plan = arguments.plan;
    // Fixes a relative path against the current directory, so seats.ini given in /home/t becomes
    // /home/t/seats.ini. An absolute path keeps its place.
    plan.seatSettingsFile = QDir::current().absoluteFilePath(plan.seatSettingsFile);
    QString passwordProblem;
    // Fills two fields in one call: the user name comes out through the pointer, the password as
    // the result.
    plan.administrator.password = readServerAdministrator(&plan.administrator.user, &passwordProblem);
    // Skipped after a failed administrator prompt, so that the first problem is not overwritten
    // and nobody types a password in vain.
    if (passwordProblem.isEmpty())
        plan.editingPassword = readEditingPassword(&passwordProblem);
    if (!passwordProblem.isEmpty()) {
        std::fprintf(stderr, "merovalix-classroom: %s\n", qPrintable(passwordProblem));
        return 2;
    }
    try {
        // The call is the range of the loop, so it finishes before the first line is printed; if
        // it throws, standard output gets none of its lines.
        for (const QString &line : setUpClassroom(plan))
            std::printf("%s\n", qPrintable(line));
        return 0;
    } catch (const DatabaseError &error) {
        std::fprintf(stderr, "merovalix-classroom: %s\n", qPrintable(error.message()));
        if (!error.details().isEmpty())
            std::fprintf(stderr, "Подробности: %s\n", qPrintable(error.details()));
    } catch (const std::exception &error) {
        std::fprintf(stderr, "merovalix-classroom: %s\n", error.what());
    }
    // Reached only from the handlers, since the try block returns 0 itself.
    return 1;
}
