// merovalix-bank: imports and exports question banks in Moodle XML from scripts, under the rules
// of the program's menu commands.

#include "admin/EditingPassword.h"
#include "widgets/TerminationSignals.h"
#include "data/DataLocation.h"
#include "data/DatabaseError.h"
#include "data/OwnConnection.h"
#include "data/ProgramState.h"
#include "data/Schema.h"
#include "interchange/BankExport.h"
#include "interchange/BankImport.h"
#include "interchange/MoodleReader.h"
#include "tools/PasswordPrompt.h"
#include "tools/ToolStart.h"
#include "widgets/OrderlyShutdown.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QStringList>
#include <cstdio>
#include <exception>

namespace {

const char usage[] =
    "Использование:\n"
    "  merovalix-bank import ФАЙЛ [--theme ТАБЛИЦА [--title ТЕМА]]\n"
    "      Импорт вопросов из файла Moodle XML. Без --theme вопросы добавляются в конец основной\n"
    "      темы (MEROVALIX1); с --theme — в конец темы с этой таблицей, а если её нет, в новую\n"
    "      тему с названием ТЕМА (по умолчанию — последняя категория файла).\n"
    "  merovalix-bank export ТЕМА ФАЙЛ\n"
    "      Экспорт темы (имя её таблицы или название) в файл Moodle XML.\n"
    "\n"
    "  --database ПУТЬ  работать с этой базой данных (файл или узел:/папка/TARVO_IB.GDB на сервере\n"
    "      Firebird); без него — та же база, что у программы: из настроек merovalix.ini, а их\n"
    "      программа ищет рядом с собой (переносная копия) или, у установленной программы,\n"
    "      в ~/.config/merovalix/merovalix.ini; без настроек — TARVO_IB.GDB рядом с программой\n"
    "      или в ~/.local/share/merovalix.\n"
    "  --version  показать версию и выйти\n"
    "\n"
    "  Пароль редактирования базы данных в командной строке не указывается: он берётся из\n"
    "  переменной окружения MEROVALIX_EDITING_PASSWORD, иначе запрашивается без отображения\n"
    "  (или читается первой строкой стандартного ввода, если это не терминал).\n"
    "  Отчёт выводится на стандартный вывод; при отказе код завершения 1.\n"
    "\n"
    "Usage: merovalix-bank [--database PATH] import FILE [--theme TABLE [--title TITLE]]\n"
    "       merovalix-bank [--database PATH] export THEME FILE\n"
    "  Without --database the program's database: the one named in merovalix.ini beside the program\n"
    "  or in ~/.config/merovalix, else TARVO_IB.GDB beside the program or in ~/.local/share/merovalix.\n"
    "  The editing password comes from MEROVALIX_EDITING_PASSWORD, a prompt without echo, or the\n"
    "  first line of standard input; never from the command line. Exit status 1 on refusal.\n";

// For an import, theme is the table given with --theme, or empty for the default theme; for an
// export it is the first operand, a table name or a title. title is only for a theme the import
// creates.
struct Arguments {
    QString command, file, theme, title, database;
    bool help = false;
    bool version = false;
};

// Returns an empty text when the line is usable, otherwise the problem. Options may stand
// anywhere, since the other words are gathered first and read as command and operands only after
// the loop. For "import a.xml --theme T1" the loop leaves "import" and "a.xml" in positional and
// T1 in theme.
QString parse(const QStringList &arguments, Arguments &parsed)
{
    QStringList positional;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        if (argument == u"-h" || argument == u"--help") {
            parsed.help = true;
        } else if (argument == u"--version") {
            parsed.version = true;
        } else if (argument == u"--theme" || argument == u"--title" || argument == u"--database") {
            // The value must exist and not be blank, so an empty shell variable after --theme is
            // refused and does not silently select the default theme.
            if (i + 1 >= arguments.size() || arguments[i + 1].trimmed().isEmpty())
                return QStringLiteral("после %1 нужно значение").arg(argument);
            QString &value = argument == u"--theme" ? parsed.theme : argument == u"--title" ? parsed.title : parsed.database;
            // Moves past the value too, so the loop does not read it again as an operand.
            value = arguments[++i];
        } else if (argument.startsWith(u"--password")) {
            return QStringLiteral("пароль в командной строке не принимается (переменная %1 или ввод)")
                .arg(QLatin1String(EditingPasswordVariable));
        } else if (argument.startsWith(u'-') && argument.size() > 1) {
            return QStringLiteral("неизвестный параметр %1").arg(argument);
        } else {
            positional << argument;
        }
    }
    // Help and version need no command, so the checks below are skipped for them.
    if (parsed.help || parsed.version)
        return {};
    if (positional.isEmpty())
        return QStringLiteral("не задана команда import или export");
    parsed.command = positional.takeFirst();
    if (parsed.command == u"import") {
        if (positional.size() != 1)
            return QStringLiteral("import: нужен один файл");
        parsed.file = positional.first();
    } else if (parsed.command == u"export") {
        // A title has no meaning for an export, so it is refused here.
        if (positional.size() != 2 || !parsed.title.isEmpty())
            return QStringLiteral("export: нужны тема и файл");
        parsed.theme = positional.at(0);
        parsed.file = positional.at(1);
    } else {
        return QStringLiteral("неизвестная команда %1").arg(parsed.command);
    }
    // Without --theme the import goes to the default theme, which takes no new title.
    if (parsed.command == u"import" && !parsed.title.isEmpty() && parsed.theme.isEmpty())
        return QStringLiteral("--title задаётся вместе с --theme");
    return {};
}

void print(const BankReport &report)
{
    for (const QString &line : report.lines())
        std::printf("%s\n", qPrintable(line));
}

// Where the import goes: the default theme, a theme the catalogue lists, or a new one.
ImportTarget importTarget(Connection &connection, const Arguments &arguments, QString &refusal)
{
    // A hit counts only when its table is the one asked for, compared trimmed and upper-cased: "
    // tema1 " finds TEMA1. If findTheme returns a theme with another table, the import goes on to
    // the new-theme branch below.
    const QString wanted = arguments.theme.isEmpty() ? DefaultQuestionTable : arguments.theme;
    if (const std::optional<ThemeName> theme = findTheme(connection, wanted);
        theme && theme->table == wanted.trimmed().toUpper()) {
        // The target is returned even when refusal is set, here and below; the caller must look at
        // refusal before it uses the target.
        if (!arguments.title.isEmpty())
            refusal = QStringLiteral("Тема с таблицей %1 уже есть; --title задаётся только для новой темы.")
                          .arg(theme->table);
        return {false, theme->table, theme->title};
    }
    QString title = arguments.title;
    // Only a new theme without --title gets here. The title comes from the last category path in
    // the file; a read fault is reported ahead of a missing category, since it would explain the
    // empty title.
    if (title.isEmpty()) {
        QString fault;
        title = MoodleReader::titleOfCategoryPath(lastCategoryPathOfFile(arguments.file, &fault));
        if (!fault.isEmpty())
            refusal = fault + QStringLiteral("\nНичего не сохранено.");
        else if (title.isEmpty())
            refusal = QStringLiteral("В файле нет категории, из которой взять название новой темы: задайте его параметром --title.");
    }
    // The leading true marks a new theme, as false marked an existing one above. The table name is
    // trimmed and upper-cased, the form the comparison above uses.
    return {true, arguments.theme.trimmed().toUpper(), title};
}

int run(const Arguments &arguments)
{
    const QString file = QDir::current().absoluteFilePath(arguments.file);
    // Checked before the database is opened and the password asked for, so a mistyped file name is
    // refused at once. An export skips this, as its file need not exist yet.
    if (arguments.command == u"import" && (!QFileInfo(file).isFile() || !QFileInfo(file).isReadable())) {
        std::printf("%s\nНичего не сохранено.\n", qPrintable(fileOpenRefusal(file, FileUse::Read)));
        return 1;
    }
    std::unique_ptr<Connection> connection = openOwnConnection(Connection::TransactionKind::ReadCommittedNowait);
    const QString password = readPasswordToCheck();
    // Kept apart from the wrong-password case, so that a script with no password set gets a
    // message of its own.
    if (password.isEmpty()) {
        std::printf("Пароль редактирования базы данных не введён. Ничего не сделано.\n");
        return 1;
    }
    if (!editingPasswordAccepted(*connection, password)) {
        std::printf("Пароль редактирования базы данных введён неправильно. Ничего не сделано.\n");
        return 1;
    }
    // Ctrl-C, SIGTERM and SIGHUP cancel the work, which then undoes what it did.
    const BankProgress progress = [](qint64, qint64) {
        // The tool never enters Qt's event loop, so pending events are handled here, whenever the
        // work reports progress. The result turns false once a shutdown is requested.
        QCoreApplication::processEvents();
        return !shutdownRequested();
    };
    BankReport report;
    if (arguments.command == u"import") {
        QString refusal;
        const ImportTarget target = importTarget(*connection, arguments, refusal);
        // Nothing has been imported yet, so returning here leaves the bank unchanged.
        if (!refusal.isEmpty()) {
            std::printf("%s\n", qPrintable(refusal));
            return 1;
        }
        report = importBank(*connection, file, target, progress);
    } else {
        const std::optional<ThemeName> theme = findTheme(*connection, arguments.theme);
        if (!theme) {
            std::printf("Темы «%s» нет в каталоге тем.\n", qPrintable(arguments.theme));
            return 1;
        }
        report = exportTheme(*connection, theme->table, theme->title, file, progress);
    }
    connection->close();
    print(report);
    // An import that finishes but stores no question also counts as refused: outcome Done with
    // stored 0 gives status 1, while Done with stored 5 gives 0. For an export the outcome alone
    // decides.
    const bool refused = report.outcome != BankReport::Outcome::Done
        || (report.kind == BankReport::Kind::Import && report.stored == 0);
    return refused ? 1 : 0;
}

} // namespace

int main(int argc, char *argv[])
{
    // Before Qt or the database engine start a thread: the engine would take these signals itself
    // and shut the connection down under the import.
    blockTerminationSignals();
    // Must precede QGuiApplication, which reads the platform choice while it is constructed.
    useOffscreenPlatform();
    QGuiApplication application(argc, argv);
    // Kept in a named local so that it lives until main returns and covers the whole of run().
    const TerminationWatcher watcher;

    Arguments arguments;
    const QString problem = parse(QCoreApplication::arguments(), arguments);
    if (const std::optional<int> status = answerHelpOrRefusal("merovalix-bank", usage, arguments.help, problem,
                                                                    arguments.version))
        return *status;
    // applicationDirPath() has no trailing slash, so "/opt/tool" becomes "/opt/tool/". Both fields
    // are filled before run(), because its openOwnConnection call passes a transaction kind but no
    // location.
    programState().programDirectory = QCoreApplication::applicationDirPath() + u'/';
    programState().dataLocation = programDataLocation(
        arguments.database.isEmpty() ? QString() : absoluteDatabaseArgument(arguments.database));
    try {
        // Both handlers fall through to the final return, so an exception ends the tool with
        // status 1, the same as a refusal.
        return run(arguments);
    } catch (const DatabaseError &error) {
        std::fprintf(stderr, "merovalix-bank: %s\n", qPrintable(error.message()));
    } catch (const std::exception &error) {
        std::fprintf(stderr, "merovalix-bank: %s\n", error.what());
    }
    return 1;
}
