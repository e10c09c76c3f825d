/*
 * Turns the engine's error codes, the system's error number and the engine's argument texts into a
 * Russian message for the user and a cause the program can act on. The two are decided separately:
 * russianEngineMessage goes from refused rights and a full disk through an ordered table to file
 * errors, while causeOf tests code lists of its own. A new code may therefore need an entry in
 * both. System errors go through one table, which also serves failures of ordinary files.
 */
#include "data/EngineMessages.h"

#include <QFileDevice>
#include <QHash>
#include <cerrno>
#include <cstring>
#include <ibase.h>

namespace {

// Pairs one engine code with a UTF-8 text; several codes may share a text, as those of a lost
// connection do.
struct Rule {
    long code;
    const char *message;
};

const char concurrentChange[] = "Эту запись сейчас изменяет другое рабочее место. Повторите действие немного позже.";
const char lostConnection[] = "Связь с сервером базы данных потеряна: сервер остановлен или недоступен по сети.";

// Checked in this order: the first rule whose code the engine reported gives the message.
const Rule rules[] = {
    {isc_login, "Сервер базы данных отклонил имя пользователя или пароль. "
                "Проверьте учётную запись в настройках программы (merovalix.ini)."},
    // A connection that worked and broke: the server stopped or the network went away.
    {isc_net_read_err, lostConnection},
    {isc_net_write_err, lostConnection},
    {isc_conn_lost, lostConnection},
    {isc_lost_db_connection, lostConnection},
    {isc_bad_db_handle, lostConnection},
    {isc_att_shutdown, "Соединение с базой данных закрыто сервером (сервер остановлен или база данных закрыта "
                       "администратором)."},
    {isc_shutdown, "База данных закрыта для работы администратором."},
    {isc_shutinprog, "База данных закрывается администратором для работы."},
    {isc_network_error, "Нет связи с сервером базы данных. Проверьте, что сервер Firebird запущен "
                        "и доступен по сети, и что адрес базы данных в настройках указан верно."},
    {isc_net_connect_err, "Нет связи с сервером базы данных. Проверьте, что сервер Firebird запущен "
                          "и доступен по сети, и что адрес базы данных в настройках указан верно."},
    // Something answered at the address, but not a Firebird server this client can speak to.
    {isc_connect_reject, "Сервер базы данных отказал в соединении. Проверьте, что адрес базы данных в настройках "
                         "указывает на сервер Firebird версии 3 или новее."},
    {isc_already_opened, "Файл базы данных уже открыт другой программой на этом компьютере. "
                         "Закройте её или работайте с базой данных через сервер Firebird."},
    {isc_instance_conflict, "Файл базы данных уже открыт другой программой на этом компьютере. "
                            "Закройте её или работайте с базой данных через сервер Firebird."},
    {isc_bad_db_format, "Файл не является базой данных программы (это не база данных Firebird или она повреждена)."},
    {isc_read_only_database, "База данных доступна только для чтения: изменения записать нельзя."},
    {isc_read_only_trans, "База данных доступна только для чтения: изменения записать нельзя."},
    {isc_update_conflict, concurrentChange},
    {isc_lock_conflict, concurrentChange},
    {isc_deadlock, concurrentChange},
    {isc_lock_timeout, concurrentChange},
    // Firebird 3: a read-committed statement fetching again a row that another seat is changing at
    // that moment may find no version of it.
    {isc_no_cur_rec, concurrentChange},
    {isc_obj_in_use, "Таблица сейчас используется другим рабочим местом. Повторите действие, когда её закроют."},
    {isc_dsql_relation_err, "В базе данных нет такой таблицы."},
    {isc_dsql_field_err, "В таблице базы данных нет такого поля."},
};

// The Russian text is a fragment without a capital or a full stop, because it is put after a colon
// in a longer sentence, as in fileMessage.
struct SystemText {
    int number;
    const char *russian;
};

// Searched in both directions: by number in russianSystemError, and by the C library's text for
// the number in russianFileError. An entry added here serves both.
const SystemText systemTexts[] = {
    {ENOENT, "нет такого файла или папки"},
    {ENOTDIR, "часть пути не является папкой"},
    {EISDIR, "это папка, а не файл"},
    {EACCES, "нет прав доступа"},
    {EPERM, "действие не разрешено"},
    {EROFS, "файловая система доступна только для чтения"},
    {ENOSPC, "нет места на диске"},
    {EDQUOT, "превышена дисковая квота"},
    {EEXIST, "файл уже существует"},
    {ENAMETOOLONG, "слишком длинное имя файла"},
    {EMFILE, "открыто слишком много файлов"},
    {EIO, "ошибка ввода-вывода"},
    {EBUSY, "устройство или файл занят"},
};

bool reported(const EngineFailure &failure, long code)
{
    return failure.codes.contains(code);
}

// A server passes the system's text on, not its number.
bool diskFull(const EngineFailure &failure)
{
    // An exceeded quota counts as a full disk too, but is recognised by its number alone; the text
    // search below looks only for ENOSPC.
    if (failure.systemError == ENOSPC || failure.systemError == EDQUOT)
        return true;
    // This machine's wording is tried together with a fixed English fragment, because strerror may
    // answer in another language than the one the server wrote in.
    const QString english = QString::fromLocal8Bit(std::strerror(ENOSPC));
    for (const QString &text : failure.arguments) {
        if (text.contains(english, Qt::CaseInsensitive) || text.contains(QLatin1String("No space left"), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

// "no permission for SELECT access to TABLE REZULTAT" names the action, the kind and the object.
QString refusedRightMessage(const EngineFailure &failure)
{
    // The codes and firstArgument run in parallel, so the position of isc_no_priv among the codes
    // also tells where its own texts start. With firstArgument {0} and the arguments SELECT,
    // TABLE, REZULTAT, first is 0 and 0 + 3 does not exceed 3, so all three texts are used.
    const qsizetype at = failure.codes.indexOf(isc_no_priv);
    const QStringList &texts = failure.arguments;
    const qsizetype first = at >= 0 && at < failure.firstArgument.size() ? failure.firstArgument.at(at) : -1;
    // With fewer than three texts from that position the at() calls below would run past the list,
    // so the message goes without details.
    if (first < 0 || first + 3 > texts.size())
        return QStringLiteral("Нет прав на это действие с базой данных.");
    static const QHash<QString, QString> actions = {
        {QStringLiteral("SELECT"), QStringLiteral("чтение")},
        {QStringLiteral("INSERT"), QStringLiteral("добавление записей")},
        {QStringLiteral("UPDATE"), QStringLiteral("изменение записей")},
        {QStringLiteral("DELETE"), QStringLiteral("удаление записей")},
        {QStringLiteral("EXECUTE"), QStringLiteral("выполнение")},
        {QStringLiteral("REFERENCES"), QStringLiteral("ссылки на записи")},
        {QStringLiteral("DROP"), QStringLiteral("удаление")},
        {QStringLiteral("ALTER"), QStringLiteral("изменение")},
        {QStringLiteral("CREATE"), QStringLiteral("создание")},
    };
    static const QHash<QString, QString> kinds = {
        {QStringLiteral("TABLE"), QStringLiteral("таблица")},
        {QStringLiteral("VIEW"), QStringLiteral("представление")},
        {QStringLiteral("PROCEDURE"), QStringLiteral("процедура")},
        {QStringLiteral("DATABASE"), QStringLiteral("база данных")},
        {QStringLiteral("COLUMN"), QStringLiteral("поле")},
    };
    const QString action = texts.at(first).trimmed();
    const QString kind = texts.at(first + 1).trimmed();
    const QString object = texts.at(first + 2).trimmed();
    // A word the tables do not hold is shown as the engine gave it. SELECT, TABLE, REZULTAT gives
    // "чтение; объект: таблица «REZULTAT»".
    QString what = actions.value(action, action);
    what += QStringLiteral("; объект: ") + kinds.value(kind, kind);
    if (!object.isEmpty())
        what += QStringLiteral(" «%1»").arg(object);
    return QStringLiteral("Нет прав на это действие с базой данных (%1). "
                          "Учётной записи сервера, с которой работает программа, это не разрешено.").arg(what);
}

QString fileMessage(const EngineFailure &failure)
{
    // The system's number is the most exact evidence, so it is looked at first; a number without a
    // case goes on to the tests below.
    switch (failure.systemError) {
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("Файл базы данных не найден. Проверьте расположение базы данных в настройках программы.");
    case EACCES:
    case EPERM:
    case EROFS:
        return QStringLiteral("Нет доступа к файлу базы данных: недостаточно прав или файл доступен только для чтения.");
    default:
        break;
    }
    // A server does not pass the system's error number on.
    if (reported(failure, isc_io_open_err))
        return QStringLiteral("Файл базы данных не найден или к нему нет доступа. "
                              "Проверьте расположение базы данных в настройках программы.");
    // The system read the file, but the engine found it too short or not laid out in pages.
    if (failure.systemError == 0)
        return QStringLiteral("Файл не является базой данных программы (это не база данных Firebird или она повреждена).");
    // Reached with a nonzero number when isc_io_open_err was not reported. EIO ends the sentence
    // with "ошибка ввода-вывода"; an unlisted number gives an empty text and the sentence without
    // a reason.
    const QString system = russianSystemError(failure.systemError);
    return system.isEmpty() ? QStringLiteral("Ошибка чтения или записи файла базы данных.")
                            : QStringLiteral("Ошибка чтения или записи файла базы данных: %1.").arg(system);
}

} // namespace

QString russianEngineMessage(const EngineFailure &failure)
{
    // Tested first because this branch can name the refused action and object; isc_dyn_no_priv
    // gets a fixed text.
    if (reported(failure, isc_no_priv))
        return refusedRightMessage(failure);
    if (reported(failure, isc_dyn_no_priv))
        return QStringLiteral("Нет прав на изменение структуры базы данных (создание, изменение или удаление таблиц "
                              "и других объектов). Учётной записи сервера, с которой работает программа, это не разрешено.");
    // Must come before the isc_io_error test: a server sends no error number, and fileMessage
    // could then take a full disk for a file that is not a database.
    if (diskFull(failure))
        return QStringLiteral("На диске базы данных не осталось места: запись не выполнена. "
                              "Освободите место на диске сервера (или этого компьютера) и повторите действие.");
    // The order of the table decides, not the order in which the codes were reported. If
    // isc_net_read_err and isc_network_error come together, the lost connection is named, since
    // its rule stands higher.
    for (const Rule &rule : rules) {
        if (reported(failure, rule.code))
            return QString::fromUtf8(rule.message);
    }
    // The general I/O code is kept out of the table and tested last, so that a more exact code
    // reported with it, such as isc_already_opened, gives the message.
    if (reported(failure, isc_io_error))
        return fileMessage(failure);
    return QStringLiteral("Ошибка базы данных.");
}

DatabaseError::Cause causeOf(const EngineFailure &failure)
{
    // These are the codes that share the concurrentChange text in the table; a code added to one
    // place belongs in the other too, or message and cause will disagree.
    for (const long code : {isc_update_conflict, isc_lock_conflict, isc_deadlock, isc_lock_timeout, isc_no_cur_rec}) {
        if (reported(failure, code))
            return DatabaseError::Cause::ConcurrentChange;
    }
    // Neither code has a rule in the table, so the cause, not the message, is what tells a taken
    // key from other failures.
    if (reported(failure, isc_unique_key_violation) || reported(failure, isc_no_dup))
        return DatabaseError::Cause::DuplicateKey;
    if (reported(failure, isc_login))
        return DatabaseError::Cause::AccountRefused;
    if (diskFull(failure))
        return DatabaseError::Cause::DiskFull;
    // A handle the client has already found dead says "invalid database handle" afterwards.
    for (const long code : {isc_net_read_err, isc_net_write_err, isc_network_error, isc_net_connect_err, isc_conn_lost,
                            isc_lost_db_connection, isc_att_shutdown, isc_shutdown, isc_shutinprog, isc_bad_db_handle}) {
        if (reported(failure, code))
            return DatabaseError::Cause::ConnectionLost;
    }
    // A server does not pass the system's error number on; its failure to open says enough.
    if (reported(failure, isc_io_error)
        && (failure.systemError == ENOENT || failure.systemError == ENOTDIR
            || (failure.systemError == 0 && reported(failure, isc_io_open_err))))
        return DatabaseError::Cause::MissingFile;
    // Also the result for failures that have an exact message but no cause of their own, such as
    // isc_read_only_database.
    return DatabaseError::Cause::Other;
}

QString russianSystemError(int systemError)
{
    for (const SystemText &text : systemTexts) {
        if (text.number == systemError)
            return QString::fromUtf8(text.russian);
    }
    return {};
}

QString russianFileError(const QFileDevice &file)
{
    // The file object is asked for its text, not for a system number, so the entry is found by
    // comparing that whole text with the C library's text for each listed number.
    const QString english = file.errorString();
    for (const SystemText &text : systemTexts) {
        if (english == QString::fromLocal8Bit(std::strerror(text.number)))
            return QString::fromUtf8(text.russian);
    }
    return english;
}
