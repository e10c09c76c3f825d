#pragma once

#include <QString>

// Settings of the installation, read from an optional merovalix.ini beside the program.
struct Settings {
    QString databaseLocation;  // a file path (embedded engine) or host:path (server)
    QString user = QStringLiteral("SYSDBA");
    QString password = QStringLiteral("masterkey");
    QString calculator;        // empty: the first desktop calculator found on the PATH
    QString passwordSuffix = QStringLiteral("517093");  // appended to the typed editing password

    // Missing keys keep their defaults; the location defaults to programDir + "TARVO_IB.GDB".
    static Settings load(const QString &programDir);
};
