/*
 * Gives the data layer one Firebird master interface for the whole process and turns the client's
 * exceptions into DatabaseError. The error vector is used twice: formatted as the technical text,
 * and taken apart into an EngineFailure, from which the Russian message and the cause are derived.
 */
#include "data/FirebirdApi.h"

#include "data/EngineFileNames.h"
#include "data/EngineLockFolder.h"
#include "data/EngineMessages.h"
#include "data/Windows1251.h"

#include <QStringDecoder>
#include <ibase.h>

namespace fb {

Firebird::IMaster *master()
{
    // A local static is initialised once, even with several threads calling, so the environment
    // and the locale are set before the first interface is handed out.
    static Firebird::IMaster *const instance = [] {
        chooseEngineLockFolder();  // before the engine first looks for its lock files
        useUtf8FileNamesForEngine();
        return Firebird::fb_get_master_interface();
    }();
    return instance;
}

Firebird::IUtil *util()
{
    return master()->getUtilInterface();
}

QString statusText(Firebird::IStatus *status)
{
    char buffer[4096];
    const unsigned length = util()->formatStatus(buffer, sizeof buffer, status);
    const QByteArray bytes(buffer, qsizetype(qMin<unsigned>(length, sizeof buffer)));
    // Names quoted in the message arrive in the connection's code page; plain messages are ASCII.
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        text = fromWindows1251(bytes);
    return text.trimmed();
}

namespace {

EngineFailure failureOf(Firebird::IStatus *status)
{
    EngineFailure failure;
    const ISC_STATUS *vector = status->getErrors();
    while (vector && *vector != isc_arg_end) {
        const ISC_STATUS kind = *vector++;
        if (kind == isc_arg_gds) {
            // Taken before the code's own texts are appended: a code with two texts followed by a
            // second code gives firstArgument {0, 2}.
            failure.codes.append(long(*vector++));
            failure.firstArgument.append(failure.arguments.size());
        }
        else if (kind == isc_arg_unix)
            failure.systemError = int(*vector++);
        else if (kind == isc_arg_string || kind == isc_arg_interpreted)
            failure.arguments.append(QString::fromUtf8(reinterpret_cast<const char *>(*vector++)));
        else if (kind == isc_arg_cstring)
            vector += 2;  // length and text
        else
            ++vector;
    }
    return failure;
}

} // namespace

DatabaseError toDatabaseError(const Firebird::FbException &error)
{
    QString text = statusText(error.getStatus());
    if (text.isEmpty())
        text = QStringLiteral("Ошибка сервера базы данных без описания.");
    const EngineFailure failure = failureOf(error.getStatus());
    return DatabaseError(russianEngineMessage(failure), text, causeOf(failure));
}

} // namespace fb
