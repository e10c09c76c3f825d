#include "data/FirebirdApi.h"

#include "data/Windows1251.h"

#include <QStringDecoder>

namespace fb {

Firebird::IMaster *master()
{
    static Firebird::IMaster *const instance = Firebird::fb_get_master_interface();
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

DatabaseError toDatabaseError(const Firebird::FbException &error)
{
    QString text = statusText(error.getStatus());
    if (text.isEmpty())
        text = QStringLiteral("Ошибка сервера базы данных без описания.");
    return DatabaseError(text);
}

} // namespace fb
