/*
 * Runs one prepared statement with bound parameters and turns its rows into QVariants. The
 * constructor prepares the SQL and caches the layout of the output row; start sends the parameters
 * in a message built to fit their values and either opens a cursor or executes at once. Rows land
 * in the single buffer m_row, from which decodedRow reads them, so a row has to be decoded before
 * the next fetch. Statements, cursors and blobs work in the transaction the connection gives at
 * the time of the call.
 */
#include "data/FirebirdQuery.h"

#include "data/Connection.h"
#include "data/FirebirdHandles.h"
#include "data/Windows1251.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <cmath>
#include <cstring>
#include <ibase.h>

using namespace Firebird;

namespace {

// The most bytes moved in one segment: a blob of 70000 bytes is written as 32768, 32768 and 4464.
constexpr unsigned BlobChunk = 32768;
// Columns in this character set hold raw bytes, so they are returned as QByteArray and skip the
// Windows-1251 decoding.
constexpr unsigned CharsetOctets = 1;

// The place and type of one column in the output message, read once at prepare time so that
// decoding a row needs no metadata calls.
struct OutputColumn {
    unsigned type = 0, offset = 0, nullOffset = 0, length = 0, charset = 0;
    int subType = 0, scale = 0;
};

QVariant readBlob(Connection &connection, const ISC_QUAD &id, bool text)
{
    fb::Status status;
    fb::Blob blob(connection.attachment()->openBlob(&status, connection.transaction(), const_cast<ISC_QUAD *>(&id), 0, nullptr));
    QByteArray bytes;
    char chunk[BlobChunk];
    for (;;) {
        unsigned got = 0;
        // A segment longer than the chunk arrives in pieces with a result of its own; only
        // RESULT_NO_DATA ends the loop, so pieces and whole segments are joined alike.
        const int result = blob->getSegment(&status, BlobChunk, chunk, &got);
        if (result == IStatus::RESULT_NO_DATA)
            break;
        bytes.append(chunk, got);
    }
    blob->close(&status);
    blob.ended();
    if (text)
        return fromWindows1251(bytes);
    return bytes;
}

// Empty input puts no segment and yields the ID of an empty blob, which is not the same as NULL.
ISC_QUAD writeBlob(Connection &connection, const QByteArray &bytes)
{
    fb::Status status;
    ISC_QUAD id{};
    fb::Blob blob(connection.attachment()->createBlob(&status, connection.transaction(), &id, 0, nullptr));
    for (qsizetype at = 0; at < bytes.size(); at += BlobChunk) {
        const unsigned length = unsigned(qMin<qsizetype>(BlobChunk, bytes.size() - at));
        blob->putSegment(&status, length, bytes.constData() + at);
    }
    // Closing completes the blob. If a call before this throws, the owner cancels it instead, and
    // no ID is returned.
    blob->close(&status);
    blob.ended();
    return id;
}

// In Qt 6 a variant that holds an empty or null QString is not null itself, so such a text is sent
// as an empty text and not as NULL.
bool isNullValue(const QVariant &value)
{
    return !value.isValid() || value.isNull();
}

QByteArray textBytes(const QVariant &value)
{
    if (value.typeId() == QMetaType::QByteArray)
        return value.toByteArray();
    return toWindows1251(value.toString());
}

// The scale is a power of ten, negative for decimals: raw 1250 with scale -2 gives 12.5.
double scaled(qint64 raw, int scale)
{
    return double(raw) * std::pow(10.0, scale);
}

QVariant decodeColumn(Connection &connection, const OutputColumn &column, const unsigned char *row, FirebirdQuery::Blobs blobs)
{
    // The null indicator is checked first because the data bytes of a NULL column mean nothing;
    // the result is an invalid QVariant.
    if (*reinterpret_cast<const ISC_SHORT *>(row + column.nullOffset))
        return {};
    const unsigned char *data = row + column.offset;
    switch (column.type) {
    case SQL_TEXT:
        // CHAR data carries no length of its own, so the column's declared length in bytes is
        // used.
        if (column.charset == CharsetOctets)
            return QByteArray(reinterpret_cast<const char *>(data), column.length);
        return fromWindows1251(reinterpret_cast<const char *>(data), column.length);
    case SQL_VARYING: {
        // VARCHAR data starts with a two-byte length, and only that many of the bytes after it
        // belong to the value.
        ISC_USHORT length;
        std::memcpy(&length, data, sizeof length);
        const char *text = reinterpret_cast<const char *>(data + sizeof length);
        if (column.charset == CharsetOctets)
            return QByteArray(text, length);
        return fromWindows1251(text, length);
    }
    case SQL_SHORT: {
        ISC_SHORT v;
        std::memcpy(&v, data, sizeof v);
        return column.scale ? QVariant(scaled(v, column.scale)) : QVariant(int(v));
    }
    case SQL_LONG: {
        ISC_LONG v;
        std::memcpy(&v, data, sizeof v);
        return column.scale ? QVariant(scaled(v, column.scale)) : QVariant(int(v));
    }
    case SQL_INT64: {
        ISC_INT64 v;
        std::memcpy(&v, data, sizeof v);
        return column.scale ? QVariant(scaled(v, column.scale)) : QVariant(qlonglong(v));
    }
    case SQL_FLOAT: {
        float v;
        std::memcpy(&v, data, sizeof v);
        return double(v);
    }
    case SQL_DOUBLE:
    case SQL_D_FLOAT: {
        double v;
        std::memcpy(&v, data, sizeof v);
        return v;
    }
    case SQL_BOOLEAN:
        return bool(*data);
    case SQL_TYPE_DATE: {
        ISC_DATE v;
        std::memcpy(&v, data, sizeof v);
        unsigned y, m, day;
        fb::util()->decodeDate(v, &y, &m, &day);
        return QDate(int(y), int(m), int(day));
    }
    case SQL_TYPE_TIME: {
        ISC_TIME v;
        std::memcpy(&v, data, sizeof v);
        unsigned h, m, sec, fractions;
        fb::util()->decodeTime(v, &h, &m, &sec, &fractions);
        // Firebird counts fractions in ten-thousandths of a second, QTime in milliseconds: 1239 /
        // 10 gives 123.
        return QTime(int(h), int(m), int(sec), int(fractions / 10));
    }
    case SQL_TIMESTAMP: {
        ISC_TIMESTAMP v;
        std::memcpy(&v, data, sizeof v);
        unsigned y, mo, day, h, mi, sec, fractions;
        fb::util()->decodeDate(v.timestamp_date, &y, &mo, &day);
        fb::util()->decodeTime(v.timestamp_time, &h, &mi, &sec, &fractions);
        return QDateTime(QDate(int(y), int(mo), int(day)), QTime(int(h), int(mi), int(sec), int(fractions / 10)));
    }
    case SQL_BLOB: {
        // The raw ID is returned unread; the public readBlob accepts these bytes later, which
        // spares loading large values with every row.
        if (blobs == FirebirdQuery::Blobs::Ids)
            return QByteArray(reinterpret_cast<const char *>(data), sizeof(ISC_QUAD));
        ISC_QUAD id;
        std::memcpy(&id, data, sizeof id);
        return readBlob(connection, id, column.subType == isc_blob_text);
    }
    default:
        return {};
    }
}

// The message layout for these values: each slot keeps the server's type where that fits the value
// (blobs, NULL) and otherwise carries the value's own type, which the server converts.
fb::Ref<IMessageMetadata> inputLayout(IMessageMetadata *described, const QVariantList &parameters)
{
    fb::Status status;
    const fb::Ref<IMetadataBuilder> builder(described->getBuilder(&status));
    for (unsigned i = 0; i < unsigned(parameters.size()); ++i) {
        const QVariant &value = parameters.at(int(i));
        // The lowest bit of an SQL type only says that the slot may be NULL; it is masked off
        // before types are compared.
        const unsigned serverType = described->getType(&status, i) & ~1u;
        // For NULL only the indicator counts, and a blob slot takes the ID of a blob written
        // beforehand, so both keep the server's description.
        if (isNullValue(value) || serverType == SQL_BLOB)
            continue;
        // A number for a text column goes as its usual text ("2.5"), not the server's rendering.
        const bool textSlot = serverType == SQL_TEXT || serverType == SQL_VARYING;
        switch (textSlot ? QMetaType::QString : value.typeId()) {
        case QMetaType::Bool:
            if (serverType == SQL_BOOLEAN)
                break;
            // A boolean for a column of another type is sent as the integer 1 or 0.
            [[fallthrough]];
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
            // Adding 1 sets the bit that allows NULL; encodeParameter masks it off again.
            builder->setType(&status, i, SQL_INT64 + 1);
            builder->setLength(&status, i, sizeof(ISC_INT64));
            // The slot may have described a NUMERIC with scale -2; if that scale stayed, the
            // integer 12 would be read as 0.12.
            builder->setScale(&status, i, 0);
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            builder->setType(&status, i, SQL_DOUBLE + 1);
            builder->setLength(&status, i, sizeof(double));
            builder->setScale(&status, i, 0);
            break;
        // Dates, times and other types without a case travel as text, which the server converts to
        // the column's type.
        default: {
            const qsizetype length = textBytes(value).size();
            // 32765 bytes is the longest VARCHAR Firebird allows. The limit applies to the encoded
            // bytes, not to the characters of the QString.
            if (length > 32765)
                throw DatabaseError(QStringLiteral("Значение параметра слишком длинное: %1 байт.").arg(length));
            builder->setType(&status, i, SQL_VARYING + 1);
            // An empty text still declares a slot of one byte; the length written into the message
            // remains 0.
            builder->setLength(&status, i, unsigned(qMax<qsizetype>(length, 1)));
            builder->setScale(&status, i, 0);
            builder->setSubType(&status, i, 0);
            break;
        }
        }
    }
    // Changed types and lengths move the slots, so offsets and the message size have to be taken
    // from this layout and not from the described one.
    return fb::Ref<IMessageMetadata>(builder->getMetadata(&status));
}

void encodeParameter(Connection &connection, IMessageMetadata *layout, unsigned index, const QVariant &value,
                     unsigned char *message)
{
    fb::Status status;
    auto *nullFlag = reinterpret_cast<ISC_SHORT *>(message + layout->getNullOffset(&status, index));
    unsigned char *data = message + layout->getOffset(&status, index);
    if (isNullValue(value)) {
        *nullFlag = -1;
        return;
    }
    *nullFlag = 0;
    // Covers the types inputLayout sets and those it leaves to the server for a value that is not
    // NULL; a type added there needs a case here, or it ends in the exception below.
    switch (layout->getType(&status, index) & ~1u) {
    case SQL_BLOB: {
        // The blob is written first, in the same transaction as the statement, and the slot then
        // receives only its ID.
        const ISC_QUAD id = writeBlob(connection, textBytes(value));
        std::memcpy(data, &id, sizeof id);
        break;
    }
    case SQL_INT64: {
        const ISC_INT64 v = value.toLongLong();
        std::memcpy(data, &v, sizeof v);
        break;
    }
    case SQL_DOUBLE: {
        const double v = value.toDouble();
        std::memcpy(data, &v, sizeof v);
        break;
    }
    case SQL_BOOLEAN:
        *data = value.toBool() ? 1 : 0;
        break;
    case SQL_VARYING: {
        const QByteArray bytes = textBytes(value);
        // The length fits two bytes because inputLayout has already refused anything above 32765.
        const ISC_USHORT length = ISC_USHORT(bytes.size());
        std::memcpy(data, &length, sizeof length);
        std::memcpy(data + sizeof length, bytes.constData(), size_t(bytes.size()));
        break;
    }
    default:
        throw DatabaseError(QStringLiteral("Тип параметра %1 не поддерживается.").arg(index + 1));
    }
}

} // namespace

// Members end in reverse order: the cursor before the statement it runs on.
struct FirebirdQuery::Handles {
    fb::PreparedStatement statement;
    fb::Ref<IMessageMetadata> input;
    fb::Ref<IMessageMetadata> output;
    fb::ResultSet cursor;
    QList<OutputColumn> columns;
};

FirebirdQuery::FirebirdQuery(Connection &connection, const QString &sql, Blobs blobs)
    : m_connection(connection), m_handles(std::make_unique<Handles>()), m_blobs(blobs)
{
    const QByteArray text = toWindows1251(sql);
    Handles &h = *m_handles;
    fb::guarded([&] {
        fb::Status status;
        // The argument 3 is the SQL dialect, in which double quotes enclose names, as quoted table
        // and field names require.
        h.statement.reset(connection.attachment()->prepare(&status, connection.transaction(), unsigned(text.size()),
                                                           text.constData(), 3, IStatement::PREPARE_PREFETCH_METADATA));
        h.input.reset(h.statement->getInputMetadata(&status));
        h.output.reset(h.statement->getOutputMetadata(&status));
        m_hasCursor = h.statement->getFlags(&status) & IStatement::FLAG_HAS_CURSOR;
        const unsigned count = h.output->getCount(&status);
        for (unsigned i = 0; i < count; ++i) {
            m_columns.append(fromWindows1251(QByteArray(h.output->getAlias(&status, i))));
            OutputColumn column;
            column.type = h.output->getType(&status, i) & ~1u;
            column.offset = h.output->getOffset(&status, i);
            column.nullOffset = h.output->getNullOffset(&status, i);
            column.length = h.output->getLength(&status, i);
            column.charset = h.output->getCharSet(&status, i);
            column.subType = h.output->getSubType(&status, i);
            column.scale = h.output->getScale(&status, i);
            h.columns.append(column);
        }
        // The buffer and the cached offsets both belong to h.output, so that same metadata must be
        // passed whenever the server fills m_row.
        m_row.resize(qsizetype(h.output->getMessageLength(&status)));
    });
}

// Defined here because the unique_ptr can destroy Handles only where the type is complete.
FirebirdQuery::~FirebirdQuery() = default;

bool FirebirdQuery::isCursorOpen() const
{
    return bool(m_handles->cursor);
}

bool FirebirdQuery::returnsRows() const
{
    return m_hasCursor;
}

QVariantList FirebirdQuery::decodedRow() const
{
    QVariantList values;
    values.reserve(m_handles->columns.size());
    const auto *row = reinterpret_cast<const unsigned char *>(m_row.constData());
    for (const OutputColumn &column : std::as_const(m_handles->columns))
        values.append(decodeColumn(m_connection, column, row, m_blobs));
    return values;
}

// Binds the parameters and either opens the cursor (select) or runs the statement, keeping its
// one output row in m_row.
bool FirebirdQuery::start(const QVariantList &parameters)
{
    Handles &h = *m_handles;
    fb::Status status;
    const unsigned expected = h.input->getCount(&status);
    // The count has to match exactly: inputLayout and encodeParameter go through slots and
    // parameters by the same index.
    if (unsigned(parameters.size()) != expected)
        throw DatabaseError(QStringLiteral("Запросу нужно параметров: %1, передано: %2.").arg(expected).arg(parameters.size()));

    const fb::Ref<IMessageMetadata> layout = inputLayout(h.input.get(), parameters);
    QByteArray message(qsizetype(layout->getMessageLength(&status)), '\0');
    for (unsigned i = 0; i < expected; ++i)
        encodeParameter(m_connection, layout.get(), i, parameters.at(int(i)), reinterpret_cast<unsigned char *>(message.data()));
    ITransaction *transaction = m_connection.transaction();
    if (m_hasCursor) {
        // Opening a cursor brings no row yet, hence false; the rows come through fetch.
        h.cursor.reset(h.statement->openCursor(&status, transaction, layout.get(), message.data(), h.output.get(), 0));
        return false;
    }
    // Output columns without a cursor mean a single row, such as the key from INSERT with
    // RETURNING, which is in m_row as soon as execute returns.
    const bool hasOutput = !h.columns.isEmpty();
    h.statement->execute(&status, transaction, layout.get(), message.data(), hasOutput ? h.output.get() : nullptr,
                         hasOutput ? m_row.data() : nullptr);
    return hasOutput;
}

void FirebirdQuery::open(const QVariantList &parameters)
{
    // The cursor of an earlier run is closed first, so one prepared statement can be opened again
    // with other parameters.
    closeCursor();
    fb::guarded([&] {
        if (!m_hasCursor)
            throw DatabaseError(QStringLiteral("Запрос не возвращает строк."));
        start(parameters);
    });
}

bool FirebirdQuery::fetch(QVariantList &row)
{
    // After the last row, or without an open cursor, this returns false without a call to the
    // server and leaves the caller's row as it was.
    if (!m_handles->cursor)
        return false;
    return fb::guarded([&] {
        fb::Status status;
        if (m_handles->cursor->fetchNext(&status, m_row.data()) != IStatus::RESULT_OK) {
            // The end of the data closes the cursor at once, so a caller who reads to the end need
            // not call closeCursor.
            closeCursor();
            return false;
        }
        row = decodedRow();
        return true;
    });
}

void FirebirdQuery::closeCursor()
{
    m_handles->cursor.reset();
}

QVariant FirebirdQuery::readBlob(Connection &connection, const QByteArray &id, bool text)
{
    ISC_QUAD quad;
    // The ID must be exactly the bytes a query with Blobs::Ids returned; any other size is refused
    // before it is copied.
    if (id.size() != sizeof quad)
        throw DatabaseError(QStringLiteral("Неверный идентификатор большого объекта."));
    std::memcpy(&quad, id.constData(), sizeof quad);
    // The leading :: picks the helper above; without it the name would mean this class's own
    // readBlob.
    return fb::guarded([&] { return ::readBlob(connection, quad, text); });
}

QList<QVariantList> FirebirdQuery::run(const QVariantList &parameters, int maxRows)
{
    closeCursor();
    QList<QVariantList> rows;
    // True only for a statement without a cursor, whose single row is already in m_row; that row
    // is added whatever maxRows says.
    const bool hasOutput = fb::guarded([&] { return start(parameters); });
    if (hasOutput)
        rows.append(decodedRow());
    QVariantList row;
    // A negative maxRows reads everything. The limit is tested before fetching: with maxRows 2 the
    // loop stops at two rows and a third is never requested.
    while ((maxRows < 0 || rows.size() < maxRows) && fetch(row))
        rows.append(row);
    // When the limit stopped the loop the cursor is still open, so it is closed here.
    closeCursor();
    return rows;
}
