/*
 * Shows the tips of the SOVET table, editable only if editing was unlocked when the window was
 * made. One dataset on the window's own connection feeds both the text field and the navigator, so
 * the two work on the same record. Posted changes are committed after an idle time or at closing.
 * Closing first settles an unposted change, then closes the dataset and last the connection.
 */
#include "admin/USovet.h"

#include "data/Connection.h"
#include "data/Dataset.h"
#include "data/OwnConnection.h"
#include "data/ProgramState.h"
#include "data/Statement.h"
#include "widgets/RecordNavigator.h"
#include "widgets/DbRichEdit.h"
#include "widgets/ErrorBox.h"
#include "widgets/FormStyle.h"
#include "widgets/UnpostedChange.h"

#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace {

const QColor teal(0x00, 0x80, 0x80);

const QStringList navigatorHints = {
    QStringLiteral("Перейти к первому совету"),
    QStringLiteral("Перейти к предыдущему совету"),
    QStringLiteral("Перейти к следующему совету"),
    QStringLiteral("Перейти к последнему совету"),
    QStringLiteral("Добавить новый совет"),
    QStringLiteral("Удалить выбранный совет"),
    QStringLiteral("Перейти в режим редактирования"),
    QStringLiteral("Записать изменения"),
    QStringLiteral("Отменить изменения"),
};

} // namespace

TFSovet::TFSovet(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint),
      m_editing(programState().editingUnlocked)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("FSovet"));
    setWindowTitle(QStringLiteral("неВредные советы"));
    buildLayout();
    FormCreate();
}

// Defaulted here, where Connection and Dataset are complete types, which the smart pointers to
// them need for deleting.
TFSovet::~TFSovet() = default;

void TFSovet::buildLayout()
{
    applyFormStyle(this);
    setFixedSize(566, 390);
    move(160, 120);

    auto *page = new QFrame(this);
    page->setObjectName(QStringLiteral("PageControl1"));
    page->setFrameShape(QFrame::StyledPanel);
    page->setGeometry(4, 4, 558, 330);

    m_text = new DbRichEdit(page);
    m_text->setObjectName(QStringLiteral("DBRichEdit1"));
    m_text->setGeometry(6, 10, 545, 309);
    QFont tipFont(QStringLiteral("Times New Roman"));
    tipFont.setPixelSize(35);
    tipFont.setBold(true);
    tipFont.setItalic(true);
    m_text->setFont(tipFont);
    // A font has no colour, so the teal goes in through the character format, which repeats the
    // font.
    QTextCharFormat tipFormat;
    tipFormat.setFont(tipFont);
    tipFormat.setForeground(teal);
    m_text->setDefaultFormat(tipFormat);

    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("Label1"));
    m_count->setGeometry(12, 346, 120, 24);
    QPalette tealText = m_count->palette();
    tealText.setColor(QPalette::WindowText, teal);
    m_count->setPalette(tealText);

    m_navigator = new RecordNavigator(this);
    m_navigator->setObjectName(QStringLiteral("DBNavigator1"));
    m_navigator->setHints(navigatorHints);
    m_navigator->setGeometry(150, 344, 250, 28);

    m_exit = new QPushButton(QStringLiteral("Выход"), this);
    m_exit->setObjectName(QStringLiteral("BitBtn1"));
    m_exit->setGeometry(468, 344, 86, 28);
    connect(m_exit, &QPushButton::clicked, this, &TFSovet::BitBtn1Click);
}

void TFSovet::FormCreate()
{
    // If a step fails, the ones after it are skipped and their members stay unset; closeEvent
    // allows for that.
    runStep(this, [this] {
        m_connection = openOwnConnection(Connection::TransactionKind::ReadCommittedNowait);
        m_connection->setCommitWhenIdle(IdleTransactionMs);
        m_tips = std::make_unique<Dataset>(*m_connection);
        m_tips->setTableName(QStringLiteral("SOVET"));
        // Set before opening, as are the two bindings, so that the table opens in its final mode
        // with its viewers attached.
        m_tips->setReadOnly(!m_editing);
        m_text->bind(m_tips.get(), QStringLiteral("TEKST"));
        m_navigator->setDataset(m_tips.get());
        m_tips->open();
        // Asked of the server rather than of the dataset, once at opening.
        m_count->setText(Statement(*m_connection, countStatementText(QStringLiteral("SOVET")) + u' ')
                             .scalar().toString());
    });
}

void TFSovet::BitBtn1Click()
{
    close();
}

void TFSovet::closeEvent(QCloseEvent *event)
{
    // False keeps the window and its data as they are: nothing has been closed yet.
    if (!settleUnpostedChange(this, m_tips.get(),
                              QStringLiteral("Совет изменён, но изменения не записаны. Записать их?"))) {
        event->ignore();
        return;
    }
    runStep(this, [this] {
        // Either pointer is null when FormCreate failed early. The dataset is closed first because
        // it works on the connection.
        if (m_tips)
            m_tips->close();
        if (m_connection)
            m_connection->close();  // commits what was posted
    });
    // The result of the step isn't tested, so a failure while closing doesn't hold the window
    // open.
    event->accept();
}
