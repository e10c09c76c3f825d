/*
 * Runs a private Firebird server for tests as a child process. start() fills a temporary root
 * folder with configuration, links and copies, lets isql make the security database there, and
 * ends in launch(), which returns once the port accepts connections. kill() and restart() work on
 * the same folder and port, so restart() needs an earlier start() that got as far as writing them.
 * Steps that fail go through fail(), which keeps the reason for failureReason().
 */
#include "support/FirebirdServer.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <csignal>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

const QString ServerProgram = QStringLiteral("/usr/sbin/firebird");
const QString InstalledRoot = QStringLiteral("/usr/lib/x86_64-linux-gnu/firebird/3.0");

// Port and address go into the structure in network byte order, hence htons and htonl.
sockaddr_in loopback(quint16 port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// Binding to port 0 lets the kernel pick an unused port, and getsockname() then tells which one.
// The socket is closed again so that the server can bind the port itself. A result of 0 means
// failure, since no bound socket has that number.
quint16 freePort()
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0)
        return 0;
    sockaddr_in address = loopback(0);
    socklen_t length = sizeof address;
    quint16 port = 0;
    if (::bind(s, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0
        && ::getsockname(s, reinterpret_cast<sockaddr *>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(s);
    return port;
}

// Tells whether something listens on the port by connecting and hanging up at once; no Firebird
// protocol is spoken.
bool accepts(quint16 port)
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0)
        return false;
    sockaddr_in address = loopback(port);
    const bool connected = ::connect(s, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    ::close(s);
    return connected;
}

// Replaces an existing file. Empty content counts as success, because 0 bytes written equals its
// size; databases.conf is made that way.
bool writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

} // namespace

// Asks the server to end with SIGTERM and waits up to 10 s before SIGKILL. This runs before the
// members are destroyed, so the temporary folder is still there while the server shuts down.
FirebirdServer::~FirebirdServer()
{
    if (m_server.state() == QProcess::NotRunning)
        return;
    m_server.terminate();
    if (!m_server.waitForFinished(10000)) {
        m_server.kill();
        m_server.waitForFinished(5000);
    }
}

// Always returns false, so a caller can record the reason and leave in one statement.
bool FirebirdServer::fail(const QString &reason)
{
    m_reason = reason;
    return false;
}

// The server and its tools read firebird.conf from the folder named by FIREBIRD and keep their
// lock files in FIREBIRD_LOCK; plugins and character sets stay where the packages put them.
QProcessEnvironment FirebirdServer::environment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("FIREBIRD"), m_root.path());
    environment.insert(QStringLiteral("FIREBIRD_LOCK"), m_root.filePath(QStringLiteral("lock")));
    return environment;
}

bool FirebirdServer::start()
{
    if (!QFileInfo(ServerProgram).isExecutable())
        return fail(ServerProgram + QStringLiteral(" is not installed (package firebird3.0-server)"));
    if (!m_root.isValid())
        return fail(QStringLiteral("no temporary folder: ") + m_root.errorString());
    // The port is chosen before the configuration is written, because firebird.conf names it.
    m_port = freePort();
    if (m_port == 0)
        return fail(QStringLiteral("no free TCP port on 127.0.0.1"));

    const QDir root(m_root.path());
    root.mkpath(QStringLiteral("lock"));
    for (const QString &shared : {QStringLiteral("firebird.msg"), QStringLiteral("plugins.conf")})
        QFile::link(QDir(InstalledRoot).filePath(shared), root.filePath(shared));
    // The character sets are found under this root; the engine does not load its module through a link.
    root.mkpath(QStringLiteral("intl"));
    for (const QString &intl : {QStringLiteral("intl/fbintl.conf"), QStringLiteral("intl/libfbintl.so")})
        QFile::copy(QDir(InstalledRoot).filePath(intl), root.filePath(intl));
    const QString security = root.filePath(QStringLiteral("security3.fdb"));
    // The security database is given by its full path inside the temporary root, the same path
    // isql creates below.
    const QByteArray config = "RemoteServicePort = " + QByteArray::number(m_port) + "\n"
                              "RemoteBindAddress = 127.0.0.1\n"
                              "ServerMode = Super\n"
                              "SecurityDatabase = " + security.toUtf8() + "\n";
    if (!writeFile(root.filePath(QStringLiteral("firebird.conf")), config)
        || !writeFile(root.filePath(QStringLiteral("databases.conf")), {}))
        return fail(QStringLiteral("cannot write the server configuration in ") + root.path());

    // Its own security database, made by the embedded engine under the same configuration.
    QProcess isql;
    // isql needs the same environment as the server: through FIREBIRD it reads the firebird.conf
    // just written, so the user it creates lands in this security database.
    isql.setProcessEnvironment(environment());
    isql.start(QStringLiteral("isql-fb"), {QStringLiteral("-q")});
    isql.write("CREATE DATABASE '" + security.toUtf8() + "' USER SYSDBA;\n"
               "CREATE USER SYSDBA PASSWORD 'masterkey';\n"
               "COMMIT;\n");
    // End of input makes isql quit after the last statement; otherwise it would wait for more
    // until the time limit below.
    isql.closeWriteChannel();
    // waitForFinished() is also false when isql-fb cannot be started at all.
    if (!isql.waitForFinished(60000) || isql.exitCode() != 0)
        return fail(QStringLiteral("the security database could not be made: ")
                    + QString::fromLocal8Bit(isql.readAllStandardError() + isql.readAllStandardOutput()));

    return launch();
}

// Shared by the first start and by restart(): it expects the root folder, the configuration and
// m_port to be ready and changes none of them.
bool FirebirdServer::launch()
{
    m_server.setProcessEnvironment(environment());
    // Error output is merged into standard output so that readAll() below returns both.
    m_server.setProcessChannelMode(QProcess::MergedChannels);
    // A test that aborts must not leave its server behind.
    m_server.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    m_server.start(ServerProgram, {});
    if (!m_server.waitForStarted(10000))
        return fail(QStringLiteral("the server did not start: ") + m_server.errorString());
    // waitForStarted() only tells that the program was executed, not that it listens yet, so the
    // port is tried every 50 ms for up to 20 s.
    const QDeadlineTimer deadline(20000);
    while (!accepts(m_port)) {
        if (m_server.state() == QProcess::NotRunning)
            return fail(QStringLiteral("the server stopped: ") + QString::fromLocal8Bit(m_server.readAll()));
        if (deadline.hasExpired())
            return fail(QStringLiteral("the server does not listen on 127.0.0.1:%1").arg(m_port));
        QThread::msleep(50);
    }
    return true;
}

QString FirebirdServer::hostAndPort() const
{
    return QStringLiteral("127.0.0.1/%1").arg(m_port);
}

// Waiting for the end matters: QProcess refuses to start again while the old process still runs.
// The root folder is left alone, so restart() finds its files.
void FirebirdServer::kill()
{
    m_server.kill();
    m_server.waitForFinished(10000);
}

bool FirebirdServer::restart()
{
    // The killed server's listening socket may linger for a moment.
    const QDeadlineTimer deadline(10000);
    // If the old socket still accepted, launch() would take it for the new server and report
    // success too early. After 10 s the launch is tried anyway.
    while (accepts(m_port) && !deadline.hasExpired())
        QThread::msleep(50);
    return launch();
}
