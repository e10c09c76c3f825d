#pragma once

#include <QString>

// A Firebird database location names a server when it carries a host part: "host:path",
// "host/port:path", "[::1]:path", or a protocol form such as "inet://host/path" or "xnet://path".
// Anything else is a file the embedded engine of this process opens; a Windows drive letter
// ("C:\base.gdb") is part of the path, not a host.
bool isServerLocation(const QString &location);

// A server location taken apart: what goes before the path ("host", "host/port", "[::1]",
// "inet://host/", "xnet://") and the path as the server sees it. Both empty for a file.
struct ServerLocation {
    QString server;
    QString path;
    bool protocolForm = false;  // "inet://..." and its kin: the server part ends with the separator
};
ServerLocation serverLocationOf(const QString &location);
