/*
 * Looks fields up by name, reads and writes the current row's values and presents the fetched rows
 * to Qt views. A value comes from the edit buffer while its row is edited, otherwise from the blob
 * store for blobs and from the row list for the rest. Writes from a grid and from other code both
 * go through setValue(), which starts the edit when needed and marks the column for post().
 */
#include "data/DatasetPrivate.h"

#include "data/DatabaseError.h"

QStringList Dataset::fieldNames() const
{
    QStringList names;
    for (const DatasetField &field : std::as_const(d->fields))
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
    // Reading or writing an unknown field is an error, whereas isBlobField(), isBinaryField() and
    // fieldWidth() answer false or 0 for one.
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
    // The store keeps blobs by their place in blobFields, not by column: with blobFields {2, 5},
    // column 5 is entry 1.
    if (d->fields.at(column).blob)
        return d->blobs.current().values.value(int(d->blobFields.indexOf(column)));
    return d->rows.at(d->current).values.at(column);
}

void Dataset::setValue(const QString &field, const QVariant &value)
{
    checkWritable();
    const int column = checkedField(field);
    // edit() throws for a stale row or an empty view, and the new value is then not taken.
    if (!d->editing())
        edit();
    d->buffer[column] = value;
    // The column counts as modified even if the new value equals the old one.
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
    // Counts the rows fetched so far, which can be fewer than the table holds. Rows have no
    // children, hence 0 under a valid parent.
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
    // Unposted changes show at once, while the row itself keeps its old values, which cancel()
    // falls back on.
    if (index.row() == d->current && d->editing())
        return d->buffer.at(index.column());
    return d->rows.at(index.row()).values.at(index.column());
}

bool Dataset::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || d->fields.at(index.column()).blob)
        return false;
    // setValue() works on the current row, so the cell's row must become current first. A refused
    // edit arrives as a DatabaseError, not as false.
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
