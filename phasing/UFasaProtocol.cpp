// "Протокол фазировки" of the shown analysis page: the form, then the print dialog or a PDF file.
#include "phasing/UFasa.h"

#include "phasing/DrawSurface.h"
#include "phasing/PhasingFields.h"
#include "phasing/PhasingProtocol.h"
#include "phasing/ProtocolForm.h"
#include "widgets/ErrorBox.h"
#include "widgets/RadioGroup.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QSettings>
#include <QTabWidget>

namespace {

// The angle stays text as typed and only loses outer spaces: " 70 " is printed as 70°.
QString angleLine(const QString &angle)
{
    return QStringLiteral("Угол максимальной чувствительности: %1°").arg(angle.trimmed());
}

// The user's own settings, where the form's particulars are remembered.
QSettings userSettings()
{
    // QSettings cannot be copied. Returning the temporary directly builds it in the caller's
    // variable.
    return QSettings(QSettings::UserScope, QStringLiteral("Merovalix"), QStringLiteral("Merovalix"));
}

} // namespace

void TFFasa::addProtocolCommand()
{
    auto *protocol = new QAction(QStringLiteral("Протокол фазировки"), this);
    protocol->setObjectName(QStringLiteral("PhasingProtocol"));
    protocol->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    // The shortcut works while the window is active, whichever child widget has the focus.
    protocol->setShortcutContext(Qt::WindowShortcut);
    connect(protocol, &QAction::triggered, this, &TFFasa::protocolClick);
    addAction(protocol);
}

// Takes a snapshot of the page shown now: picture, verdict, title, setup lines and input rows. The
// particulars stay at their defaults here, and printProtocol() fills them in.
PhasingProtocol TFFasa::phasingProtocol() const
{
    PhasingProtocol protocol;
    protocol.date = QDate::currentDate();
    protocol.picture = shownPicture()->image();
    protocol.verdict = shownVerdict();
    // For TabSheet8 the inner page is taken, so that the title search and the comparison with
    // TabSheet11 below see the page really shown.
    QWidget *page = PageControl->currentWidget() == TabSheet8 ? PageControl4->currentWidget() : PageControl->currentWidget();
    // The title label is found by name: a page called TabSheet12 is searched for a label called
    // TabSheet12Title. simplified() joins a title of several lines into one, and without such a
    // label the title stays unset.
    if (const auto *title = page->findChild<QLabel *>(page->objectName() + QStringLiteral("Title")))
        protocol.pageTitle = title->text().simplified();

    // The measured values as the page's fields hold them, voltages before currents.
    const auto measured = [&](const AnalysisPageFields &fields) {
        const QString voltages[3] = {QStringLiteral("Напряжение фазы А, В"), QStringLiteral("Напряжение фазы В, В"),
                                     QStringLiteral("Напряжение фазы С, В")};
        const QString currents[3] = {QStringLiteral("Ток фазы А, А"), QStringLiteral("Ток фазы В, А"),
                                     QStringLiteral("Ток фазы С, А")};
        // An empty first voltage entry marks a page without voltage fields, and then no voltage
        // rows are added. Each phase owns two neighbouring entries, the row's first and second
        // value: i = 1 reads entries 2 and 3.
        for (int i = 0; i < 3 && fields.voltages[0]; ++i)
            protocol.inputs.append({voltages[i], fieldText(this, fields.voltages[2 * i]),
                                    fieldText(this, fields.voltages[2 * i + 1])});
        // Currents have no such test, so each field table passed in must name all six current
        // fields.
        for (int i = 0; i < 3; ++i)
            protocol.inputs.append({currents[i], fieldText(this, fields.currents[2 * i]),
                                    fieldText(this, fields.currents[2 * i + 1])});
        // Every branch below calls measured() after filling the setup, which makes the polarity
        // note the last setup line.
        if (ticked(this, fields.polarityReversed))
            protocol.setup << QStringLiteral("Полярность трансформаторов тока изменена (к углам токов прибавлено 180°)");
    };

    // The page selects both the setup wording and the field table, and the two must stay in step.
    // A page that matches no branch leaves setup and inputs empty.
    if (page == TabSheet11) {
        protocol.setup << QStringLiteral("Реле направления мощности нулевой последовательности")
                       << QStringLiteral("Схема соединения ТН: %1, особая фаза %2").arg(Edit76->text(), Edit77->text())
                       << angleLine(fieldText(this, PhasingFields::ZeroSequence.sensitivityAngle));
        measured(PhasingFields::ZeroSequence);
    } else if (page == TabSheet12) {
        // An empty relay type is printed as "не указан", so the line never ends in a bare colon.
        const QString type = ComboBox15->currentText().trimmed();
        protocol.setup << QStringLiteral("Тип реле направления мощности: %1").arg(type.isEmpty() ? QStringLiteral("не указан") : type)
                       << QStringLiteral("Схема включения: %1").arg(chosenText(this, "RadioGroup11"))
                       << QStringLiteral("Фазируемое реле: %1").arg(chosenText(this, "RadioGroup12"))
                       << angleLine(fieldText(this, PhasingFields::Overcurrent.sensitivityAngle));
        measured(PhasingFields::Overcurrent);
    } else if (page == TabSheet13) {
        protocol.setup << QStringLiteral("Панель дистанционной защиты ЭПЗ-1636, реле сопротивления РСав")
                       << QStringLiteral("Подается на РСав только фаза подпитки: %1").arg(chosenText(this, "RadioGroup13"))
                       << angleLine(fieldText(this, PhasingFields::Epz.sensitivityAngle));
        measured(PhasingFields::Epz);
    } else if (page == TabSheet14) {
        // Only index 4 selects ШЭ-2607. Every other index, including having no choice, prints
        // ШДЭ-2801.
        const QString panel = RadioGroup15->itemIndex() == 4 ? QStringLiteral("ШЭ-2607") : QStringLiteral("ШДЭ-2801");
        protocol.setup << QStringLiteral("Панель дистанционной защиты %1, реле сопротивления РСав").arg(panel)
                       << QStringLiteral("Подается на РСав пониженное напряжение: %1").arg(chosenText(this, "RadioGroup14"))
                       << angleLine(fieldText(this, PhasingFields::She.sensitivityAngle));
        measured(PhasingFields::She);
    } else if (page == TabSheet15) {
        protocol.setup << QStringLiteral("Реле мощности обратной последовательности, метод однофазного КЗ на фазе А")
                       << angleLine(fieldText(this, PhasingFields::Rmop.sensitivityAngle));
        measured(PhasingFields::Rmop);
    }
    return protocol;
}

// Collects the page's data anew on each call, so the output follows the fields and the page as
// they are at this moment, for paper and PDF alike.
bool TFFasa::printProtocol(const ProtocolParticulars &particulars, QPrinter &printer)
{
    PhasingProtocol protocol = phasingProtocol();
    protocol.particulars = particulars;
    return printPhasingProtocol(protocol, printer);
}

// The output format and file name must be set before printing begins, since QPrinter does not
// accept changes to them while it is active.
bool TFFasa::saveProtocolAsPdf(const ProtocolParticulars &particulars, const QString &fileName)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(fileName);
    return printProtocol(particulars, printer);
}

void TFFasa::protocolClick()
{
    // A surface with an entry in verdictTexts marks an analysis page. On other pages the command
    // stops here with a hint, before anything is recalculated or asked.
    if (!verdictTexts.contains(shownPicture())) {
        showMessage(this, QStringLiteral("Протокол фазировки составляется на странице фазировки: выберите защиту "
                                         "или вкладку «Фазировка ТЗНП»."));
        return;
    }
    // The protocol shows what the fields hold now, even when "Анализ" was not pressed after the last edit.
    SpeedButton2Click();
    QSettings settings = userSettings();
    TPhasingProtocolDlg form(ProtocolParticulars::load(settings), this);
    const int outcome = form.exec();
    // Any outcome other than the two output choices ends the command before the particulars are
    // stored, so a cancelled form leaves the settings as they were.
    if (outcome != TPhasingProtocolDlg::Printer && outcome != TPhasingProtocolDlg::Pdf)
        return;
    const ProtocolParticulars particulars = form.particulars();
    // Stored before the output starts, so the entries are remembered even if the next dialog is
    // cancelled or the writing fails.
    particulars.save(settings);

    if (outcome == TPhasingProtocolDlg::Pdf) {
        QFileDialog dialog(this, QStringLiteral("Сохранить протокол фазировки"), proposedProtocolFile(QDate::currentDate()),
                           QStringLiteral("Документы PDF (*.pdf)"));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(QStringLiteral("pdf"));
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return;
        QString fileName = dialog.selectedFiles().constFirst();
        // The default suffix is added only to names without one, so another ending still has to be
        // handled: "a.txt" becomes "a.txt.pdf", while "a.PDF" stays as it is.
        if (!fileName.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
            fileName += QStringLiteral(".pdf");
        if (!saveProtocolAsPdf(particulars, fileName))
            showMessage(this, QStringLiteral("Не удалось записать протокол в файл\n%1").arg(QDir::toNativeSeparators(fileName)));
        return;
    }
    // The dialog works on this printer through a pointer and puts the user's choices into it, so
    // the printer is declared first and then passed on to printProtocol().
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    dialog.setObjectName(QStringLiteral("PrintDialog1"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (!printProtocol(particulars, printer))
        showMessage(this, QStringLiteral("Не удалось начать печать на принтере \"%1\".").arg(printer.printerName()));
}
