/*
 * Takes a row through insert, edit, post, cancel and delete, and refuses a change when the stored
 * row no longer matches what the view or the edit started from. edit() reads the row by key into
 * buffer and original; setValue() then changes buffer and modified, and post() writes the modified
 * columns, reads the row back and commits before it updates the view. Posting an edit and deleting
 * share one sequence: savepoint, locked read, comparison, statement, commit. State and buffer are
 * set before stateChanged is emitted, so its slots read the new values.
 */
#include "data/DatasetPrivate.h"

#include "data/DatabaseError.h"
#include "data/Savepoint.h"
#include "data/Statement.h"
#include "data/Windows1251.h"

#include <algorithm>

void Dataset::insert()
{
    checkWritable();
    fetchAll();
    if (d->editing())
        post();
    // The new row takes the current row's index and pushes that row one down; in an empty view
    // current is -1 and the index becomes 0. The index is taken after post(), because posting an
    // inserted row can move it.
    const int at = qMax(d->current, 0);
    beginInsertRows({}, at, at);
    DatasetRow row;
    row.values = QVariantList(d->fields.size());
    d->rows.insert(at, row);
    endInsertRows();
    // One invalid QVariant for each field, with nothing marked as modified: a field that is never
    // set stays out of the INSERT, and the server applies its default.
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
    // Two prepared queries are kept, one plain and one locking; each is made on first use and then
    // run again with other keys.
    std::unique_ptr<FirebirdQuery> &query = lock ? d->lockQuery : d->rowQuery;
    if (!query)
        query = std::make_unique<FirebirdQuery>(m_connection, d->sql->row(lock), FirebirdQuery::Blobs::Ids);
    const QList<QVariantList> found = query->run({key}, 1);
    return found.isEmpty() ? QVariantList() : found.first();
}

QVariantList Dataset::shownValues() const
{
    // Blob slots in the row are empty, so the packed blob list is spread over them: with
    // blobFields {2, 5}, blob 0 goes to slot 2 and blob 1 to slot 5. A blob missing from the store
    // gives an invalid QVariant.
    QVariantList values = d->rows.at(d->current).values;
    for (int i = 0; i < d->blobFields.size(); ++i)
        values[d->blobFields.at(i)] = d->blobs.current().values.value(i);
    return values;
}

QVariantList Dataset::shownImage() const
{
    return RowConflict(d->shape(), {}).imageOf(d->rows.at(d->current).values, d->blobs.current().stamp);
}

RowConflict Dataset::conflictCheck()
{
    return RowConflict(d->shape(), [this](int field, const QVariant &id) { return blobContents(field, id); });
}

void Dataset::showFreshRow(const QVariantList &fresh, const QVariantList &image)
{
    const bool wasEditing = d->editing();
    // The edit is dropped before dataChanged goes out, so that data() and value() answer from the
    // refreshed row and not from the buffer.
    d->clearEdit();
    d->state = State::Browse;
    DatasetRow &row = d->rows[d->current];
    for (int i = 0; i < d->fields.size(); ++i) {
        if (!d->fields.at(i).blob)
            row.values[i] = fresh.at(i);
    }
    QVariantList blobs(d->blobFields.size());
    for (int i = 0; i < d->blobFields.size(); ++i)
        blobs[i] = fresh.at(d->blobFields.at(i));
    d->blobs.show(row.key, {blobs, conflictCheck().stampOf(image)});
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
    d->blobs.forget(key);
    // The row below moves up into the gap; if the last row went, the one above it is taken. With
    // three rows, removing index 2 leaves two, and qMin(2, 1) gives 1. An emptied view has current
    // -1, with bof and eof both true.
    makeCurrent(d->rows.isEmpty() ? -1 : qMin(at, int(d->rows.size()) - 1));
    d->bof = d->current <= 0;
    d->eof = d->rows.isEmpty();
}

void Dataset::dropGoneRow()
{
    const bool wasEditing = d->editing();
    const int at = d->current;
    const QByteArray key = d->rows.at(at).key;
    d->clearEdit();
    d->state = State::Browse;
    takeOutRow(at, key);
    if (wasEditing) {
        emit stateChanged(d->state);
        emit afterCancel();
    }
    emit afterScroll();
    emit currentValuesChanged();
}

// The view is brought up to date before the throw, so whoever catches the error already sees the
// stored row, or its neighbour if it is gone. Callers holding a savepoint roll it back before
// coming here.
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
    const RowConflict check = conflictCheck();
    QVariantList fresh;
    const RowState found = check.compare(image, shownImage(), shownValues(), fresh);
    if (found != RowState::Same)
        refuseStaleRow(found, fresh, image, QStringLiteral("правка не начата."));
    d->blobs.setCurrentStamp(check.stampOf(image));
    // From here on only buffer takes changes; original and originalImage stay as read, so that
    // post() can compare the locked row with them.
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
    // Slots may still call setValue() here, so buffer and modified are copied only afterwards; a
    // value handed over later would not be written.
    emit beforePost();
    Connection &connection = m_connection;
    const RowConflict check = conflictCheck();

    QVariantList stored = d->buffer;
    for (int i = 0; i < d->fields.size(); ++i) {
        // With a width of 10, a text of 12 characters keeps its first 10. Numbers and blobs have
        // width 0 and pass unchanged.
        const DatasetField &field = d->fields.at(i);
        if (field.width > 0 && stored.at(i).typeId() == QMetaType::QString)
            stored[i] = stored.at(i).toString().left(field.width);
    }
    // A QSet has no fixed order. The one sorted list gives both the SQL and the parameters, so
    // each question mark meets its value: for columns 1 and 4 an update takes stored[1],
    // stored[4], then the key.
    QList<int> columns(d->modified.cbegin(), d->modified.cend());
    std::sort(columns.begin(), columns.end());

    QByteArray key = d->rows.at(d->current).key;
    if (d->state == State::Edit) {
        // An edit without modified columns takes no lock and writes nothing, but still reads the
        // row back and returns to browsing.
        if (!columns.isEmpty()) {
            // The row is locked and compared with what editing started from, so that nothing
            // another seat wrote meanwhile is overwritten unseen. A refused post releases the lock.
            Savepoint lock(connection);
            const QVariantList image = readRow(key, true);
            QVariantList fresh;
            const RowState found = check.compare(image, d->originalImage, d->original, fresh);
            if (found != RowState::Same) {
                lock.rollBack();
                refuseStaleRow(found, fresh, image, QStringLiteral("ваши изменения не записаны."));
            }
            QVariantList parameters;
            for (int column : std::as_const(columns))
                parameters.append(stored.at(column));
            parameters.append(key);
            Statement(connection, d->sql->update(columns)).execute(parameters);
            lock.keep();
        }
    } else {
        QVariantList parameters;
        for (int column : std::as_const(columns))
            parameters.append(stored.at(column));
        key = Statement(connection, d->sql->insert(columns)).scalar(parameters).toByteArray();
    }
    // The view keeps what the database now holds, so that the next edit compares like with like.
    // Blobs this post did not write are not read again where they still hold what editing started
    // from: the row was locked and found unchanged, or nothing was written and it is the same image.
    const QVariantList writtenImage = readRow(key, false);
    const bool keptAsStarted = d->state == State::Edit && (!columns.isEmpty() || writtenImage == d->originalImage);
    // The image carries the record version after the fields, and mid() cuts it off. If the row is
    // not found, written stays empty and the posted values are shown instead, with an empty stamp.
    QVariantList written = writtenImage.mid(0, d->fields.size());
    for (int field : std::as_const(d->blobFields)) {
        if (!written.isEmpty())
            written[field] = keptAsStarted && !d->modified.contains(field)
                ? stored.at(field) : blobContents(field, writtenImage.at(field));
    }
    // Rows, blob store and state change only below this call, so an exception from the commit does
    // not leave the view showing the change as posted.
    connection.commitChange();

    const bool inserted = d->state == State::Insert;
    DatasetRow &row = d->rows[d->current];
    row.key = key;
    for (int i = 0; i < d->fields.size(); ++i) {
        if (!d->fields.at(i).blob)
            row.values[i] = written.isEmpty() ? stored.at(i) : written.at(i);
    }
    QVariantList blobs(d->blobFields.size());
    for (int i = 0; i < d->blobFields.size(); ++i)
        blobs[i] = written.isEmpty() ? stored.at(d->blobFields.at(i)) : written.at(d->blobFields.at(i));
    d->blobs.show(key, {blobs, written.isEmpty() ? QVariantList() : check.stampOf(writtenImage)});

    d->clearEdit();
    d->state = State::Browse;
    emit dataChanged(index(d->current, 0), index(d->current, int(d->fields.size()) - 1));
    // Only an inserted row is moved; an edited one keeps its place even if its order field
    // changed. The row's values must be filled in by now, because placeInOrder() compares rows,
    // not the buffer.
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
    // An inserted row was never stored, so it leaves the view, and the row it had pushed down is
    // current again at the same index. An edit lived only in the buffer, so repainting the row is
    // enough.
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
    // A row in insert state has nothing on the server to delete, so it is only dropped from the
    // view, and afterDelete is not emitted.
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
    const RowState found = conflictCheck().compare(image, shownImage(), shownValues(), fresh);
    if (found != RowState::Same) {
        lock.rollBack();
        refuseStaleRow(found, fresh, image, QStringLiteral("она не удалена."));
    }
    Statement(m_connection, d->sql->remove()).execute({key});
    lock.keep();
    m_connection.commitChange();
    // The row leaves the view only after the commit, so a failed statement or commit does not
    // remove it.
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
        // Byte order differs from QString's: ё is byte 0xB8 and sorts before а at 0xE0, whereas
        // QString puts it after я. Texts that do not fit the code page fall back to QString's
        // order.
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
    // With 10, 20, 20, 30 in the view and a new 20 at index 0, three other rows do not order after
    // it, so target is 3 and it lands behind the older 20s.
    for (int row = 0; row < d->rows.size(); ++row) {
        if (row != d->current && !ordersBefore(value, d->rows.at(row).values.at(column)))
            ++target;
    }
    if (target == d->current)
        return;
    const int from = d->current;
    // Qt counts the destination before the row is taken out, so a move down needs one more: from 0
    // to 3 is announced as 4, while QList::move() takes 3.
    beginMoveRows({}, from, from, {}, target > from ? target + 1 : target);
    d->rows.move(from, target);
    endMoveRows();
    d->current = target;
    emit afterScroll();
}
