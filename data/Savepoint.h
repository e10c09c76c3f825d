#pragma once

#include <QString>

class Connection;

// A step inside the connection's running transaction that is undone as a whole when it fails:
// unless keep() is called, every change and every row lock taken since construction is rolled
// back (at the latest by the destructor), and nothing before it. Savepoints nest; each gets a
// name of its own.
class Savepoint {
public:
    explicit Savepoint(Connection &connection);  // throws DatabaseError
    ~Savepoint() { rollBack(); }
    Savepoint(const Savepoint &) = delete;
    Savepoint &operator=(const Savepoint &) = delete;

    void keep();      // the changes stay in the transaction; throws DatabaseError
    void rollBack();  // never throws: it runs while a failure is being reported

private:
    Connection &m_connection;
    QString m_name;
    bool m_open = true;
};
