#include "data/Dataset.h"

#include "data/Connection.h"
#include "data/DatabaseError.h"
#include "data/FirebirdQuery.h"
#include "data/Identifier.h"
#include "data/Savepoint.h"
#include "data/Statement.h"
#include "data/Windows1251.h"

#include <QCache>
#include <algorithm>
#include <QPointer>
#include <QSet>

namespace {

constexpr int BlobFieldType = 261;
constexpr int CharFieldType = 14;
constexpr int VarcharFieldType = 37;
constexpr int TextBlobSubType = 1;
// Blob values of recently current rows, in bytes; the current row's own blobs are kept apart.
constexpr qsizetype BlobCacheBytes = 4 * 1024 * 1024;
// Rows are read from the open cursor in batches as they are needed, so a large table opens at once;
// the first batch holds any ordinary table (catalogue, themes of a few hundred questions) whole.
constexpr int FirstBatch = 500;
constexpr int FetchBatch = 256;

struct Field {
    QString name;
    bool blob = false;
    bool binary = false;
    int width = 0;
};

struct Row {
    QByteArray key;       // RDB$DB_KEY; empty for a row being inserted
    QVariantList values;  // blob slots stay empty: blobs live in the current-row store and the cache
};

struct Blobs {
    QVariantList values;  // one per blob field
    QVariantList stamp;   // their blob IDs, then the record version they were read at; empty: unknown
};

QString quotedField(const QString &name)
{
    return u'"' + name + u'"';
}

qsizetype blobBytes(const Blobs &blobs)
{
    qsizetype total = 0;
    for (const QVariant &value : blobs.values)
        total += value.typeId() == QMetaType::QString ? value.toString().size() * 2 : value.toByteArray().size();
    return total + 64;
}

} // namespace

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
    QList<Field> fields;
    QList<int> blobFields;  // field indexes of the blob columns, in order
    QList<Row> rows;
    int current = -1;
    bool bof = true;
    bool eof = true;

    QVariantList buffer;  // all fields while editing or inserting
    QVariantList original;  // all fields as the database held them when editing started
    QVariantList originalImage;  // the same row as read then (see readRow)
    QSet<int> modified;
    int identityField = -1;  // "ID" where the table has one: a key reused by another row is told by it

    QByteArray currentBlobsKey;
    QVariantList currentBlobs;  // one value per blob field, for the current row
    QVariantList currentStamp;  // see Blobs::stamp
    QCache<QByteArray, Blobs> blobCache{BlobCacheBytes};
    std::unique_ptr<FirebirdQuery> select;  // its cursor is open until every row was read
    std::unique_ptr<FirebirdQuery> blobQuery;  // prepared when first needed, from blobSql
    QString blobSql;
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
    Row rowFrom(const QVariantList &values) const
    {
        Row row;
        row.key = values.at(0).toByteArray();
        row.values.reserve(fields.size());
        int next = 1;
        for (const Field &field : fields)
            row.values.append(field.blob ? QVariant() : values.at(next++));
        return row;
    }

    bool editing() const { return state == State::Edit || state == State::Insert; }
};

Dataset::Dataset(Connection &connection, QObject *parent)
    : QAbstractTableModel(parent), m_connection(connection), d(std::make_unique<Private>())
{
    d->connection = &connection;
    connection.registerDataset(this);
}

Dataset::~Dataset()
{
    if (d->connection) {
        try {
            close();
        } catch (const DatabaseError &) {
            // The connection's own close reports what failed; a dying view has no one to tell.
        }
        d->connection->unregisterDataset(this);
    }
}

void Dataset::setTableName(const QString &name)
{
    d->tableName = checkedTableName(name);
}

QString Dataset::tableName() const
{
    return d->tableName;
}

void Dataset::setOrderBy(const QString &field)
{
    if (!field.isEmpty() && !isPlainIdentifier(field))
        throw DatabaseError(QStringLiteral("Недопустимое имя поля сортировки «%1».").arg(field));
    d->orderBy = field.toUpper();
}

QString Dataset::orderBy() const
{
    return d->orderBy;
}

void Dataset::setFilter(const QString &rowCondition)
{
    d->filter = rowCondition;
    d->numberField.clear();
    d->numbers.clear();
}

void Dataset::setFilter(const QString &rowCondition, const QString &numberField, const QSet<int> &numbers)
{
    d->filter = rowCondition;
    d->numberField = numberField.toUpper();
    d->numbers = numbers;
}

QString Dataset::filter() const
{
    return d->filter;
}

void Dataset::setReadOnly(bool readOnly)
{
    d->readOnly = readOnly;
}

bool Dataset::isReadOnly() const
{
    return d->readOnly;
}

static QList<Field> readFields(Connection &connection, const QString &table)
{
    Statement statement(connection, QStringLiteral(
        "SELECT TRIM(RF.RDB$FIELD_NAME), F.RDB$FIELD_TYPE, F.RDB$FIELD_SUB_TYPE, F.RDB$CHARACTER_LENGTH, F.RDB$FIELD_LENGTH "
        "FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
        "WHERE RF.RDB$RELATION_NAME = ? ORDER BY RF.RDB$FIELD_POSITION"));
    statement.execute({table});
    QList<Field> fields;
    for (const QVariantList &row : statement.rows()) {
        Field field;
        field.name = row.at(0).toString();
        const int type = row.at(1).toInt();
        field.blob = type == BlobFieldType;
        field.binary = field.blob && row.at(2).toInt() != TextBlobSubType;
        if (type == CharFieldType || type == VarcharFieldType)
            field.width = row.at(3).isValid() ? row.at(3).toInt() : row.at(4).toInt();
        fields.append(field);
    }
    return fields;
}

void Dataset::open()
{
    if (isActive())
        return;
    if (d->tableName.isEmpty())
        throw DatabaseError(QStringLiteral("Не задано имя таблицы."));
    Connection &connection = m_connection;
    const QString table = quotedTableName(d->tableName);

    QList<Field> fields = readFields(connection, d->tableName);
    if (fields.isEmpty()) {
        // Let the server name the problem in its own words.
        Statement(connection, QStringLiteral("SELECT 1 FROM ") + table).execute();
        throw DatabaseError(QStringLiteral("Таблица «%1» не найдена.").arg(d->tableName));
    }

    QStringList shortNames{QStringLiteral("RDB$DB_KEY")};
    QStringList blobNames;
    QList<int> blobFields;
    int numberColumn = -1;
    for (int i = 0; i < fields.size(); ++i) {
        if (fields.at(i).blob) {
            blobNames.append(quotedField(fields.at(i).name));
            blobFields.append(i);
        } else {
            if (fields.at(i).name == d->numberField)
                numberColumn = int(shortNames.size());
            shortNames.append(quotedField(fields.at(i).name));
        }
    }
    if (!d->numberField.isEmpty() && numberColumn < 0)
        throw DatabaseError(QStringLiteral("Поле «%1» не найдено в таблице «%2».").arg(d->numberField, d->tableName));
    QString sql = QStringLiteral("SELECT ") + shortNames.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + table;
    if (numberColumn < 0 && !d->filter.trimmed().isEmpty())
        sql += QStringLiteral(" WHERE (") + d->filter + u')';
    if (!d->orderBy.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + quotedField(d->orderBy);

    auto select = std::make_unique<FirebirdQuery>(connection, sql);
    QString blobSql;
    int identityField = -1;
    for (int i = 0; i < fields.size(); ++i) {
        if (fields.at(i).name == QLatin1String("ID") && !fields.at(i).blob)
            identityField = i;
    }
    // Blobs are read by their IDs, which are kept with the record version to tell later whether
    // the row still holds these very blobs without reading them again.
    blobNames.append(QStringLiteral("RDB$RECORD_VERSION"));
    // Keys outlive the transaction that read them (every change is committed at once), and a
    // deleted row's key can be taken by a new row: the identity column tells them apart.
    if (identityField >= 0)
        blobNames.append(quotedField(fields.at(identityField).name));
    if (!blobFields.isEmpty())
        blobSql = QStringLiteral("SELECT ") + blobNames.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + table
            + QStringLiteral(" WHERE RDB$DB_KEY = ?");
    select->open();
    d->numberColumn = numberColumn;
    QList<QVariantList> firstRows;
    QVariantList values;
    while (firstRows.size() < FirstBatch && select->fetch(values))
        if (d->picked(values))
            firstRows.append(values);

    beginResetModel();
    d->fields = fields;
    d->blobFields = blobFields;
    d->identityField = identityField;
    d->rows.clear();
    d->select = std::move(select);
    d->blobQuery.reset();
    d->blobSql = blobSql;
    d->rowQuery.reset();
    d->lockQuery.reset();
    d->blobCache.clear();
    d->currentBlobsKey.clear();
    d->currentBlobs.clear();
    d->currentStamp.clear();
    d->state = State::Browse;
    d->current = -1;
    for (const QVariantList &row : std::as_const(firstRows))
        d->rows.append(d->rowFrom(row));
    endResetModel();

    makeCurrent(d->rows.isEmpty() ? -1 : 0);
    d->bof = true;
    d->eof = d->rows.isEmpty();
    emit stateChanged(d->state);
    emit afterOpen();
    emit afterScroll();
    emit currentValuesChanged();
}

void Dataset::close()
{
    if (!isActive())
        return;
    beginResetModel();
    d->state = State::Inactive;
    d->rows.clear();
    d->fields.clear();
    d->blobFields.clear();
    d->current = -1;
    d->bof = d->eof = true;
    d->buffer.clear();
    d->original.clear();
    d->originalImage.clear();
    d->modified.clear();
    d->identityField = -1;
    d->select.reset();
    d->blobQuery.reset();
    d->rowQuery.reset();
    d->lockQuery.reset();
    d->blobCache.clear();
    d->currentBlobsKey.clear();
    d->currentBlobs.clear();
    d->currentStamp.clear();
    endResetModel();
    emit stateChanged(d->state);
    emit afterClose();
    if (d->connection)
        d->connection->datasetClosed(this);
}

bool Dataset::isActive() const
{
    return d->state != State::Inactive;
}

void Dataset::refresh()
{
    close();
    open();
}

Dataset::State Dataset::state() const
{
    return d->state;
}

int Dataset::recordCount() const
{
    const_cast<Dataset *>(this)->fetchAll();
    return int(d->rows.size());
}

bool Dataset::fetchRows(int count)
{
    if (d->allFetched())
        return false;
    QList<Row> fetched;
    QVariantList values;
    while ((count < 0 || fetched.size() < count) && d->select->fetch(values))
        if (d->picked(values))
            fetched.append(d->rowFrom(values));
    if (fetched.isEmpty())
        return false;
    const int first = int(d->rows.size());
    beginInsertRows({}, first, first + int(fetched.size()) - 1);
    d->rows.append(fetched);
    endInsertRows();
    return true;
}

void Dataset::fetchAll()
{
    fetchRows(-1);
}

bool Dataset::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && !d->allFetched();
}

void Dataset::fetchMore(const QModelIndex &parent)
{
    if (!parent.isValid())
        fetchRows(FetchBatch);
}

int Dataset::currentRow() const
{
    return d->current;
}

bool Dataset::isEmpty() const
{
    return d->rows.isEmpty();
}

bool Dataset::isBof() const
{
    return d->bof;
}

bool Dataset::isEof() const
{
    return d->eof;
}

void Dataset::makeCurrent(int row)
{
    // A row whose values cannot be read (the connection lost) does not become current.
    const int before = d->current;
    const QByteArray blobsKey = d->currentBlobsKey;
    const QVariantList blobs = d->currentBlobs;
    const QVariantList stamp = d->currentStamp;
    d->current = row;
    try {
        loadCurrentBlobs();
    } catch (...) {
        d->current = before;
        d->currentBlobsKey = blobsKey;
        d->currentBlobs = blobs;
        d->currentStamp = stamp;
        throw;
    }
}

bool Dataset::dropServerHandles()
{
    const bool rowsUnread = !d->allFetched();
    d->select.reset();
    d->blobQuery.reset();
    d->rowQuery.reset();
    d->lockQuery.reset();
    return rowsUnread;
}

void Dataset::reopenKeepingPlace()
{
    const int row = d->current;
    const State state = d->state;
    const QVariantList buffer = d->buffer;
    const QVariantList original = d->original;
    const QVariantList originalImage = d->originalImage;
    const QSet<int> modified = d->modified;
    refresh();
    if (row > 0 && !isEmpty())
        moveTo(qMin(row, recordCount() - 1));
    // An edit not posted when the connection went can still be posted.
    if (state == State::Edit && !buffer.isEmpty()) {
        d->state = state;
        d->buffer = buffer;
        d->original = original;
        d->originalImage = originalImage;
        d->modified = modified;
        emit stateChanged(d->state);
        emit currentValuesChanged();
    }
}

void Dataset::loadCurrentBlobs()
{
    if (d->blobFields.isEmpty())
        return;
    const QByteArray key = d->current >= 0 ? d->rows.at(d->current).key : QByteArray();
    if (!key.isEmpty() && key == d->currentBlobsKey)
        return;
    if (!d->currentBlobsKey.isEmpty()) {
        auto *kept = new Blobs{d->currentBlobs, d->currentStamp};
        d->blobCache.insert(d->currentBlobsKey, kept, blobBytes(*kept));
    }
    d->currentBlobsKey = key;
    d->currentBlobs = QVariantList(d->blobFields.size());
    d->currentStamp.clear();
    if (key.isEmpty())
        return;
    if (Blobs *cached = d->blobCache.object(key)) {
        // Another seat may have changed the row since it was shown: its record version tells,
        // and only then are its values read again.
        const QVariantList image = readRow(key, false);
        if (!image.isEmpty() && stampOf(image) == cached->stamp) {
            d->currentBlobs = cached->values;
            d->currentStamp = cached->stamp;
            return;
        }
        // A freed blob's ID may be given again, so a row of a new version has all its blobs read.
        d->blobCache.remove(key);
        if (!image.isEmpty() && (d->identityField < 0 || image.at(d->identityField) == d->rows.at(d->current).values.at(d->identityField)))
            takeShortValues(image);
    }
    if (!d->blobQuery)
        d->blobQuery = std::make_unique<FirebirdQuery>(m_connection, d->blobSql, FirebirdQuery::Blobs::Ids);
    const QList<QVariantList> found = d->blobQuery->run({key});
    if (found.isEmpty())
        return;  // deleted by another user meanwhile
    QVariantList ids = found.first();
    if (d->identityField >= 0) {
        const QVariant identity = ids.takeLast();
        if (identity != d->rows.at(d->current).values.at(d->identityField))
            return;  // the key now belongs to another row
    }
    for (int i = 0; i < d->blobFields.size(); ++i)
        d->currentBlobs[i] = blobContents(d->blobFields.at(i), ids.at(i));
    d->currentStamp = ids;
}

void Dataset::takeShortValues(const QVariantList &image)
{
    Row &row = d->rows[d->current];
    bool changed = false;
    for (int i = 0; i < d->fields.size(); ++i) {
        if (!d->fields.at(i).blob && row.values.at(i) != image.at(i)) {
            row.values[i] = image.at(i);
            changed = true;
        }
    }
    if (changed)
        emit dataChanged(index(d->current, 0), index(d->current, int(d->fields.size()) - 1));
}

QVariant Dataset::blobContents(int field, const QVariant &id)
{
    if (!id.isValid())
        return {};
    ++d->blobReads;
    return FirebirdQuery::readBlob(m_connection, id.toByteArray(), !d->fields.at(field).binary);
}

void Dataset::checkActive() const
{
    if (!isActive() && d->tableName.isEmpty())  // never opened: the database itself was not
        throw DatabaseError(QStringLiteral("База данных не открыта."));
    if (!isActive())
        throw DatabaseError(QStringLiteral("Таблица «%1» не открыта.").arg(d->tableName));
}

void Dataset::checkWritable() const
{
    checkActive();
    if (d->readOnly)
        throw DatabaseError(QStringLiteral("Таблица «%1» открыта только для чтения: изменять её сейчас нельзя.").arg(d->tableName));
}

void Dataset::scrollTo(int row)
{
    checkActive();
    if (d->editing())
        post();
    if (row != d->current) {
        makeCurrent(row);
        emit afterScroll();
        emit currentValuesChanged();
    }
}

void Dataset::first()
{
    scrollTo(d->rows.isEmpty() ? -1 : 0);
    d->bof = true;
    d->eof = d->rows.isEmpty();
}

void Dataset::last()
{
    checkActive();
    fetchAll();
    scrollTo(int(d->rows.size()) - 1);
    d->eof = true;
    d->bof = d->rows.isEmpty();
}

void Dataset::next()
{
    checkActive();
    if (d->editing())
        post();
    if (d->current + 1 >= d->rows.size())
        fetchRows(FetchBatch);
    if (d->current + 1 < d->rows.size()) {
        scrollTo(d->current + 1);
        d->bof = d->eof = false;
    } else {
        d->eof = true;
    }
}

void Dataset::prior()
{
    checkActive();
    if (d->editing())
        post();
    if (d->current > 0) {
        scrollTo(d->current - 1);
        d->bof = d->eof = false;
    } else {
        d->bof = true;
    }
}

void Dataset::moveTo(int row)
{
    checkActive();
    while (row >= d->rows.size() && fetchRows(FetchBatch)) {
    }
    if (d->rows.isEmpty())
        return first();
    scrollTo(qBound(0, row, int(d->rows.size()) - 1));
    d->bof = d->eof = false;
}

bool Dataset::locate(const QString &field, const QString &prefix)
{
    checkActive();
    const int column = checkedField(field);
    if (d->fields.at(column).blob)
        throw DatabaseError(QStringLiteral("Поиск по полю «%1» невозможен.").arg(d->fields.at(column).name));
    if (d->editing())
        post();
    fetchAll();
    for (int row = 0; row < d->rows.size(); ++row) {
        const QVariant &value = d->rows.at(row).values.at(column);
        if (value.isValid() && value.toString().startsWith(prefix, Qt::CaseInsensitive)) {
            scrollTo(row);
            d->bof = d->eof = false;
            return true;
        }
    }
    return false;
}

void Dataset::insert()
{
    checkWritable();
    fetchAll();
    if (d->editing())
        post();
    const int at = qMax(d->current, 0);
    beginInsertRows({}, at, at);
    Row row;
    row.values = QVariantList(d->fields.size());
    d->rows.insert(at, row);
    endInsertRows();
    d->buffer = QVariantList(d->fields.size());
    d->modified.clear();
    d->state = State::Insert;
    makeCurrent(at);
    d->bof = d->eof = false;
    emit stateChanged(d->state);
    emit afterInsert();
    emit afterScroll();
    emit currentValuesChanged();
}

QVariantList Dataset::readRow(const QByteArray &key, bool lock)
{
    std::unique_ptr<FirebirdQuery> &query = lock ? d->lockQuery : d->rowQuery;
    if (!query) {
        QStringList names;
        for (const Field &field : std::as_const(d->fields))
            names.append(quotedField(field.name));
        names.append(QStringLiteral("RDB$RECORD_VERSION"));
        QString sql = QStringLiteral("SELECT ") + names.join(QStringLiteral(", ")) + QStringLiteral(" FROM ")
            + quotedTableName(d->tableName) + QStringLiteral(" WHERE RDB$DB_KEY = ?");
        if (lock)
            sql += QStringLiteral(" WITH LOCK");
        query = std::make_unique<FirebirdQuery>(m_connection, sql, FirebirdQuery::Blobs::Ids);
    }
    const QList<QVariantList> found = query->run({key}, 1);
    return found.isEmpty() ? QVariantList() : found.first();
}

QVariantList Dataset::shownValues() const
{
    QVariantList values = d->rows.at(d->current).values;
    for (int i = 0; i < d->blobFields.size(); ++i)
        values[d->blobFields.at(i)] = d->currentBlobs.value(i);
    return values;
}

QVariantList Dataset::shownImage() const
{
    if (d->currentStamp.isEmpty() || d->blobFields.isEmpty())  // without blobs, values compare cheaply
        return {};
    QVariantList image = d->rows.at(d->current).values;
    for (int i = 0; i < d->blobFields.size(); ++i)
        image[d->blobFields.at(i)] = d->currentStamp.at(i);
    image.append(d->currentStamp.last());
    return image;
}

QVariantList Dataset::stampOf(const QVariantList &image) const
{
    QVariantList stamp;
    for (int field : std::as_const(d->blobFields))
        stamp.append(image.at(field));
    stamp.append(image.last());
    return stamp;
}

Dataset::RowState Dataset::compareRow(const QVariantList &image, const QVariantList &knownImage,
                                      const QVariantList &known, QVariantList &fresh)
{
    if (image.isEmpty())
        return RowState::Gone;
    if (d->identityField >= 0 && image.at(d->identityField) != known.at(d->identityField))
        return RowState::Gone;
    // The same record version with the same blobs: nothing to read. A version is never reused,
    // while a freed blob ID may be, so only then are equal IDs taken for equal contents.
    if (!knownImage.isEmpty() && image == knownImage) {
        fresh = known;
        return RowState::Same;
    }
    fresh = image.mid(0, d->fields.size());
    for (int field : std::as_const(d->blobFields))
        fresh[field] = blobContents(field, image.at(field));
    return fresh == known ? RowState::Same : RowState::Changed;
}

void Dataset::showFreshRow(const QVariantList &fresh, const QVariantList &image)
{
    const bool wasEditing = d->editing();
    d->buffer.clear();
    d->original.clear();
    d->originalImage.clear();
    d->modified.clear();
    d->state = State::Browse;
    Row &row = d->rows[d->current];
    for (int i = 0; i < d->fields.size(); ++i) {
        if (!d->fields.at(i).blob)
            row.values[i] = fresh.at(i);
    }
    d->blobCache.remove(row.key);
    d->currentBlobsKey = row.key;
    d->currentBlobs = QVariantList(d->blobFields.size());
    for (int i = 0; i < d->blobFields.size(); ++i)
        d->currentBlobs[i] = fresh.at(d->blobFields.at(i));
    d->currentStamp = stampOf(image);
    emit dataChanged(index(d->current, 0), index(d->current, int(d->fields.size()) - 1));
    if (wasEditing) {
        emit stateChanged(d->state);
        emit afterCancel();
    }
    emit currentValuesChanged();
}

void Dataset::takeOutRow(int at, const QByteArray &key)
{
    beginRemoveRows({}, at, at);
    d->rows.removeAt(at);
    endRemoveRows();
    d->blobCache.remove(key);
    if (d->currentBlobsKey == key) {
        d->currentBlobsKey.clear();
        d->currentBlobs.clear();
        d->currentStamp.clear();
    }
    makeCurrent(d->rows.isEmpty() ? -1 : qMin(at, int(d->rows.size()) - 1));
    d->bof = d->current <= 0;
    d->eof = d->rows.isEmpty();
}

void Dataset::dropGoneRow()
{
    const bool wasEditing = d->editing();
    const int at = d->current;
    const QByteArray key = d->rows.at(at).key;
    d->buffer.clear();
    d->original.clear();
    d->originalImage.clear();
    d->modified.clear();
    d->state = State::Browse;
    takeOutRow(at, key);
    if (wasEditing) {
        emit stateChanged(d->state);
        emit afterCancel();
    }
    emit afterScroll();
    emit currentValuesChanged();
}

void Dataset::refuseStaleRow(RowState found, const QVariantList &fresh, const QVariantList &image, const QString &whatFailed)
{
    const QString table = d->tableName;
    if (found == RowState::Gone) {
        dropGoneRow();
        throw DatabaseError(QStringLiteral("Запись таблицы «%1» удалена на другом рабочем месте; %2")
                                .arg(table, whatFailed));
    }
    showFreshRow(fresh, image);
    throw DatabaseError(QStringLiteral("Запись таблицы «%1» изменена на другом рабочем месте; %2 "
                                       "Показаны её текущие значения.").arg(table, whatFailed));
}

void Dataset::edit()
{
    checkWritable();
    fetchAll();
    if (d->editing())
        return;
    if (d->current < 0)
        throw DatabaseError(QStringLiteral("В таблице «%1» нет записей для изменения.").arg(d->tableName));
    // Another seat may have changed the row since it was read: editing starts from what is stored.
    // An unchanged row's blobs are not read again, so that a keystroke that starts the edit of a
    // large picture is not held up.
    const QVariantList image = readRow(d->rows.at(d->current).key, false);
    QVariantList fresh;
    const RowState found = compareRow(image, shownImage(), shownValues(), fresh);
    if (found != RowState::Same)
        refuseStaleRow(found, fresh, image, QStringLiteral("правка не начата."));
    d->currentStamp = stampOf(image);
    d->buffer = fresh;
    d->original = fresh;
    d->originalImage = image;
    d->modified.clear();
    d->state = State::Edit;
    emit stateChanged(d->state);
    emit afterEdit();
}

void Dataset::post()
{
    checkActive();
    if (!d->editing())
        return;
    emit beforePost();
    Connection &connection = m_connection;
    const QString table = quotedTableName(d->tableName);

    QVariantList stored = d->buffer;
    for (int i = 0; i < d->fields.size(); ++i) {
        const Field &field = d->fields.at(i);
        if (field.width > 0 && stored.at(i).typeId() == QMetaType::QString)
            stored[i] = stored.at(i).toString().left(field.width);
    }
    QList<int> columns(d->modified.cbegin(), d->modified.cend());
    std::sort(columns.begin(), columns.end());

    QByteArray key = d->rows.at(d->current).key;
    if (d->state == State::Edit) {
        if (!columns.isEmpty()) {
            // The row is locked and compared with what editing started from, so that nothing
            // another seat wrote meanwhile is overwritten unseen. A refused post releases the lock.
            Savepoint lock(connection);
            const QVariantList image = readRow(key, true);
            QVariantList fresh;
            const RowState found = compareRow(image, d->originalImage, d->original, fresh);
            if (found != RowState::Same) {
                lock.rollBack();
                refuseStaleRow(found, fresh, image, QStringLiteral("ваши изменения не записаны."));
            }
            QStringList assignments;
            QVariantList parameters;
            for (int column : std::as_const(columns)) {
                assignments.append(quotedField(d->fields.at(column).name) + QStringLiteral(" = ?"));
                parameters.append(stored.at(column));
            }
            parameters.append(key);
            Statement(connection, QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ")
                                      + assignments.join(QStringLiteral(", ")) + QStringLiteral(" WHERE RDB$DB_KEY = ?"))
                .execute(parameters);
            lock.keep();
        }
    } else {
        QStringList names, marks;
        QVariantList parameters;
        for (int column : std::as_const(columns)) {
            names.append(quotedField(d->fields.at(column).name));
            marks.append(QStringLiteral("?"));
            parameters.append(stored.at(column));
        }
        const QString sql = names.isEmpty()
            ? QStringLiteral("INSERT INTO ") + table + QStringLiteral(" DEFAULT VALUES RETURNING RDB$DB_KEY")
            : QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + names.join(QStringLiteral(", "))
                  + QStringLiteral(") VALUES (") + marks.join(QStringLiteral(", ")) + QStringLiteral(") RETURNING RDB$DB_KEY");
        key = Statement(connection, sql).scalar(parameters).toByteArray();
    }
    // The view keeps what the database now holds, so that the next edit compares like with like.
    // Blobs this post did not write are not read again where they still hold what editing started
    // from: the row was locked and found unchanged, or nothing was written and it is the same image.
    const QVariantList writtenImage = readRow(key, false);
    const bool keptAsStarted = d->state == State::Edit && (!columns.isEmpty() || writtenImage == d->originalImage);
    QVariantList written = writtenImage.mid(0, d->fields.size());
    for (int field : std::as_const(d->blobFields)) {
        if (!written.isEmpty())
            written[field] = keptAsStarted && !d->modified.contains(field)
                ? stored.at(field) : blobContents(field, writtenImage.at(field));
    }
    connection.commitChange();

    const bool inserted = d->state == State::Insert;
    Row &row = d->rows[d->current];
    row.key = key;
    for (int i = 0; i < d->fields.size(); ++i) {
        if (!d->fields.at(i).blob)
            row.values[i] = written.isEmpty() ? stored.at(i) : written.at(i);
    }
    d->blobCache.remove(key);
    d->currentBlobsKey = key;
    d->currentBlobs = QVariantList(d->blobFields.size());
    for (int i = 0; i < d->blobFields.size(); ++i)
        d->currentBlobs[i] = written.isEmpty() ? stored.at(d->blobFields.at(i)) : written.at(d->blobFields.at(i));
    d->currentStamp = written.isEmpty() ? QVariantList() : stampOf(writtenImage);

    d->buffer.clear();
    d->original.clear();
    d->originalImage.clear();
    d->modified.clear();
    d->state = State::Browse;
    emit dataChanged(index(d->current, 0), index(d->current, int(d->fields.size()) - 1));
    if (inserted)
        placeInOrder();
    emit stateChanged(d->state);
    emit afterPost();
    emit currentValuesChanged();
}

void Dataset::cancel()
{
    if (!d->editing())
        return;
    const bool inserting = d->state == State::Insert;
    d->buffer.clear();
    d->modified.clear();
    d->state = State::Browse;
    if (inserting) {
        const int at = d->current;
        beginRemoveRows({}, at, at);
        d->rows.removeAt(at);
        endRemoveRows();
        makeCurrent(d->rows.isEmpty() ? -1 : qMin(at, int(d->rows.size()) - 1));
    } else {
        emit dataChanged(index(d->current, 0), index(d->current, int(d->fields.size()) - 1));
    }
    emit stateChanged(d->state);
    emit afterCancel();
    if (inserting)
        emit afterScroll();
    emit currentValuesChanged();
}

void Dataset::remove()
{
    checkWritable();
    fetchAll();
    if (d->state == State::Insert)
        return cancel();
    if (d->current < 0)
        throw DatabaseError(QStringLiteral("В таблице «%1» нет записей для удаления.").arg(d->tableName));
    if (d->state == State::Edit)
        cancel();
    const int at = d->current;
    const QByteArray key = d->rows.at(at).key;
    // A row another seat changed since it was shown is not deleted unseen. A refused delete
    // releases the lock.
    Savepoint lock(m_connection);
    const QVariantList image = readRow(key, true);
    QVariantList fresh;
    const RowState found = compareRow(image, shownImage(), shownValues(), fresh);
    if (found != RowState::Same) {
        lock.rollBack();
        refuseStaleRow(found, fresh, image, QStringLiteral("она не удалена."));
    }
    Statement(m_connection, QStringLiteral("DELETE FROM ") + quotedTableName(d->tableName)
                                + QStringLiteral(" WHERE RDB$DB_KEY = ?"))
        .execute({key});
    lock.keep();
    m_connection.commitChange();
    takeOutRow(at, key);
    emit afterDelete();
    emit afterScroll();
    emit currentValuesChanged();
}

// Order of the view's order field as the server sorts it: NULL first, numbers by value, texts by
// their Windows-1251 bytes (the binary collation of the database's character set).
static bool ordersBefore(const QVariant &left, const QVariant &right)
{
    if (!left.isValid() || left.isNull())
        return right.isValid() && !right.isNull();
    if (!right.isValid() || right.isNull())
        return false;
    if (left.typeId() == QMetaType::QString || right.typeId() == QMetaType::QString) {
        const QString a = left.toString(), b = right.toString();
        if (fitsWindows1251(a) && fitsWindows1251(b))
            return toWindows1251(a) < toWindows1251(b);
        return a < b;
    }
    return QVariant::compare(left, right) == QPartialOrdering::Less;
}

void Dataset::placeInOrder()
{
    const int column = d->orderBy.isEmpty() ? -1 : fieldIndex(d->orderBy);
    if (column < 0 || d->current < 0)
        return;
    const QVariant value = d->rows.at(d->current).values.at(column);
    int target = 0;  // after every row that does not order after it, as a fresh select would place it
    for (int row = 0; row < d->rows.size(); ++row) {
        if (row != d->current && !ordersBefore(value, d->rows.at(row).values.at(column)))
            ++target;
    }
    if (target == d->current)
        return;
    const int from = d->current;
    beginMoveRows({}, from, from, {}, target > from ? target + 1 : target);
    d->rows.move(from, target);
    endMoveRows();
    d->current = target;
    emit afterScroll();
}

QStringList Dataset::fieldNames() const
{
    QStringList names;
    for (const Field &field : std::as_const(d->fields))
        names.append(field.name);
    return names;
}

int Dataset::fieldIndex(const QString &field) const
{
    for (int i = 0; i < d->fields.size(); ++i) {
        if (d->fields.at(i).name.compare(field, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int Dataset::checkedField(const QString &field) const
{
    const int column = fieldIndex(field);
    if (column < 0)
        throw DatabaseError(QStringLiteral("В таблице «%1» нет поля «%2».").arg(d->tableName, field));
    return column;
}

bool Dataset::isBlobField(const QString &field) const
{
    const int column = fieldIndex(field);
    return column >= 0 && d->fields.at(column).blob;
}

bool Dataset::isBinaryField(const QString &field) const
{
    const int column = fieldIndex(field);
    return column >= 0 && d->fields.at(column).binary;
}

int Dataset::fieldWidth(const QString &field) const
{
    const int column = fieldIndex(field);
    return column >= 0 ? d->fields.at(column).width : 0;
}

QVariant Dataset::value(const QString &field) const
{
    checkActive();
    const int column = checkedField(field);
    if (d->editing())
        return d->buffer.at(column);
    if (d->current < 0)
        return {};
    if (d->fields.at(column).blob)
        return d->currentBlobs.value(int(d->blobFields.indexOf(column)));
    return d->rows.at(d->current).values.at(column);
}

void Dataset::setValue(const QString &field, const QVariant &value)
{
    checkWritable();
    const int column = checkedField(field);
    if (!d->editing())
        edit();
    d->buffer[column] = value;
    d->modified.insert(column);
    emit dataChanged(index(d->current, column), index(d->current, column));
    emit currentValuesChanged();
}

bool Dataset::isModified() const
{
    return d->editing() && !d->modified.isEmpty();
}

int Dataset::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(d->rows.size());
}

int Dataset::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(d->fields.size());
}

QVariant Dataset::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= d->rows.size() || index.column() >= d->fields.size())
        return {};
    if ((role != Qt::DisplayRole && role != Qt::EditRole) || d->fields.at(index.column()).blob)
        return {};
    if (index.row() == d->current && d->editing())
        return d->buffer.at(index.column());
    return d->rows.at(index.row()).values.at(index.column());
}

bool Dataset::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || d->fields.at(index.column()).blob)
        return false;
    if (index.row() != d->current)
        moveTo(index.row());
    setValue(d->fields.at(index.column()).name, value);
    return true;
}

Qt::ItemFlags Dataset::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags result = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    if (!d->readOnly && !d->fields.at(index.column()).blob)
        result |= Qt::ItemIsEditable;
    return result;
}

QVariant Dataset::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    return section < d->fields.size() ? QVariant(d->fields.at(section).name) : QVariant();
}

qint64 Dataset::blobReads() const
{
    return d->blobReads;
}
