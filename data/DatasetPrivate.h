#pragma once

// The state a Dataset's sources share (Dataset.cpp: opening, reading and moving; DatasetEditing.cpp:
// changes and their checks; DatasetModel.cpp: fields and the model view). Not for other users.

#include "data/BlobStore.h"
#include "data/Connection.h"
#include "data/Dataset.h"
#include "data/DatasetSql.h"
#include "data/FirebirdQuery.h"
#include "data/RowConflict.h"

#include <QPointer>
#include <optional>

// Rows are read from the open cursor in batches as they are needed, so a large table opens at once;
// the first batch holds any ordinary table (catalogue, themes of a few hundred questions) whole.
inline constexpr int DatasetFirstBatch = 500;
inline constexpr int DatasetFetchBatch = 256;

struct DatasetRow {
    QByteArray key;       // RDB$DB_KEY; empty for a row being inserted
    QVariantList values;  // blob slots stay empty: blobs live in the blob store
};

struct Dataset::Private {
    QPointer<Connection> connection;
    QString tableName;
    QString orderBy;
    QString filter;
    QString numberField;  // set: the filter's numbers are picked on this side
    QSet<int> numbers;
    int numberColumn = -1;  // of the number field among the selected columns
    bool readOnly = false;

    State state = State::Inactive;
    QList<DatasetField> fields;
    std::optional<DatasetSql> sql;  // of the open table
    QList<int> blobFields;  // field indexes of the blob columns, in order
    QList<DatasetRow> rows;
    int current = -1;
    bool bof = true;
    bool eof = true;

    QVariantList buffer;  // all fields while editing or inserting
    QVariantList original;  // all fields as the database held them when editing started
    QVariantList originalImage;  // the same row as read then (see RowConflict)
    QSet<int> modified;
    int identityField = -1;  // "ID" where the table has one: a key reused by another row is told by it

    BlobStore blobs;
    std::unique_ptr<FirebirdQuery> select;  // its cursor is open until every row was read
    std::unique_ptr<FirebirdQuery> blobQuery;  // prepared when first needed
    std::unique_ptr<FirebirdQuery> rowQuery;   // every column of one row, by key; blobs by ID
    std::unique_ptr<FirebirdQuery> lockQuery;  // the same, locking the row until the change is committed
    qint64 blobReads = 0;

    bool picked(const QVariantList &values) const
    {
        if (numberColumn < 0)
            return true;
        bool whole = false;
        const int number = values.at(numberColumn).toString().trimmed().toInt(&whole);
        return whole && numbers.contains(number);
    }
    bool allFetched() const { return !select || !select->isCursorOpen(); }
    DatasetRow rowFrom(const QVariantList &values) const
    {
        DatasetRow row;
        row.key = values.at(0).toByteArray();
        row.values.reserve(fields.size());
        int next = 1;
        for (const DatasetField &field : fields)
            row.values.append(field.blob ? QVariant() : values.at(next++));
        return row;
    }
    RowShape shape() const { return {int(fields.size()), blobFields, identityField}; }
    void clearEdit()
    {
        buffer.clear();
        original.clear();
        originalImage.clear();
        modified.clear();
    }

    bool editing() const { return state == State::Edit || state == State::Insert; }
};
