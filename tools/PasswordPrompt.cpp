/*
 * Collects passwords and the server administrator's name from environment variables, the terminal
 * or standard input. Each reader tries the environment first, and on a terminal passwords go
 * through promptWithoutEcho. Prompts are written to standard error, which leaves standard output
 * to the tools' results.
 */
#include "tools/PasswordPrompt.h"

#include <cstdio>
#include <iostream>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace {

// Returns an empty text at end of input, which the callers treat as nothing entered. A trailing
// carriage return from a CRLF file is dropped, or it would become part of the password.
std::string readLine()
{
    std::string line;
    std::getline(std::cin, line);
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

// The terminal shows nothing of what is typed.
std::string promptWithoutEcho(const char *prompt)
{
    std::fputs(prompt, stderr);
    std::fflush(stderr);
    termios saved{};
    // Fails when standard input is no terminal; the settings are then neither changed nor
    // restored.
    const bool terminal = tcgetattr(STDIN_FILENO, &saved) == 0;
    if (terminal) {
        termios silent = saved;
        silent.c_lflag &= ~tcflag_t(ECHO);
        // TCSAFLUSH also discards what was typed before the prompt.
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &silent);
    }
    const std::string line = readLine();
    if (terminal)
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
    // The user's Enter was not echoed, so the line is ended here.
    std::fputs("\n", stderr);
    return line;
}

} // namespace

QString readEditingPassword(QString *problem)
{
    QString password;
    // Set but empty still counts as set: it gives the empty password refused below, not a prompt.
    if (qEnvironmentVariableIsSet(EditingPasswordVariable)) {
        password = qEnvironmentVariable(EditingPasswordVariable);
    } else if (isatty(STDIN_FILENO)) {
        const std::string first = promptWithoutEcho("Пароль редактирования базы данных: ");
        const std::string second = promptWithoutEcho("Повторите пароль: ");
        if (first != second) {
            *problem = QStringLiteral("пароли не совпадают");
            return {};
        }
        password = QString::fromLocal8Bit(first);
    } else {
        password = QString::fromLocal8Bit(readLine());
    }
    if (password.isEmpty())
        *problem = QStringLiteral("пароль не введён: пустой пароль не принимается");
    return password;
}

// Without either variable, piped input must hold the name on its first line and the password on
// its second. *problem is written only on failure, so the caller passes it in empty.
QString readServerAdministrator(QString *user, QString *problem)
{
    *user = qEnvironmentVariable("ISC_USER");
    QString password = qEnvironmentVariable("ISC_PASSWORD");
    const bool terminal = isatty(STDIN_FILENO);
    if (user->isEmpty()) {
        if (terminal) {
            std::fputs("Администратор сервера Firebird [SYSDBA]: ", stderr);
            std::fflush(stderr);
        }
        *user = QString::fromLocal8Bit(readLine()).trimmed();
        if (user->isEmpty())
            *user = QStringLiteral("SYSDBA");
    }
    if (!qEnvironmentVariableIsSet("ISC_PASSWORD"))
        password = QString::fromLocal8Bit(terminal ? promptWithoutEcho("Пароль администратора сервера: ") : readLine());
    if (password.isEmpty())
        *problem = QStringLiteral("пароль администратора сервера не введён (ISC_PASSWORD)");
    return password;
}

QString readPasswordToCheck()
{
    if (qEnvironmentVariableIsSet(EditingPasswordVariable))
        return qEnvironmentVariable(EditingPasswordVariable);
    if (isatty(STDIN_FILENO))
        return QString::fromLocal8Bit(promptWithoutEcho("Пароль редактирования базы данных: "));
    return QString::fromLocal8Bit(readLine());
}
