#pragma once

#include <QDate>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

class QPrinter;
class QSettings;

// "Протокол фазировки": one A4 page with the particulars of the check, the page's inputs, its
// picture and verdict, and lines for the signatures.

// What the engineer types in the protocol form; kept in the user's settings between runs.
struct ProtocolParticulars {
    QString object;      // "Объект"
    QString connection;  // "Присоединение"
    QString panel;       // "Панель"
    QString checkedBy;   // "Проверил"

    static ProtocolParticulars load(QSettings &settings);
    void save(QSettings &settings) const;
};

// One row of the input table: the quantity with its unit, its magnitude and its angle as typed.
struct ProtocolInput {
    QString quantity;
    QString magnitude;
    QString angle;
};

struct PhasingProtocol {
    ProtocolParticulars particulars;
    QDate date;
    QString pageTitle;
    QStringList setup;  // scheme, relay or panel type, angle, polarity: one line each
    QList<ProtocolInput> inputs;
    QImage picture;
    QStringList verdict;
};

// The document as HTML; every text that came from the user is escaped. The picture is the
// resource named "picture".
QString protocolHtml(const PhasingProtocol &protocol);

// The file the save dialog proposes: "Протокол фазировки dd.mm.yyyy.pdf" in the user's documents
// folder (the home folder where there is none).
QString proposedProtocolFile(const QDate &date);

// Lays the protocol out on one A4 page (shrunk to fit where needed) and prints it; the picture
// goes out without lossy compression. False when the printer cannot be started.
bool printPhasingProtocol(const PhasingProtocol &protocol, QPrinter &printer);
