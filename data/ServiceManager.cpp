/*
 * Reaches Firebird's services interface: it picks the service manager for a database location,
 * packs an action's parameters into a byte block and runs the action over one attachment. The
 * ServiceAddress decides both the name attached to and the provider allowed to answer. After
 * attaching, a caller passes a filled ServiceRequest to start() and then calls nextLine() until it
 * returns Finished or throws. Each group of client calls runs inside fb::guarded with a Status of
 * its own, so no error state carries over from one call to the next.
 */
#include "data/ServiceManager.h"

#include "data/DatabaseLocation.h"
#include "data/FirebirdApi.h"

#include <ibase.h>

using namespace Firebird;

ServiceAddress serviceAddressOf(const QString &location)
{
    const ServerLocation server = serverLocationOf(location);
    if (server.server.isEmpty())
        return {QStringLiteral("service_mgr"), location, false};
    // "inet://host/" already ends with its separator; "host" and "host/port" take a colon.
    const QString separator = server.protocolForm ? QString() : QStringLiteral(":");
    return {server.server + separator + QStringLiteral("service_mgr"), server.path, true};
}

ServiceRequest::ServiceRequest(unsigned char action)
{
    fb::guarded([&] {
        fb::Status status;
        m_builder.reset(fb::util()->getXpbBuilder(&status, IXpbBuilder::SPB_START, nullptr, 0));
        // The action code has to go in first: a service start block opens with it, and the
        // parameters that follow belong to it.
        m_builder->insertTag(&status, action);
    });
}

ServiceRequest &ServiceRequest::text(unsigned char tag, const QString &value)
{
    fb::guarded([&] {
        fb::Status status;
        m_builder->insertString(&status, tag, value.toUtf8().constData());
    });
    return *this;
}

ServiceRequest &ServiceRequest::flag(unsigned char tag)
{
    fb::guarded([&] {
        fb::Status status;
        m_builder->insertTag(&status, tag);
    });
    return *this;
}

ServiceRequest &ServiceRequest::number(unsigned char tag, unsigned value)
{
    fb::guarded([&] {
        fb::Status status;
        // insertInt takes a signed int, so a value must not exceed 2147483647 if it is to go in
        // unchanged.
        m_builder->insertInt(&status, tag, int(value));
    });
    return *this;
}

ServiceRequest &ServiceRequest::byte(unsigned char tag, unsigned char value)
{
    fb::guarded([&] {
        fb::Status status;
        // A length of 1 writes the value as a single byte, where number() hands over a whole int.
        m_builder->insertBytes(&status, tag, &value, 1);
    });
    return *this;
}

QByteArray ServiceRequest::bytes() const
{
    // The builder's buffer is copied into the QByteArray, so the result stays valid after the
    // request is gone.
    return fb::guarded([&] {
        fb::Status status;
        return QByteArray(reinterpret_cast<const char *>(m_builder->getBuffer(&status)),
                          qsizetype(m_builder->getBufferLength(&status)));
    });
}

ServiceManager::ServiceManager(const ServiceAddress &address, const QString &user, const QString &password)
{
    fb::guarded([&] {
        fb::Status status;
        const fb::XpbBuilder builder(fb::util()->getXpbBuilder(&status, IXpbBuilder::SPB_ATTACH, nullptr, 0));
        builder->insertTag(&status, isc_spb_utf8_filename);
        // An empty user or password is left out of the block, not sent as an empty string.
        if (!user.isEmpty())
            builder->insertString(&status, isc_spb_user_name, user.toUtf8().constData());
        if (!password.isEmpty())
            builder->insertString(&status, isc_spb_password, password.toUtf8().constData());
        // As for connections: a file never reaches a server, a server location never this process's engine.
        builder->insertString(&status, isc_spb_config, address.server ? "Providers=Remote" : "Providers=Engine12");
        const fb::Ref<IProvider> provider(fb::master()->getDispatcher());
        // If attaching throws, m_service is still empty and the destructor does not run, so there
        // is nothing to detach.
        m_service.reset(provider->attachServiceManager(&status, address.service.toUtf8().constData(),
                                                       builder->getBufferLength(&status), builder->getBuffer(&status)));
    });
}

ServiceManager::~ServiceManager()
{
    // An exception leaving a destructor would end the process, so it is caught here. After an
    // earlier detach() by the caller this one does nothing.
    try {
        detach();
    } catch (const DatabaseError &) {
        // Detaching from a service that has already failed adds nothing to what was reported.
    }
}

void ServiceManager::start(const ServiceRequest &request)
{
    const QByteArray spb = request.bytes();
    fb::guarded([&] {
        fb::Status status;
        m_service->start(&status, unsigned(spb.size()), reinterpret_cast<const unsigned char *>(spb.constData()));
    });
}

ServiceManager::Output ServiceManager::nextLine(QString &line, int waitSeconds)
{
    line.clear();
    // The timeout item is its tag, a two-byte length of 4 and the seconds, low byte first. Only
    // the low 16 bits are filled: 300 seconds (0x012C) goes out as 0x2C, 0x01, 0, 0.
    const unsigned char send[] = {isc_info_svc_timeout, 4, 0,
                                  static_cast<unsigned char>(waitSeconds & 0xff),
                                  static_cast<unsigned char>((waitSeconds >> 8) & 0xff), 0, 0};
    const unsigned char receive[] = {isc_info_svc_stdin, isc_info_svc_line};
    unsigned char buffer[16384];
    fb::guarded([&] {
        fb::Status status;
        m_service->query(&status, sizeof send, send, sizeof receive, receive, sizeof buffer, buffer);
    });

    bool waiting = false;
    bool inputWanted = false;
    bool gotLine = false;  // a blank line of output still carries a space; no bytes means no line
    const unsigned char *p = buffer;
    const unsigned char *const end = buffer + sizeof buffer;
    while (p < end && *p != isc_info_end) {
        const unsigned char item = *p++;
        if (item == isc_info_svc_stdin) {
            // The answer for stdin is a bare four-byte count with no length before it. Above zero,
            // the action wants that many bytes of input.
            inputWanted = isc_portable_integer(p, 4) > 0;
            p += 4;
        } else if (item == isc_info_svc_line) {
            const auto length = unsigned(isc_portable_integer(p, 2));
            p += 2;
            // Taken from the raw length, not from the trimmed text: a blank line arrives as one
            // space, so length is 1 and gotLine is set although line ends up empty.
            gotLine = length > 0;
            line = QString::fromUtf8(reinterpret_cast<const char *>(p), qsizetype(length)).trimmed();
            p += length;
        } else if (item == isc_info_svc_timeout || item == isc_info_data_not_ready) {
            waiting = true;
        } else {
            break;  // isc_info_truncated or an item we did not ask for: nothing more to read
        }
    }
    // One answer can hold several items, so the order of these tests matters: a request for input
    // outranks a line, and a line outranks the waiting mark. With none of the three, the action
    // has ended.
    if (inputWanted)
        return Output::InputWanted;
    if (gotLine)
        return Output::Line;
    return waiting ? Output::NothingYet : Output::Finished;
}

void ServiceManager::detach()
{
    // A second call finds the owner empty and returns, so the destructor can follow an explicit
    // detach().
    if (!m_service)
        return;
    // A failed detach still frees the client's side: the owner is emptied either way.
    fb::Service service = std::move(m_service);
    fb::guarded([&] {
        fb::Status status;
        service->detach(&status);
        // Reached only when detach() has returned without throwing.
        service.ended();
    });
}

void shutDownEngine()
{
    fb::guarded([] {
        fb::Status status;
        const fb::Ref<IProvider> provider(fb::master()->getDispatcher());
        // This acts on the client library of the whole process, not on one attachment, so work
        // with services and databases has to be finished first.
        provider->shutdown(&status, 0, fb_shutrsn_app_stopped);
    });
}
