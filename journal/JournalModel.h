#pragma once

#include "journal/JournalQuery.h"
#include "journal/JournalSession.h"

#include <QAbstractTableModel>

// The journal's rows for a filter, as the session reads them on its worker thread a page at a time
// as the view scrolls, so that the first page shows at once however long the journal is. Sorting a
// column asks the database for that order. A newer filter or order supersedes one still being read.
class JournalModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int PageSize = JournalSession::PageSize;

    explicit JournalModel(JournalSession &session, QObject *parent = nullptr);
    ~JournalModel() override;

    // Asks for the first page for the filter and the current order; the rows shown stay until it
    // comes (reset). The totals, which read every row of the filter, follow (totalsChanged). With
    // keepId, pages are read on up to keepRows rows to find that test again (rowOfKept()).
    void setFilter(const JournalFilter &filter, qint64 keepId = 0, int keepRows = 0);
    const JournalFilter &filter() const { return m_filter; }
    const JournalOrder &order() const { return m_order; }
    bool totalsAreCurrent() const { return m_totalsCurrent; }
    const JournalTotals &totals() const { return m_totals; }
    const TestResult &result(int row) const { return m_rows.at(row); }
    // Whether the rows of the latest filter are still being read.
    bool isReading() const { return m_reading; }
    // The row of the test asked to be kept by the latest setFilter, or -1.
    int rowOfKept() const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

signals:
    void readingChanged(bool reading);
    void totalsChanged();

private:
    void pageRead(int select, const QList<TestResult> &rows, bool first, bool more);
    void setReading(bool reading);

    JournalSession &m_session;
    JournalFilter m_filter;
    JournalOrder m_order;
    JournalTotals m_totals;
    bool m_totalsCurrent = false;
    bool m_reading = false;
    bool m_fetching = false;
    bool m_more = false;
    int m_select = 0;
    qint64 m_keptId = 0;
    QList<TestResult> m_rows;
};
