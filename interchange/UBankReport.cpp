/*
 * Shows a finished BankReport as read-only text in a window of its own. The constructor does all
 * the work: it turns the report into lines once and keeps no reference to it, so the caller's
 * report may go away afterwards. Closing the window also destroys it.
 */
#include "interchange/UBankReport.h"

#include "widgets/CloseKey.h"
#include "widgets/FormStyle.h"
#include "widgets/HelpViewer.h"

#include <QPlainTextEdit>
#include <QPushButton>

TFBankReport::TFBankReport(const BankReport &report, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    // The window deletes itself when closed, so it must be created with new, and a pointer kept to
    // it dangles after that unless it is a QPointer.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("FBankReport"));
    setWindowTitle(report.kind == BankReport::Kind::Import ? QStringLiteral("Отчёт об импорте вопросов")
                                                           : QStringLiteral("Отчёт об экспорте темы"));
    applyFormStyle(this);
    setFixedSize(600, 420);

    ReportText = new QPlainTextEdit(this);
    ReportText->setObjectName(QStringLiteral("ReportText"));
    ReportText->setReadOnly(true);
    ReportText->setGeometry(8, 8, 584, 366);
    ReportText->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Set as plain text, so that "<" or "&" in a question's name appears as typed.
    ReportText->setPlainText(report.lines().join(u'\n'));

    HelpBtn = new QPushButton(QStringLiteral("Справка"), this);
    HelpBtn->setObjectName(QStringLiteral("HelpBtn"));
    HelpBtn->setGeometry(8, 382, 108, 30);
    CloseBtn = new QPushButton(QStringLiteral("Закрыть"), this);
    CloseBtn->setObjectName(QStringLiteral("CloseBtn"));
    CloseBtn->setGeometry(484, 382, 108, 30);
    CloseBtn->setDefault(true);
    connect(HelpBtn, &QPushButton::clicked, this, [] { showHelpTopic(BankReportHelpTopic); });
    bindHelpKey(this, [] { showHelpTopic(BankReportHelpTopic); });
    connect(CloseBtn, &QPushButton::clicked, this, &QWidget::close);
    bindCloseKey(this);
    centreOnScreen(this);
}
