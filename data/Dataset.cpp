/*
 * Presents one table as a Qt table model with a current row, reading rows from an open cursor in
 * batches. open() reads the field list from the system tables, builds the SQL and keeps a first
 * batch; fetchRows() appends more when a view or a move needs them. Blob fields stay out of the
 * rows and are loaded for the current row alone, through makeCurrent() and loadCurrentBlobs().
 * Moves go through scrollTo(), which posts a pending edit first, while the callers set the bof and
 * eof marks.
 */
#include "data/DatasetPrivate.h"

#include "data/DatabaseError.h"
#include "data/Identifier.h"
#include "data/Statement.h"

namespace {

constexpr int BlobFieldType = 261;
constexpr int CharFieldType = 14;
constexpr int VarcharFieldType = 37;
constexpr int TextBlobSubType = 1;

} // namespace

Dataset::Dataset(Connection &connection, QObject *parent)
    : QAbstractTableModel(parent), m_connection(connection), d(std::make_unique<Private>())
{
    d->connection = &connection;
    connection.registerDataset(this);
}

Dataset::~Dataset()
{
    // An exception must not leave a destructor, hence the catch. Unregistering comes after
    // close(), which still reports to the connection through datasetClosed().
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
    // The name becomes part of the SQL text, where no parameter can stand, so anything but a plain
    // identifier is refused. An empty name means no sorting.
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
    // The SQL is built in open(), so a new condition reaches the server with the next open() or
    // refresh(). Number field and set are cleared, or an earlier filter by numbers would go on
    // applying.
    d->filter = rowCondition;
    d->numberField.clear();
    d->numbers.clear();
}

void Dataset::setFilter(const QString &rowCondition, const QString &numberField, const QSet<int> &numbers)
{
    d->filter = rowCondition;
    // open() compares this with the field names as the system tables give them, and names created
    // without quotes are stored there in capitals.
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

static QList<DatasetField> readFields(Connection &connection, const QString &table)
{
    Statement statement(connection, QStringLiteral(
        "SELECT TRIM(RF.RDB$FIELD_NAME), F.RDB$FIELD_TYPE, F.RDB$FIELD_SUB_TYPE, F.RDB$CHARACTER_LENGTH, F.RDB$FIELD_LENGTH "
        "FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
        "WHERE RF.RDB$RELATION_NAME = ? ORDER BY RF.RDB$FIELD_POSITION"));
    statement.execute({table});
    QList<DatasetField> fields;
    for (const QVariantList &row : statement.rows()) {
        DatasetField field;
        field.name = row.at(0).toString();
        const int type = row.at(1).toInt();
        field.blob = type == BlobFieldType;
        // A NULL subtype reads as 0 and so counts as binary; text blobs are those of subtype 1.
        field.binary = field.blob && row.at(2).toInt() != TextBlobSubType;
        // The length in characters is preferred, as the other one counts bytes: a VARCHAR(20) in
        // UTF8 has 20 and 80. Fields of other types keep the default width.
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

    const QList<DatasetField> fields = readFields(connection, d->tableName);
    if (fields.isEmpty()) {
        // Let the server name the problem in its own words.
        Statement(connection, QStringLiteral("SELECT 1 FROM ") + quotedTableName(d->tableName)).execute();
        throw DatabaseError(QStringLiteral("Таблица «%1» не найдена.").arg(d->tableName));
    }

    QList<int> blobFields;
    int numberColumn = -1;
    // Counts positions in the fetched rows, which hold the key and then the fields without blobs.
    // For ID, a blob and NUM, the blob is skipped and NUM gets column 2, though its field index is
    // also 2 only by coincidence of the leading key.
    int shortColumns = 1;  // the key comes first
    int identityField = -1;
    for (int i = 0; i < fields.size(); ++i) {
        if (fields.at(i).blob) {
            blobFields.append(i);
            continue;
        }
        if (fields.at(i).name == d->numberField)
            numberColumn = shortColumns;
        if (fields.at(i).name == QLatin1String("ID"))
            identityField = i;
        ++shortColumns;
    }
    if (!d->numberField.isEmpty() && numberColumn < 0)
        throw DatabaseError(QStringLiteral("Поле «%1» не найдено в таблице «%2».").arg(d->numberField, d->tableName));
    DatasetSql sql(d->tableName, fields);
    // With a number field the condition is left out of the SQL, and the rows are sorted out here
    // by picked(); without one the server applies it. Query and first rows are obtained before the
    // model reset begins, so a failure up to there leaves the dataset closed and the views
    // undisturbed.
    auto select = std::make_unique<FirebirdQuery>(connection, sql.select(numberColumn < 0 ? d->filter : QString(), d->orderBy));
    select->open();
    d->numberColumn = numberColumn;
    QList<QVariantList> firstRows;
    QVariantList values;
    // The limit counts rows kept, not rows read: with a sparse filter the loop reads on until the
    // batch is full or the cursor ends.
    while (firstRows.size() < DatasetFirstBatch && select->fetch(values))
        if (d->picked(values))
            firstRows.append(values);

    beginResetModel();
    d->fields = fields;
    d->sql = sql;
    d->blobFields = blobFields;
    d->identityField = identityField;
    d->rows.clear();
    d->select = std::move(select);
    d->blobQuery.reset();
    d->rowQuery.reset();
    d->lockQuery.reset();
    d->blobs.clear();
    d->state = State::Browse;
    d->current = -1;
    for (const QVariantList &row : std::as_const(firstRows))
        d->rows.append(d->rowFrom(row));
    endResetModel();

    // Done after the reset has ended, because loading the blobs may throw and must not leave the
    // views inside an unfinished reset.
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
    // Nothing is posted here: an edit still pending is dropped with the rows.
    beginResetModel();
    d->state = State::Inactive;
    d->rows.clear();
    d->fields.clear();
    d->blobFields.clear();
    d->current = -1;
    d->bof = d->eof = true;
    d->clearEdit();
    d->identityField = -1;
    d->sql.reset();
    d->select.reset();
    d->blobQuery.reset();
    d->rowQuery.reset();
    d->lockQuery.reset();
    d->blobs.clear();
    endResetModel();
    emit stateChanged(d->state);
    emit afterClose();
    // The connection is told last, when the cursors are released, because it may commit once its
    // last dataset has closed.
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
    // The number of rows is known only after the whole cursor has been read, so this may take
    // long, insert rows into the model and throw.
    const_cast<Dataset *>(this)->fetchAll();
    return int(d->rows.size());
}

bool Dataset::fetchRows(int count)
{
    if (d->allFetched())
        return false;
    QList<DatasetRow> fetched;
    QVariantList values;
    // A negative count reads to the end. Rows are gathered first because beginInsertRows() needs
    // the final range: with 50 rows held and 3 fetched it is 50 to 52.
    while ((count < 0 || fetched.size() < count) && d->select->fetch(values))
        if (d->picked(values))
            fetched.append(d->rowFrom(values));
    // For a positive count, an empty batch means that the cursor ran out without another matching
    // row, so callers may loop until false.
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
        fetchRows(DatasetFetchBatch);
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
    const BlobStore::Current blobs = d->blobs.saved();
    d->current = row;
    // loadCurrentBlobs() works on d->current, so the row is set beforehand and put back together
    // with the blob state when reading fails.
    try {
        loadCurrentBlobs();
    } catch (...) {
        d->current = before;
        d->blobs.restore(blobs);
        throw;
    }
}

bool Dataset::dropServerHandles()
{
    // Asked before the cursor is dropped. The rows already read stay, but the unread ones can then
    // be had only by opening again.
    const bool rowsUnread = !d->allFetched();
    d->select.reset();
    d->blobQuery.reset();
    d->rowQuery.reset();
    d->lockQuery.reset();
    return rowsUnread;
}

void Dataset::reopenKeepingPlace()
{
    // Copies are taken because refresh() closes the dataset, which clears the edit and the
    // position.
    const int row = d->current;
    const State state = d->state;
    const QVariantList buffer = d->buffer;
    const QVariantList original = d->original;
    const QVariantList originalImage = d->originalImage;
    const QSet<int> modified = d->modified;
    refresh();
    // open() already stands on row 0. The place is kept by position, not by key: if row 7 was
    // current and 5 rows remain, row 4 becomes current.
    if (row > 0 && !isEmpty())
        moveTo(qMin(row, recordCount() - 1));
    // An edit not posted when the connection went can still be posted.
    if (state == State::Edit && !buffer.isEmpty()) {
        // Restored after the move, since scrollTo() would post an edit it found pending.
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
    // An empty key stands for no row; the store is then moved to it and nothing is read.
    const QByteArray key = d->current >= 0 ? d->rows.at(d->current).key : QByteArray();
    if (!key.isEmpty() && key == d->blobs.currentKey())
        return;
    d->blobs.moveTo(key, int(d->blobFields.size()));
    if (key.isEmpty())
        return;
    if (const BlobStore::Blobs *cached = d->blobs.cached(key)) {
        // Another seat may have changed the row since it was shown: its record version tells,
        // and only then are its values read again.
        const QVariantList image = readRow(key, false);
        if (!image.isEmpty() && conflictCheck().stampOf(image) == cached->stamp) {
            d->blobs.setCurrent(*cached);
            return;
        }
        // A freed blob's ID may be given again, so a row of a new version has all its blobs read.
        d->blobs.dropCached(key);
        // The key may meanwhile belong to another row, so the fresh values are taken over only if
        // the ID, where the table has one, is unchanged. The image follows the field order without
        // a key in front, so identityField indexes it directly.
        if (!image.isEmpty() && (d->identityField < 0 || image.at(d->identityField) == d->rows.at(d->current).values.at(d->identityField)))
            takeShortValues(image);
    }
    // Prepared at first need and reused for later rows until close() or dropServerHandles()
    // discards it.
    if (!d->blobQuery)
        d->blobQuery = std::make_unique<FirebirdQuery>(m_connection, d->sql->blobIds(d->identityField), FirebirdQuery::Blobs::Ids);
    const QList<QVariantList> found = d->blobQuery->run({key});
    if (found.isEmpty())
        return;  // deleted by another user meanwhile
    QVariantList ids = found.first();
    if (d->identityField >= 0) {
        // The query returns the ID after the blob IDs. Taking it off leaves one entry for each
        // blob field, as the loop below expects: two blobs and the ID make three values, of which
        // two remain.
        const QVariant identity = ids.takeLast();
        if (identity != d->rows.at(d->current).values.at(d->identityField))
            return;  // the key now belongs to another row
    }
    QVariantList values(d->blobFields.size());
    for (int i = 0; i < d->blobFields.size(); ++i)
        values[i] = blobContents(d->blobFields.at(i), ids.at(i));
    // Stored when all blobs have been read, so a failure midway leaves no half-filled set.
    d->blobs.setCurrent({values, ids});
}

void Dataset::takeShortValues(const QVariantList &image)
{
    DatasetRow &row = d->rows[d->current];
    bool changed = false;
    for (int i = 0; i < d->fields.size(); ++i) {
        // Blob columns are passed over, as their contents are kept apart from the row. Views get
        // one signal for the whole row, and none if nothing differs.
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
    // A NULL blob gives an invalid value without a trip to the server and is not counted as a
    // read.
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
    // Comes first so that a closed table is reported as closed, not as read-only.
    checkActive();
    if (d->readOnly)
        throw DatabaseError(QStringLiteral("Таблица «%1» открыта только для чтения: изменять её сейчас нельзя.").arg(d->tableName));
}

void Dataset::scrollTo(int row)
{
    checkActive();
    // Posts even if the row stays the same. If post() throws, the move does not take place.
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
    // The last row is unknown until the cursor is exhausted. For an empty table the index below
    // becomes -1, which means no current row.
    fetchAll();
    scrollTo(int(d->rows.size()) - 1);
    d->eof = true;
    d->bof = d->rows.isEmpty();
}

void Dataset::next()
{
    checkActive();
    // Posted here and not left to scrollTo(), so that the bounds below are read afterwards and an
    // edit on the last row is posted although no move follows.
    if (d->editing())
        post();
    if (d->current + 1 >= d->rows.size())
        fetchRows(DatasetFetchBatch);
    if (d->current + 1 < d->rows.size()) {
        scrollTo(d->current + 1);
        d->bof = d->eof = false;
    } else {
        // The current row stays on the last one; eof is set by the attempt to go past it. A loop
        // that runs until isEof() and calls next() at its end therefore handles the last row too.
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
        // As in next(), the mark is set by trying to go before row 0, not by arriving there.
        d->bof = true;
    }
}

void Dataset::moveTo(int row)
{
    checkActive();
    // Each pass reads one more batch until the row is covered or nothing is left. Afterwards the
    // row is clamped: with 10 rows, 12 leads to row 9 and -3 to row 0.
    while (row >= d->rows.size() && fetchRows(DatasetFetchBatch)) {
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
    // The search starts at row 0 whatever row is current, and a match may lie among rows not read
    // yet.
    fetchAll();
    for (int row = 0; row < d->rows.size(); ++row) {
        const QVariant &value = d->rows.at(row).values.at(column);
        // NULL never matches, while an empty prefix finds the first value that is not NULL.
        // Numbers are compared as text, so "1" finds 12. Without a match the current row stays.
        if (value.isValid() && value.toString().startsWith(prefix, Qt::CaseInsensitive)) {
            scrollTo(row);
            d->bof = d->eof = false;
            return true;
        }
    }
    return false;
}

qint64 Dataset::blobReads() const
{
    return d->blobReads;
}
