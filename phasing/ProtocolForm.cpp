/*
 * Asks for the protocol's particulars and reports through the dialog's result code which output
 * was chosen. The constructor fills the edits from the values passed in; after the dialog closes,
 * the caller reads them back with particulars(). Nothing is printed or stored here.
 */
#include "phasing/ProtocolForm.h"

#include "widgets/FormStyle.h"
#include "widgets/HelpViewer.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TPhasingProtocolDlg::TPhasingProtocolDlg(const ProtocolParticulars &particulars, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("PhasingProtocolDlg"));
    setWindowTitle(QStringLiteral("Протокол фазировки"));
    applyFormStyle(this);

    auto *fields = new QFormLayout;
    // The edits are created in the order in which they are shown, because the tab order follows
    // creation.
    objectEdit = field("ObjectEdit", particulars.object);
    connectionEdit = field("ConnectionEdit", particulars.connection);
    panelEdit = field("PanelEdit", particulars.panel);
    checkedByEdit = field("CheckedByEdit", particulars.checkedBy);
    fields->addRow(QStringLiteral("Объект:"), objectEdit);
    fields->addRow(QStringLiteral("Присоединение:"), connectionEdit);
    fields->addRow(QStringLiteral("Панель:"), panelEdit);
    fields->addRow(QStringLiteral("Проверил:"), checkedByEdit);

    auto *buttons = new QDialogButtonBox;
    auto *print = buttons->addButton(QStringLiteral("Печать..."), QDialogButtonBox::AcceptRole);
    print->setObjectName(QStringLiteral("PrintButton"));
    auto *pdf = buttons->addButton(QStringLiteral("В файл PDF..."), QDialogButtonBox::AcceptRole);
    pdf->setObjectName(QStringLiteral("PdfButton"));
    auto *cancel = buttons->addButton(QStringLiteral("Отмена"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("CancelButton"));
    auto *help = buttons->addButton(QStringLiteral("Справка"), QDialogButtonBox::HelpRole);
    help->setObjectName(QStringLiteral("HelpButton"));
    // Each button has its own outcome; the box's accepted() would not tell them apart.
    connect(print, &QPushButton::clicked, this, &TPhasingProtocolDlg::PrintClick);
    connect(pdf, &QPushButton::clicked, this, &TPhasingProtocolDlg::PdfClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, &TPhasingProtocolDlg::HelpClick);
    // Enter in a field therefore chooses printing.
    print->setDefault(true);

    // The help key takes the same path as the help button.
    bindHelpKey(this, [this] { HelpClick(); });

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(buttons);
    // The height comes from the size hint, so this has to follow the filling of the layout.
    resize(460, sizeHint().height());
}

QLineEdit *TPhasingProtocolDlg::field(const char *name, const QString &text)
{
    auto *edit = new QLineEdit(text, this);
    edit->setObjectName(QLatin1String(name));
    // The limit also cuts a longer text that was passed in.
    edit->setMaxLength(200);
    return edit;
}

ProtocolParticulars TPhasingProtocolDlg::particulars() const
{
    // The order must match the members of ProtocolParticulars, as all four are strings and a swap
    // would still compile. Text of spaces alone becomes empty, which also drops the name from the
    // signature line.
    return {objectEdit->text().trimmed(), connectionEdit->text().trimmed(), panelEdit->text().trimmed(),
            checkedByEdit->text().trimmed()};
}

void TPhasingProtocolDlg::PrintClick()
{
    // The result is 1, the same number as QDialog::Accepted, while Pdf is 2. Callers should
    // compare with the Output values, since a test for Accepted would miss the PDF choice.
    done(Printer);
}

void TPhasingProtocolDlg::PdfClick()
{
    done(Pdf);
}

void TPhasingProtocolDlg::HelpClick()
{
    // Leaves the form open, with its result not yet set.
    showHelpTopic(ProtocolHelpContext);
}
