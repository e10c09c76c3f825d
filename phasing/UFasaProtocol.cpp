// "Протокол фазировки" of the shown analysis page: the form, then the print dialog or a PDF file.
#include "phasing/UFasa.h"

#include "phasing/DrawSurface.h"
#include "phasing/PhasingProtocol.h"
#include "phasing/ProtocolForm.h"
#include "widgets/ErrorBox.h"
#include "widgets/RadioGroup.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QRadioButton>
#include <QSettings>
#include <QTabWidget>

namespace {

QString text(const QWidget *window, const char *name)
{
    if (const auto *edit = window->findChild<QLineEdit *>(QLatin1String(name)))
        return edit->text();
    return window->findChild<QComboBox *>(QLatin1String(name))->currentText();
}

bool ticked(const QWidget *window, const char *name)
{
    return window->findChild<QCheckBox *>(QLatin1String(name))->isChecked();
}

QString chosenText(const QWidget *window, const char *name)
{
    const auto *group = window->findChild<RadioGroup *>(QLatin1String(name));
    const int item = group->itemIndex();
    return item >= 0 ? group->item(item)->text().simplified() : QString();
}

QString angleLine(const QString &angle)
{
    return QStringLiteral("Угол максимальной чувствительности: %1°").arg(angle.trimmed());
}

// The user's own settings, where the form's particulars are remembered.
QSettings userSettings()
{
    return QSettings(QSettings::UserScope, QStringLiteral("Merovalix"), QStringLiteral("Merovalix"));
}

} // namespace

void TFFasa::addProtocolCommand()
{
    auto *protocol = new QAction(QStringLiteral("Протокол фазировки"), this);
    protocol->setObjectName(QStringLiteral("PhasingProtocol"));
    protocol->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    protocol->setShortcutContext(Qt::WindowShortcut);
    connect(protocol, &QAction::triggered, this, &TFFasa::protocolClick);
    addAction(protocol);
}

PhasingProtocol TFFasa::phasingProtocol() const
{
    PhasingProtocol protocol;
    protocol.date = QDate::currentDate();
    protocol.picture = shownPicture()->image();
    protocol.verdict = shownVerdict();
    QWidget *page = PageControl->currentWidget() == TabSheet8 ? PageControl4->currentWidget() : PageControl->currentWidget();
    if (const auto *title = page->findChild<QLabel *>(page->objectName() + QStringLiteral("Title")))
        protocol.pageTitle = title->text().simplified();

    const auto currents = [&](std::array<const char *, 6> names) {
        const QString quantities[3] = {QStringLiteral("Ток фазы А, А"), QStringLiteral("Ток фазы В, А"),
                                       QStringLiteral("Ток фазы С, А")};
        for (int i = 0; i < 3; ++i)
            protocol.inputs.append({quantities[i], text(this, names[2 * i]), text(this, names[2 * i + 1])});
    };
    const auto voltages = [&](std::array<const char *, 6> names) {
        const QString quantities[3] = {QStringLiteral("Напряжение фазы А, В"), QStringLiteral("Напряжение фазы В, В"),
                                       QStringLiteral("Напряжение фазы С, В")};
        for (int i = 0; i < 3; ++i)
            protocol.inputs.append({quantities[i], text(this, names[2 * i]), text(this, names[2 * i + 1])});
    };
    const auto polarity = [&](const char *box) {
        if (ticked(this, box))
            protocol.setup << QStringLiteral("Полярность трансформаторов тока изменена (к углам токов прибавлено 180°)");
    };

    if (page == TabSheet11) {
        protocol.setup << QStringLiteral("Реле направления мощности нулевой последовательности")
                       << QStringLiteral("Схема соединения ТН: %1, особая фаза %2").arg(Edit76->text(), Edit77->text())
                       << angleLine(text(this, "Edit73"));
        currents({"Edit66", "Edit68", "Edit69", "Edit70", "Edit71", "Edit72"});
        polarity("CheckBox2");
    } else if (page == TabSheet12) {
        const QString type = ComboBox15->currentText().trimmed();
        protocol.setup << QStringLiteral("Тип реле направления мощности: %1").arg(type.isEmpty() ? QStringLiteral("не указан") : type)
                       << QStringLiteral("Схема включения: %1").arg(chosenText(this, "RadioGroup11"))
                       << QStringLiteral("Фазируемое реле: %1").arg(chosenText(this, "RadioGroup12"))
                       << angleLine(Edit78->text());
        currents({"Edit81", "Edit82", "Edit83", "Edit84", "Edit85", "Edit86"});
        polarity("CheckBox4");
    } else if (page == TabSheet13) {
        protocol.setup << QStringLiteral("Панель дистанционной защиты ЭПЗ-1636, реле сопротивления РСав")
                       << QStringLiteral("Подается на РСав только фаза подпитки: %1").arg(chosenText(this, "RadioGroup13"))
                       << angleLine(text(this, "ComboBox16"));
        voltages({"Edit90", "Edit91", "Edit92", "Edit93", "Edit94", "Edit95"});
        currents({"Edit96", "Edit97", "Edit98", "Edit99", "Edit100", "Edit101"});
        polarity("CheckBox6");
    } else if (page == TabSheet14) {
        const QString panel = RadioGroup15->itemIndex() == 4 ? QStringLiteral("ШЭ-2607") : QStringLiteral("ШДЭ-2801");
        protocol.setup << QStringLiteral("Панель дистанционной защиты %1, реле сопротивления РСав").arg(panel)
                       << QStringLiteral("Подается на РСав пониженное напряжение: %1").arg(chosenText(this, "RadioGroup14"))
                       << angleLine(text(this, "Edit109"));
        voltages({"Edit103", "Edit104", "Edit105", "Edit106", "Edit107", "Edit108"});
        currents({"Edit115", "Edit116", "Edit117", "Edit118", "Edit119", "Edit120"});
        polarity("CheckBox7");
    } else if (page == TabSheet15) {
        protocol.setup << QStringLiteral("Реле мощности обратной последовательности, метод однофазного КЗ на фазе А")
                       << angleLine(text(this, "Edit112"));
        voltages({"Edit113", "Edit114", "Edit121", "Edit122", "Edit123", "Edit124"});
        currents({"Edit125", "Edit126", "Edit127", "Edit128", "Edit129", "Edit130"});
        polarity("CheckBox8");
    }
    return protocol;
}

bool TFFasa::printProtocol(const ProtocolParticulars &particulars, QPrinter &printer)
{
    PhasingProtocol protocol = phasingProtocol();
    protocol.particulars = particulars;
    return printPhasingProtocol(protocol, printer);
}

bool TFFasa::saveProtocolAsPdf(const ProtocolParticulars &particulars, const QString &fileName)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(fileName);
    return printProtocol(particulars, printer);
}

void TFFasa::protocolClick()
{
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
    if (outcome != TPhasingProtocolDlg::Printer && outcome != TPhasingProtocolDlg::Pdf)
        return;
    const ProtocolParticulars particulars = form.particulars();
    particulars.save(settings);

    if (outcome == TPhasingProtocolDlg::Pdf) {
        QFileDialog dialog(this, QStringLiteral("Сохранить протокол фазировки"), proposedProtocolFile(QDate::currentDate()),
                           QStringLiteral("Документы PDF (*.pdf)"));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(QStringLiteral("pdf"));
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return;
        QString fileName = dialog.selectedFiles().constFirst();
        if (!fileName.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
            fileName += QStringLiteral(".pdf");
        if (!saveProtocolAsPdf(particulars, fileName))
            showMessage(this, QStringLiteral("Не удалось записать протокол в файл\n%1").arg(QDir::toNativeSeparators(fileName)));
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    dialog.setObjectName(QStringLiteral("PrintDialog1"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (!printProtocol(particulars, printer))
        showMessage(this, QStringLiteral("Не удалось начать печать на принтере \"%1\".").arg(printer.printerName()));
}
