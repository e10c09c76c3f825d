/*
 * Presents journal rows to a view while a JournalSession reads them page by page. setFilter and
 * sort start a new select and remember its number; pageRead and the totals handler drop answers
 * bearing another number. The first page replaces the rows, later ones, asked for through
 * fetchMore, are appended. m_reading covers the wait for a first page and m_fetching the wait for
 * a further one.
 */
#include "journal/JournalModel.h"

JournalModel::JournalModel(JournalSession &session, QObject *parent)
    : QAbstractTableModel(parent), m_session(session)
{
    connect(&session, &JournalSession::pageRead, this, &JournalModel::pageRead);
    connect(&session, &JournalSession::totalsRead, this, [this](int select, const JournalTotals &totals) {
        if (select != m_select)
            return;
        m_totals = totals;
        m_totalsCurrent = true;
        emit totalsChanged();
    });
    // A failed read ends the reading; the rows read so far stay.
    connect(&session, &JournalSession::failed, this, [this] {
        m_fetching = false;
        m_more = false;
        setReading(false);
    });
}

JournalModel::~JournalModel() = default;

void JournalModel::setFilter(const JournalFilter &filter, qint64 keepId, int keepRows)
{
    m_filter = filter;
    m_keptId = keepId;
    m_totalsCurrent = false;
    // A page still on its way for the old select will be dropped by its number and so could not
    // clear this flag; left set, it would block fetchMore for good.
    m_fetching = false;
    m_select = m_session.select(m_filter, m_order, keepId, keepRows);
    setReading(true);
}

void JournalModel::setReading(bool reading)
{
    // Signals changes only, so two filters in quick succession announce the start of reading once.
    if (m_reading == reading)
        return;
    m_reading = reading;
    emit readingChanged(reading);
}

void JournalModel::pageRead(int select, const QList<TestResult> &rows, bool first, bool more)
{
    if (select != m_select)
        return;
    m_more = more;
    if (first) {
        beginResetModel();
        m_rows = rows;
        endResetModel();
        // Follows the reset, so listeners already find the new rows, and rowOfKept searches them.
        setReading(false);
        return;
    }
    m_fetching = false;
    // beginInsertRows needs a last row not before the first, which an empty page cannot give.
    if (rows.isEmpty())
        return;
    // The last row is inclusive: with 50 rows held and 20 arriving, rows 50 to 69 are inserted.
    beginInsertRows({}, int(m_rows.size()), int(m_rows.size() + rows.size() - 1));
    m_rows << rows;
    endInsertRows();
}

int JournalModel::rowOfKept() const
{
    // An id of 0 means that no test was asked for, and the loop is then not entered.
    for (int row = 0; m_keptId != 0 && row < m_rows.size(); ++row) {
        if (m_rows.at(row).id == m_keptId)
            return row;
    }
    return -1;
}
int JournalModel::rowCount(const QModelIndex &parent) const
{
    // A table has no child rows, so a valid parent has none.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int JournalModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(JournalColumn::Count);
}

QVariant JournalModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const auto column = JournalColumn(index.column());
    if (role == Qt::DisplayRole)
        return journalCellText(m_rows.at(index.row()), column);
    if (role == Qt::TextAlignmentRole) {
        switch (column) {
        case JournalColumn::Asked:
        case JournalColumn::Answered:
        case JournalColumn::Right:
        case JournalColumn::ShareRight:
        case JournalColumn::Time:
            return int(Qt::AlignRight | Qt::AlignVCenter);
        default:
            return int(Qt::AlignLeft | Qt::AlignVCenter);
        }
    }
    return {};
}

QVariant JournalModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return journalColumnTitle(JournalColumn(section));
    return QAbstractTableModel::headerData(section, orientation, role);
}

bool JournalModel::canFetchMore(const QModelIndex &parent) const
{
    // While a first page is awaited, m_more still describes the old rows, hence the check of
    // m_reading.
    return !parent.isValid() && m_more && !m_fetching && !m_reading;
}

// The page comes later (pageRead); the view asks again once it has.
void JournalModel::fetchMore(const QModelIndex &parent)
{
    if (!canFetchMore(parent))
        return;
    m_fetching = true;
    m_session.fetchMore(m_select);
}

void JournalModel::sort(int column, Qt::SortOrder order)
{
    // Qt uses column -1 for "no sorting"; the current order is then kept.
    if (column < 0 || column >= int(JournalColumn::Count))
        return;
    m_order = {JournalColumn(column), order == Qt::DescendingOrder};
    // Starts again from the first page and without a kept test, so rowOfKept returns -1
    // afterwards.
    setFilter(m_filter);
}
