#include "journal/JournalModel.h"

#include "data/DatabaseError.h"
#include "data/FirebirdQuery.h"

#include <QTimer>

JournalModel::JournalModel(Connection &connection, QObject *parent)
    : QAbstractTableModel(parent), m_connection(connection)
{
}

JournalModel::~JournalModel() = default;

void JournalModel::setFilter(const JournalFilter &filter)
{
    m_filter = filter;
    reload();
}

// The first page is read before the view is reset, so that a failure leaves the rows shown so far.
void JournalModel::reload()
{
    const JournalSelect select = journalSelect(m_filter, m_order);
    auto cursor = std::make_unique<FirebirdQuery>(m_connection, select.sql);
    cursor->open(select.parameters);
    const QList<TestResult> page = nextPage(*cursor);
    beginResetModel();
    m_totalsCurrent = false;
    m_rows = page;
    m_cursor = std::move(cursor);
    endResetModel();
    QTimer::singleShot(0, this, [this] {
        try {
            refreshTotals();
        } catch (const DatabaseError &error) {
            emit failed(error.message());
        }
    });
}

void JournalModel::refreshTotals()
{
    if (m_totalsCurrent)
        return;
    m_totals = journalTotals(m_connection, m_filter);
    m_totalsCurrent = true;
    emit totalsChanged();
}

QList<TestResult> JournalModel::nextPage(FirebirdQuery &cursor)
{
    QList<TestResult> page;
    QVariantList row;
    while (page.size() < PageSize && cursor.fetch(row))
        page << journalRow(row);
    return page;
}

void JournalModel::readPage()
{
    if (!m_cursor)
        return;
    const QList<TestResult> page = nextPage(*m_cursor);
    if (page.isEmpty())
        return;
    beginInsertRows({}, int(m_rows.size()), int(m_rows.size() + page.size() - 1));
    m_rows << page;
    endInsertRows();
}

int JournalModel::rowCount(const QModelIndex &parent) const
{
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
    return !parent.isValid() && m_cursor && m_cursor->isCursorOpen();
}

void JournalModel::fetchMore(const QModelIndex &parent)
{
    if (parent.isValid())
        return;
    try {
        readPage();
    } catch (const DatabaseError &error) {
        m_cursor.reset();
        emit failed(error.message());
    }
}

void JournalModel::sort(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= int(JournalColumn::Count))
        return;
    m_order = {JournalColumn(column), order == Qt::DescendingOrder};
    try {
        reload();
    } catch (const DatabaseError &error) {
        emit failed(error.message());
    }
}
