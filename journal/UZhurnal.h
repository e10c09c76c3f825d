#pragma once

#include "journal/JournalQuery.h"
#include "journal/QuestionStatistics.h"

#include <QWidget>
#include <memory>

class Connection;
class JournalModel;
class TFOthtot;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class QTableWidget;
class QTimer;

// "Журнал результатов": every recorded test, newest first, with filters and totals, reprints of
// protocols and exports; its second page gives the statistics of a theme's questions. Opened only
// while editing is unlocked; works on an attachment of its own for as long as it is open.
class TFZhurnal : public QWidget {
    Q_OBJECT
public:
    static constexpr int HelpContext = 180;

    explicit TFZhurnal(QWidget *parent = nullptr);
    ~TFZhurnal() override;

    // Empty while the journal works; otherwise why it cannot, in Russian (also shown in the window).
    const QString &refusal() const { return m_refusal; }
    JournalModel *model() const { return m_model; }

    void applyFilter();                           // the filter controls to the table and the totals
    // Reads the journal again with the same filters (tests recorded meanwhile by any seat), keeping
    // the current row where it still is, and the statistics page's theme.
    void refresh();
    TFOthtot *reprintProtocol(int row);           // the protocol of the row's test in the protocol window
    bool exportCsv(const QString &fileName);      // the filtered journal, all of its rows
    bool exportPdf(const QString &fileName);
    void showStatistics(const QString &table);    // the second page for the theme's table
    const QList<QuestionStatistic> &statistics() const { return m_statistics; }

    void CsvButtonClick();
    void PdfButtonClick();
    void HelpButtonClick();

    QTabWidget *Pages;
    QLineEdit *ParticipantEdit;
    QComboBox *ThemeBox;
    QCheckBox *PeriodBox;
    QDateEdit *FromDate;
    QDateEdit *ToDate;
    QTableView *JournalGrid;
    QLabel *TotalsLabel;
    QComboBox *StatThemeBox;
    QTableWidget *StatGrid;
    QLabel *StatEmptyLabel;
    QLabel *RefusalLabel;

private:
    void buildLayout();
    void FormCreate();
    void fillThemes();
    void selectResult(qint64 id, int column, int rowsRead);
    void showTotals();
    void fitColumns();
    void refuse(const QString &reason);
    QString chosenFile(const QString &title, const QString &suffix, const QString &filterText);
    JournalFilter currentFilter() const;

    std::unique_ptr<Connection> m_connection;
    JournalModel *m_model = nullptr;
    QTimer *m_typing;
    QString m_refusal;
    QString m_countersProblem;  // why incomplete statistics counters could not be counted
    QList<QuestionStatistic> m_statistics;
};
