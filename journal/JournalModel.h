#pragma once

#include "journal/JournalQuery.h"

#include <QAbstractTableModel>
#include <memory>

class Connection;
class FirebirdQuery;

// The journal's rows for a filter, read from an open cursor a page at a time as the view scrolls,
// so that the first page shows at once however long the journal is. Sorting a column asks the
// database for that order.
class JournalModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int PageSize = 100;

    explicit JournalModel(Connection &connection, QObject *parent = nullptr);
    ~JournalModel() override;

    // Reads the first page for the filter and the current order. Throws DatabaseError. The totals,
    // which read every row of the filter, follow once the page is shown (totalsChanged).
    void setFilter(const JournalFilter &filter);
    const JournalFilter &filter() const { return m_filter; }
    const JournalOrder &order() const { return m_order; }
    // Reads the totals of the filter unless they are current. Throws DatabaseError.
    void refreshTotals();
    bool totalsAreCurrent() const { return m_totalsCurrent; }
    const JournalTotals &totals() const { return m_totals; }
    const TestResult &result(int row) const { return m_rows.at(row); }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

signals:
    // A failure while reading, in Russian; the rows read so far stay.
    void failed(const QString &message);
    void totalsChanged();

private:
    void reload();
    void readPage();
    static QList<TestResult> nextPage(FirebirdQuery &cursor);

    Connection &m_connection;
    JournalFilter m_filter;
    JournalOrder m_order;
    JournalTotals m_totals;
    bool m_totalsCurrent = false;
    QList<TestResult> m_rows;
    std::unique_ptr<FirebirdQuery> m_cursor;
};
