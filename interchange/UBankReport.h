#pragma once

#include "interchange/BankReport.h"

#include <QWidget>

class QPlainTextEdit;
class QPushButton;

// The report that ends every import and export: what was read, stored or written, and the
// questions left out, grouped by reason with their names.
class TFBankReport : public QWidget {
    Q_OBJECT
public:
    explicit TFBankReport(const BankReport &report, QWidget *parent = nullptr);

    QPlainTextEdit *ReportText;
    QPushButton *HelpBtn;
    QPushButton *CloseBtn;
};

// Help topic of the report window (and of the export).
inline constexpr int BankReportHelpTopic = 195;
