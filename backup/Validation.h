#pragma once

#include "backup/ServiceWork.h"

#include <QList>
#include <QString>
#include <QStringList>

// What the engine's validation of a database found.
struct ValidationReport {
    struct Table {
        QString name;
        int errors = 0;
        QList<qint64> pages;  // the pages named in its errors
    };
    QList<Table> damagedTables;
    QStringList otherProblems;  // errors outside a table, or the engine's reason the check stopped

    bool healthy() const { return damagedTables.isEmpty() && otherProblems.isEmpty(); }
    // In Russian: nothing found, or the tables and pages affected with the advice to restore a copy.
    QString text() const;
};

// Reads the validation's output line by line ("Relation 128 (T1)", "Error: Data page 186 ... is
// confused", "Relation 128 (T1) : 2 ERRORS found").
class ValidationReader {
public:
    void take(const QString &line);
    const ValidationReport &report() const { return m_report; }

private:
    ValidationReport m_report;
    QString m_table;
    QList<qint64> m_pages;
};

// Runs the engine's online validation of every table and index, which seats may keep working
// through. A database that the engine cannot even read for the check is reported as damaged; an
// account, address or missing file throws DatabaseError. Cancelling gives an empty report.
ValidationReport checkDatabase(const QString &location, const ServerAccount &account,
                               const ServiceProgress &progress = {}, ServiceOutcome *outcome = nullptr);
