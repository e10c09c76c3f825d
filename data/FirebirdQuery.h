#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

class Connection;

// One prepared SQL text on a connection's current transaction: binds QVariant parameters and
// decodes result rows. Used by Statement and by Dataset, which keeps its queries prepared while
// it is open. Every failure is a DatabaseError.
class FirebirdQuery {
public:
    // Ids: blob columns come as their blob IDs (QByteArray), without reading the contents. The
    // engine gives a blob written anew a new ID, so equal IDs mean the same contents.
    enum class Blobs { Contents, Ids };

    FirebirdQuery(Connection &connection, const QString &sql, Blobs blobs = Blobs::Contents);
    ~FirebirdQuery();
    FirebirdQuery(const FirebirdQuery &) = delete;
    FirebirdQuery &operator=(const FirebirdQuery &) = delete;

    QStringList columnNames() const { return m_columns; }
    bool returnsRows() const;

    // Runs with the parameters; rows of a select (or the one row of RETURNING) are decoded.
    // maxRows limits how many are fetched (-1: all).
    QList<QVariantList> run(const QVariantList &parameters = {}, int maxRows = -1);

    // A select read row by row: the cursor stays open in the connection's transaction until the
    // last row was fetched or closeCursor(); a commit must not come in between.
    void open(const QVariantList &parameters = {});
    bool fetch(QVariantList &row);  // false after the last row
    bool isCursorOpen() const;
    void closeCursor();

    // The contents of a blob whose ID a query gave, in the connection's current transaction.
    static QVariant readBlob(Connection &connection, const QByteArray &id, bool text);

private:
    struct Handles;  // the statement, its messages' metadata and its cursor, each owned
    bool start(const QVariantList &parameters);
    QVariantList decodedRow() const;

    Connection &m_connection;
    std::unique_ptr<Handles> m_handles;
    QByteArray m_row;
    QStringList m_columns;
    bool m_hasCursor = false;
    Blobs m_blobs;
};
