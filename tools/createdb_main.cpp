#include "data/DatabaseError.h"
#include "data/ProgramState.h"
#include "tools/DemoDatabase.h"

#include <QDir>
#include <QGuiApplication>
#include <QStringList>
#include <cstdio>
#include <exception>

namespace {

const char usage[] =
    "Использование: merovalix-createdb --password ПАРОЛЬ [ПУТЬ]\n"
    "  Создаёт базу данных с демонстрационным содержимым по пути ПУТЬ\n"
    "  (по умолчанию TARVO_IB.GDB рядом с программой). Существующий файл не перезаписывается.\n"
    "  ПАРОЛЬ — пароль редактирования базы данных; хранится только его хеш.\n"
    "\n"
    "Usage: merovalix-createdb --password TEXT [PATH]\n"
    "  Creates a database with demo content at PATH (default: TARVO_IB.GDB beside the tool).\n"
    "  An existing file is never overwritten. TEXT is the database editing password; only its hash is stored.\n";

struct Arguments {
    QString password;
    QString path;
    bool help = false;
};

// Returns the reason when the arguments make no sense.
QString parse(const QStringList &arguments, Arguments &parsed)
{
    bool havePassword = false;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        if (argument == u"-h" || argument == u"--help") {
            parsed.help = true;
        } else if (argument == u"--password") {
            if (i + 1 >= arguments.size())
                return QStringLiteral("после --password нужен пароль (--password needs a value)");
            parsed.password = arguments[++i];
            havePassword = true;
        } else if (argument.startsWith(u"--password=")) {
            parsed.password = argument.mid(int(sizeof("--password=")) - 1);
            havePassword = true;
        } else if (argument.startsWith(u'-') && argument.size() > 1) {
            return QStringLiteral("неизвестный параметр %1 (unknown option)").arg(argument);
        } else if (parsed.path.isEmpty()) {
            parsed.path = argument;
        } else {
            return QStringLiteral("лишний аргумент %1 (unexpected argument)").arg(argument);
        }
    }
    if (!havePassword && !parsed.help)
        return QStringLiteral("не задан пароль --password (the --password option is required)");
    return {};
}

}  // namespace

int main(int argc, char *argv[])
{
    // Pictures and their Cyrillic captions are painted with QPainter; no window is ever shown, so the
    // tool runs the same on a machine without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);

    Arguments arguments;
    const QString problem = parse(QCoreApplication::arguments(), arguments);
    if (arguments.help && problem.isEmpty()) {
        std::fputs(usage, stdout);
        return 0;
    }
    if (!problem.isEmpty()) {
        std::fprintf(stderr, "merovalix-createdb: %s\n\n%s", qPrintable(problem), usage);
        return 2;
    }

    const QString toolDirectory = QCoreApplication::applicationDirPath() + u'/';
    programState().programDirectory = toolDirectory;
    const QString path = QDir::cleanPath(QDir::current().absoluteFilePath(
        arguments.path.isEmpty() ? toolDirectory + QStringLiteral("TARVO_IB.GDB") : arguments.path));
    try {
        createDemoDatabase(path, arguments.password);
    } catch (const DatabaseError &error) {
        std::fprintf(stderr, "merovalix-createdb: %s\n", qPrintable(error.message()));
        return 1;
    } catch (const std::exception &error) {
        std::fprintf(stderr, "merovalix-createdb: %s\n", error.what());
        return 1;
    }
    std::printf("Создана база данных %s\n", qPrintable(QDir::toNativeSeparators(path)));
    return 0;
}
