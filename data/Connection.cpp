/*
 * Holds one Firebird attachment with at most one transaction on it, and keeps the registered
 * datasets in step with both. open() or create() attaches, transaction() starts a transaction on
 * demand, and commit(), rollback() or the idle timer ends it after the active datasets have read
 * their remaining rows. reattach() replaces a lost attachment and reopens the datasets that
 * depended on it. A mutex guards the registry of connections, which is shared between threads; the
 * handles of a single connection have no lock of their own.
 */
#include "data/Connection.h"

#include "data/DatabaseLocation.h"
#include "data/Dataset.h"
#include "data/FirebirdHandles.h"

#include <QFileInfo>
#include <QList>
#include <QMutex>
#include <QThread>
#include <QTimer>
#include <optional>
#include <QtDebug>
#include <ibase.h>

using namespace Firebird;

struct Connection::Private {
    fb::Attachment attachment;
    fb::Transaction transaction;  // ended before the attachment
    QList<Dataset *> datasets;
    // Set by create() and cleared by close(), which then turns forced writes on through a second,
    // short attachment.
    bool createdWithoutForcedWrites = false;
};

namespace {

QByteArray physicalLocation(const QString &location)
{
    if (isServerLocation(location))
        return location.toUtf8();
    // The embedded engine resolves relative names against the current directory; doing it here
    // keeps the error messages readable.
    return QFileInfo(location).absoluteFilePath().toUtf8();
}

enum class AttachPurpose { Open, Create, TurnOnForcedWrites };

// Builds the parameter block for an attachment. User, password and role are left out when empty;
// the character set, dialect and provider go into every block, while page size and database
// character set matter only at creation.
QByteArray dpb(IUtil *util, const QString &location, const QString &user, const QString &password,
               const QString &role, AttachPurpose purpose)
{
    fb::Status status;
    const fb::XpbBuilder builder(util->getXpbBuilder(&status, IXpbBuilder::DPB, nullptr, 0));
    // Declares the file name to be UTF-8, which is how physicalLocation() encodes it; the two have
    // to change together.
    builder->insertTag(&status, isc_dpb_utf8_filename);
    if (!user.isEmpty())
        builder->insertString(&status, isc_dpb_user_name, user.toUtf8().constData());
    if (!password.isEmpty())
        builder->insertString(&status, isc_dpb_password, password.toUtf8().constData());
    if (!role.isEmpty())
        builder->insertString(&status, isc_dpb_sql_role_name, role.toUtf8().constData());
    builder->insertString(&status, isc_dpb_lc_ctype, "WIN1251");
    builder->insertInt(&status, isc_dpb_sql_dialect, 3);
    // A file path never falls back to a server on this machine, and a server location never
    // opens the file in this process.
    builder->insertString(&status, isc_dpb_config,
                          isServerLocation(location) ? "Providers=Remote" : "Providers=Engine12");
    if (purpose == AttachPurpose::Create) {
        builder->insertInt(&status, isc_dpb_page_size, 8192);
        builder->insertString(&status, isc_dpb_set_db_charset, "WIN1251");
        // Written page by page in sync, building a database takes several times as long.
        builder->insertInt(&status, isc_dpb_force_write, 0);
    }
    if (purpose == AttachPurpose::TurnOnForcedWrites)
        builder->insertInt(&status, isc_dpb_force_write, 1);
    // The bytes are copied because the buffer belongs to the builder, which does not outlive this
    // function.
    return QByteArray(reinterpret_cast<const char *>(builder->getBuffer(&status)),
                      qsizetype(builder->getBufferLength(&status)));
}

// Every connection, so that the ones of a thread can be mended together after a lost server.
QMutex registryMutex;
QList<Connection *> registry;

// One rule serves all connections: an idle transaction is ended only when no rule is set or the
// rule returns true.
std::function<bool()> &idleRule()
{
    static std::function<bool()> rule;
    return rule;
}

DatabaseError notConnected()
{
    return DatabaseError(QStringLiteral("Нет соединения с базой данных."));
}

// Attaches to the database or creates it.
fb::Attachment attachOrCreate(const QString &location, const QString &user, const QString &password,
                              const QString &role, AttachPurpose purpose)
{
    const bool create = purpose == AttachPurpose::Create;
    return fb::guarded([&] {
        fb::Status status;
        // Both arrays are named locals because the provider receives raw pointers into them, which
        // have to stay valid until the call returns.
        const QByteArray parameters = dpb(fb::util(), location, user, password, role, purpose);
        const QByteArray path = physicalLocation(location);
        const auto length = unsigned(parameters.size());
        const auto *bytes = reinterpret_cast<const unsigned char *>(parameters.constData());
        const fb::Ref<IProvider> provider(fb::master()->getDispatcher());
        return fb::Attachment(create ? provider->createDatabase(&status, path.constData(), length, bytes)
                                     : provider->attachDatabase(&status, path.constData(), length, bytes));
    });
}

// An attachment that is only made to be ended: a trial, or a setting given with the attachment.
void attachAndDetach(const QString &location, const QString &user, const QString &password, const QString &role,
                     AttachPurpose purpose)
{
    fb::Attachment attachment = attachOrCreate(location, user, password, role, purpose);
    fb::guarded([&] {
        fb::Status status;
        attachment->detach(&status);
        attachment.ended();
    });
}

} // namespace

Connection::Connection(QObject *parent)
    : QObject(parent), d(std::make_unique<Private>())
{
    const QMutexLocker lock(&registryMutex);
    registry.append(this);
}

Connection::~Connection()
{
    {
        // The lock ends with this block, before close() emits its signal: a slot calling
        // openConnectionsOfThisThread() would otherwise wait for ever on the same non-recursive
        // mutex.
        const QMutexLocker lock(&registryMutex);
        registry.removeAll(this);
    }
    // An exception leaving a destructor would terminate the program, so a failure here is only
    // logged.
    try {
        close();
    } catch (const DatabaseError &error) {
        qWarning().noquote() << "Closing the database connection failed:" << error.message();
    }
}

void Connection::setDatabase(const QString &location)
{
    m_database = location;
}

void Connection::setAccount(const QString &user, const QString &password)
{
    m_user = user;
    m_password = password;
}

// Calling it on an open connection does nothing, whereas create() throws in that case, since it
// could not make the requested database.
void Connection::open()
{
    if (d->attachment)
        return;
    if (m_database.isEmpty())
        throw DatabaseError(QStringLiteral("Не указано расположение базы данных."));
    d->attachment = attachOrCreate(m_database, m_user, m_password, m_role, AttachPurpose::Open);
}

void Connection::create()
{
    if (d->attachment)
        throw DatabaseError(QStringLiteral("Соединение уже открыто; новую базу данных создать нельзя."));
    if (m_database.isEmpty())
        throw DatabaseError(QStringLiteral("Не указано расположение базы данных."));
    d->attachment = attachOrCreate(m_database, m_user, m_password, m_role, AttachPurpose::Create);
    d->createdWithoutForcedWrites = true;
}

// Closes the datasets, then the transaction, then the attachment, and carries on past a failure so
// that the handles are let go in any case. The first error is the one thrown at the end; an error
// of the rollback that follows a failed commit is dropped.
void Connection::close()
{
    if (!d->attachment)
        return;
    emit aboutToClose();
    // The loop runs over a copy, so it stays valid if closing a dataset changes the list. Closing
    // the last active one may already commit through datasetClosed(); the commit() below then
    // finds no transaction and returns.
    const QList<Dataset *> datasets = d->datasets;
    for (Dataset *dataset : datasets)
        dataset->close();

    std::optional<DatabaseError> failure;
    try {
        commit();
    } catch (const DatabaseError &error) {
        failure = error;
        try {
            rollback();
        } catch (const DatabaseError &) {
        }
        d->transaction.abandon();
    }
    try {
        fb::guarded([&] {
            fb::Status status;
            d->attachment->detach(&status);
            d->attachment.ended();
        });
    } catch (const DatabaseError &error) {
        if (!failure)
            failure = error;
        d->attachment.abandon();
    }
    if (failure)
        throw *failure;
    if (d->createdWithoutForcedWrites) {
        // The file is handed over as safe as one made with forced writes from the start.
        d->createdWithoutForcedWrites = false;
        // The setting travels in the parameter block of a new attachment, so this step comes after
        // the detach above.
        attachAndDetach(m_database, m_user, m_password, m_role, AttachPurpose::TurnOnForcedWrites);
    }
}

bool Connection::isOpen() const
{
    return bool(d->attachment);
}

// A view's open cursor ends with the transaction; it reads its remaining rows first.
static void readRemainingRows(const QList<Dataset *> &datasets)
{
    for (Dataset *dataset : datasets) {
        if (dataset->isActive())
            dataset->fetchAll();
    }
}

void Connection::commit()
{
    if (!d->transaction)
        return;
    readRemainingRows(d->datasets);
    fb::guarded([&] {
        fb::Status status;
        d->transaction->commit(&status);
        // Reached only when the commit succeeded. After a failure the transaction is still held,
        // so that close() or the idle timer can roll it back.
        d->transaction.ended();
    });
}

// Makes the changes permanent but keeps the transaction and its open cursors, so unlike commit()
// it need not have the datasets read their remaining rows. While m_commitHolds is above zero the
// changes wait in the transaction.
void Connection::commitChange()
{
    if (m_commitHolds > 0 || !d->transaction)
        return;
    fb::guarded([&] {
        fb::Status status;
        d->transaction->commitRetaining(&status);
    });
}

// On failure, including one while the remaining rows are read, the handle is given up before the
// error is passed on, so the next transaction() call starts a new one.
void Connection::rollback()
{
    if (!d->transaction)
        return;
    try {
        readRemainingRows(d->datasets);
        fb::guarded([&] {
            fb::Status status;
            d->transaction->rollback(&status);
            d->transaction.ended();
        });
    } catch (const DatabaseError &) {
        // A transaction that cannot be rolled back is gone with its connection; the server ends it.
        forgetDeadTransaction();
        throw;
    }
}

void Connection::forgetDeadTransaction()
{
    d->transaction.abandon();
}

// Creates the timer on the first call and later only changes its interval; transaction() is what
// starts it. Each request starts the wait afresh: with 5000 ms and requests at 0 and 3000 ms, it
// expires at 8000 ms.
void Connection::setCommitWhenIdle(int milliseconds)
{
    if (!m_idleCommit) {
        m_idleCommit = new QTimer(this);
        m_idleCommit->setSingleShot(true);
        connect(m_idleCommit, &QTimer::timeout, this, [this] {
            if (!d->transaction)
                return;
            // When a commit is held or the rule forbids it, the single-shot timer is started
            // again, so the attempt is repeated one interval later.
            if (m_commitHolds > 0 || (idleRule() && !idleRule()())) {
                m_idleCommit->start();
                return;
            }
            try {
                commit();
            } catch (const DatabaseError &error) {
                qWarning().noquote() << "Ending an idle transaction failed:" << error.details();
                rollbackQuietly();
            }
        });
    }
    m_idleCommit->setInterval(milliseconds);
}

void Connection::setIdleRule(std::function<bool()> rule)
{
    idleRule() = std::move(rule);
}

void Connection::scheduleIdleCommit()
{
    // A QTimer can be started only from the thread it lives in; requests from another thread leave
    // it alone.
    if (m_idleCommit && m_idleCommit->thread() == QThread::currentThread())
        m_idleCommit->start();
}

// Asks the server with a ping, and any error counts as not alive. The attachment is left in place,
// so mending it is up to reattach().
bool Connection::isAlive()
{
    if (!d->attachment)
        return false;
    try {
        fb::guarded([&] {
            fb::Status status;
            d->attachment->ping(&status);
        });
        return true;
    } catch (const DatabaseError &) {
        return false;
    }
}

// The datasets drop their handles before the transaction and attachment go, and are reopened only
// once a new attachment exists. If attaching fails, the error leaves the connection closed, the
// datasets not reopened and the signal not sent. Changes not committed in the old transaction are
// not carried over.
void Connection::reattach()
{
    QList<Dataset *> reopen;
    for (Dataset *dataset : std::as_const(d->datasets)) {
        if (dataset->dropServerHandles())
            reopen << dataset;
    }
    forgetDeadTransaction();
    d->attachment.reset();  // detached, or only freed here when the server is gone
    d->attachment = attachOrCreate(m_database, m_user, m_password, m_role, AttachPurpose::Open);
    for (Dataset *dataset : std::as_const(reopen))
        dataset->reopenKeepingPlace();
    emit reattached();
}

// The returned function holds copies of the account and location and not this object, so it can
// run in another thread or after the connection is gone.
std::function<bool()> Connection::attachingTrial() const
{
    return [location = m_database, user = m_user, password = m_password, role = m_role] {
        try {
            attachAndDetach(location, user, password, role, AttachPurpose::Open);
            return true;
        } catch (const DatabaseError &) {
            return false;
        }
    };
}

QList<Connection *> Connection::openConnectionsOfThisThread()
{
    const QMutexLocker lock(&registryMutex);
    QList<Connection *> open;
    for (Connection *connection : std::as_const(registry)) {
        // The thread is compared first, so the attachment state of a connection living in another
        // thread is not read here.
        if (connection->thread() == QThread::currentThread() && connection->isOpen())
            open << connection;
    }
    return open;
}

// Dropping the error leaves nothing half ended, since rollback() has already abandoned the handle
// by then.
void Connection::rollbackQuietly()
{
    try {
        rollback();
    } catch (const DatabaseError &) {
    }
}

IAttachment *Connection::attachment() const
{
    if (!d->attachment)
        throw notConnected();
    return d->attachment.get();
}

// Returns the running transaction or starts one, and restarts the idle wait either way. The
// pointer stays owned by the connection and must not be kept across a commit or rollback.
ITransaction *Connection::transaction()
{
    if (!d->attachment)
        throw notConnected();
    scheduleIdleCommit();
    if (d->transaction)
        return d->transaction.get();
    fb::guarded([&] {
        fb::Status status;
        // Without a parameter block the server applies its own defaults. The other kind reads
        // committed record versions and, with nowait, gets an error at once on a lock conflict and
        // does not wait for the other transaction.
        if (m_kind == TransactionKind::ServerDefault) {
            d->transaction.reset(d->attachment->startTransaction(&status, 0, nullptr));
            return;
        }
        const fb::XpbBuilder tpb(fb::util()->getXpbBuilder(&status, IXpbBuilder::TPB, nullptr, 0));
        tpb->insertTag(&status, isc_tpb_write);
        tpb->insertTag(&status, isc_tpb_read_committed);
        tpb->insertTag(&status, isc_tpb_rec_version);
        tpb->insertTag(&status, isc_tpb_nowait);
        d->transaction.reset(d->attachment->startTransaction(&status, tpb->getBufferLength(&status),
                                                             tpb->getBuffer(&status)));
    });
    return d->transaction.get();
}

IMaster *Connection::master() const
{
    return fb::master();
}

void Connection::registerDataset(Dataset *dataset)
{
    // A dataset is listed once however often it registers; a duplicate would be reopened twice by
    // reattach().
    if (!d->datasets.contains(dataset))
        d->datasets.append(dataset);
}

void Connection::unregisterDataset(Dataset *dataset)
{
    d->datasets.removeAll(dataset);
}

// Commits once no registered dataset is active, if that mode is on. With two open, closing the
// first returns from the loop and closing the second commits. A dataset still registered has to
// report itself inactive before calling this, or the loop would stop at it.
void Connection::datasetClosed(Dataset *)
{
    if (!m_commitOnLastClose || !d->transaction)
        return;
    for (const Dataset *other : std::as_const(d->datasets)) {
        if (other->isActive())
            return;
    }
    commit();
}
