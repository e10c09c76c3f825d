/*
 * Turns the program's arguments into a CommandLine and answers those that need no window. parse
 * reads from left to right and stops at the first help, version or error, while options meant for
 * Qt are stepped over and left for Qt to read. answerCommandLine then prints what the action calls
 * for and returns the exit status. A line that should run the program also yields 0, so the caller
 * has to look at the action and not at the status alone.
 */
#include "app/CommandLine.h"

#include "data/Version.h"

#include <QSet>
#include <cstdio>

namespace {

// Options QGuiApplication and QApplication take themselves, with and without a value.
const QSet<QString> QtOptionsWithValue = {
    QStringLiteral("platform"), QStringLiteral("platformpluginpath"), QStringLiteral("platformtheme"),
    QStringLiteral("plugin"), QStringLiteral("qwindowgeometry"), QStringLiteral("geometry"),
    QStringLiteral("qwindowicon"), QStringLiteral("icon"), QStringLiteral("qwindowtitle"),
    QStringLiteral("title"), QStringLiteral("session"), QStringLiteral("display"), QStringLiteral("name"),
    QStringLiteral("style"), QStringLiteral("stylesheet")};
const QSet<QString> QtFlags = {QStringLiteral("reverse"), QStringLiteral("widgetcount"), QStringLiteral("nograb"),
                               QStringLiteral("dograb"), QStringLiteral("sync")};

// Starts from a fresh CommandLine, so a database named earlier on the line is dropped along with
// the rest.
CommandLine refused(const QString &problem)
{
    CommandLine line;
    line.action = CommandLine::Action::Refuse;
    line.problem = problem;
    return line;
}

} // namespace

CommandLine CommandLine::parse(const QStringList &arguments)
{
    CommandLine line;
    // Argument 0 is the program's own name.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        // Returns at once, so the order counts: "--help --bogus" shows the help, while "--bogus
        // --help" is refused.
        if (argument == u"-h" || argument == u"--help") {
            line.action = Action::Help;
            return line;
        }
        if (argument == u"--version") {
            line.action = Action::Version;
            return line;
        }
        if (argument == u"--database" || argument.startsWith(u"--database=")) {
            const bool valueInline = argument.contains(u'=');
            // The bounds check comes before the ++i below, which would otherwise read past the end
            // of the list.
            if (!valueInline && i + 1 >= arguments.size())
                return refused(QStringLiteral("после --database нужен путь к базе данных"));
            // section takes everything after the first equals sign, so "--database=/a=b.GDB" gives
            // "/a=b.GDB". In the other form the next argument is taken whatever it looks like,
            // even with a leading dash. If the option is repeated, the last one holds.
            line.database = valueInline ? argument.section(u'=', 1) : arguments[++i];
            // Catches "--database=" and values of spaces only; trimming serves the test, and the
            // path itself is stored as typed.
            if (line.database.trimmed().isEmpty())
                return refused(QStringLiteral("после --database нужен путь к базе данных"));
            continue;
        }
        // Qt accepts its options with one dash or two.
        const QString name = argument.startsWith(u"--") ? argument.mid(2) : argument.mid(1);
        // The dash has to be tested again because mid(1) cuts the first character of any argument:
        // "xsync" also gives the name "sync".
        if (argument.startsWith(u'-') && QtFlags.contains(name))
            continue;
        // The value is skipped together with its option, or it would be refused as a stray
        // argument. An option with nothing after it fails this test and is refused below.
        if (argument.startsWith(u'-') && QtOptionsWithValue.contains(name) && i + 1 < arguments.size()) {
            ++i;
            continue;
        }
        if (argument.startsWith(u'-'))
            return refused(QStringLiteral("неизвестный параметр «%1»").arg(argument));
        return refused(QStringLiteral("лишний аргумент «%1»").arg(argument));
    }
    return line;
}

// Converts from the system's own encoding and keeps argument 0, which the other overload expects
// and skips.
CommandLine CommandLine::parse(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return parse(arguments);
}

QString commandLineHelp()
{
    return QStringLiteral(
        "Использование: merovalix [ПАРАМЕТРЫ]\n"
        "Обучающая программа по релейной защите и автоматике.\n"
        "\n"
        "Параметры:\n"
        "  --database ПУТЬ  работать в этот раз с базой данных ПУТЬ, не меняя настроек:\n"
        "                   файл (/папка/TARVO_IB.GDB) или база на сервере Firebird\n"
        "                   (узел:/папка/TARVO_IB.GDB)\n"
        "  --version        показать версию программы и выйти\n"
        "  -h, --help       показать эту справку и выйти\n"
        "\n"
        "Без --database база данных TARVO_IB.GDB и настройки merovalix.ini берутся из папки программы.\n"
        "Если там нет ни того, ни другого и запись в папку программы запрещена, база данных ищется\n"
        "в ~/.local/share/merovalix, а настройки — в ~/.config/merovalix. Если база данных не найдена,\n"
        "программа предложит создать демонстрационную или пустую базу либо открыть существующий файл.\n");
}

QString versionText()
{
    return versionLine(QStringLiteral("merovalix"));
}

// Help and version go to standard output with status 0; a refusal goes to the error stream with
// status 2, so scripts can tell them apart.
int answerCommandLine(const CommandLine &commandLine)
{
    switch (commandLine.action) {
    case CommandLine::Action::Help:
        std::fputs(commandLineHelp().toUtf8().constData(), stdout);
        return 0;
    case CommandLine::Action::Version:
        std::fputs(versionText().toUtf8().constData(), stdout);
        return 0;
    case CommandLine::Action::Refuse:
        std::fprintf(stderr, "merovalix: %s\nСправка: merovalix --help\n", commandLine.problem.toUtf8().constData());
        return 2;
    case CommandLine::Action::Run:
        break;
    }
    return 0;
}
