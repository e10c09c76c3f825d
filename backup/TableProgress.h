#pragma once

#include <QString>

// Follows the verbose lines of a backup or a restore and tells how far it is by tables: gbak
// names every table while it writes or restores the definitions, then each table again when it
// starts on its rows.
class TableProgress {
public:
    void take(const QString &line);
    int percent() const;  // 0 to 100
    QString currentTable() const { return m_current; }

private:
    int m_tables = 0;
    int m_started = 0;  // tables whose rows were begun
    bool m_dataDone = false;
    QString m_current;
};
