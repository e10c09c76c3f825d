#pragma once

#include "journal/JournalQuery.h"
#include "journal/JournalSession.h"
#include "journal/QuestionStatistics.h"

#include <QHash>
#include <QWidget>
#include <memory>

class JournalModel;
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
// while editing is unlocked. Its database work runs on a worker thread with an attachment of its own
// (JournalSession) for as long as it is open; the window answers meanwhile and shows what it reads.
class TFZhurnal : public QWidget {
    Q_OBJECT
public:
    static constexpr int HelpContext = 180;

    explicit TFZhurnal(QWidget *parent = nullptr);
    ~TFZhurnal() override;

    // Empty while the journal works; otherwise why it cannot, in Russian (also shown in the window).
    // Known once the journal has opened (opened()).
    const QString &refusal() const { return m_refusal; }
    JournalModel *model() const { return m_model; }

    bool hasOpened() const { return m_opened; }
    void applyFilter();                           // the filter controls to the table and the totals
    // Reads the journal again with the same filters (tests recorded meanwhile by any seat), keeping
    // the current row where it still is, and the statistics page's theme.
    void refresh();
    void reprintProtocol(int row);                // the protocol of the row's test in the protocol window
    // The filtered journal, all of its rows, written on the worker's thread; false when the journal
    // cannot be read. exported() tells when the file is written.
    bool exportCsv(const QString &fileName);
    bool exportPdf(const QString &fileName);
    void showStatistics(const QString &table);    // the second page for the theme's table (when read)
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

signals:
    void opened();  // the journal opened, or refused (refusal())
    void exported(const QString &failure);  // empty when the file was written

private:
    void buildLayout();
    void FormCreate();
    void journalOpened(const QString &refusal, const QString &countersProblem);
    void fillThemes(const JournalSession::Themes &themes);
    void pageShown();
    void showReading(bool reading);
    void showTotals();
    void statisticsRead(bool complete, const QList<QuestionStatistic> &statistics, const QHash<QString, QString> &texts);
    void protocolRead(const TestResult &result);
    void setExportsEnabled(bool enabled);
    bool startExport(const JournalSession::Writer &write);
    void fitColumns();
    void refuse(const QString &reason);
    QString chosenFile(const QString &title, const QString &suffix, const QString &filterText);
    JournalFilter currentFilter() const;

    std::unique_ptr<JournalSession> m_session;
    JournalModel *m_model = nullptr;
    bool m_opened = false;
    bool m_columnsFitted = false;
    int m_keptColumn = -1;       // refresh(): the column of the row to choose again once it is read
    QTimer *m_typing;
    QString m_refusal;
    QString m_countersProblem;  // why incomplete statistics counters could not be counted
    QList<QuestionStatistic> m_statistics;
};
