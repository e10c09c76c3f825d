/*
 * Shows the protocol of a test as lines of text in a window, and writes the same lines to an RTF
 * file or to a printer. Both constructors pass through showLines, which keeps the lines in
 * m_lines; saving and printing read them from there and not from the text box. The button handlers
 * only run a dialog and pass its result on, so save and print can also be called without those
 * dialogs.
 */
#include "domain/UOthtot.h"

#include "data/EngineMessages.h"
#include "data/ProgramState.h"
#include "rtf/RtfWriter.h"
#include "domain/ProtocolText.h"
#include "domain/TestRecord.h"
#include "widgets/CloseKey.h"
#include "widgets/ErrorBox.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QSaveFile>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

// The columns of the protocol line up only in a font of fixed pitch.
const QString protocolFontFamily = QStringLiteral("Courier New");
constexpr int protocolPointSize = 10;

} // namespace

void TFOthtot::setRecordingNote(const QString &text)
{
    recordingNote->setText(text);
    recordingNote->setVisible(!text.isEmpty());
}

// The test ignores case: "a.RTF" stays as it is, while "a.txt" becomes "a.txt.rtf".
QString protocolFileName(const QString &chosenName)
{
    return chosenName.endsWith(QStringLiteral(".rtf"), Qt::CaseInsensitive) ? chosenName
                                                                             : chosenName + QStringLiteral(".rtf");
}

// Delegates with no lines first, so that the text box exists when FormCreate fills it from the
// program state and the test record.
TFOthtot::TFOthtot(QWidget *parent)
    : TFOthtot(QStringList(), parent)
{
    FormCreate();
}

TFOthtot::TFOthtot(const QStringList &lines, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("FOthtot"));
    // Qt deletes the window on close, so it must be created with new, and a plain pointer kept to
    // it dangles afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Отчет о тестировании"));

    // Where Courier New is not installed, Qt takes Liberation Mono, whose characters have the same
    // width, so the columns still line up.
    QFont::insertSubstitution(protocolFontFamily, QStringLiteral("Liberation Mono"));
    RichEdit1 = new QTextEdit(this);
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->setReadOnly(true);
    RichEdit1->setLineWrapMode(QTextEdit::NoWrap);
    RichEdit1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont font(protocolFontFamily, protocolPointSize);
    font.setStyleHint(QFont::TypeWriter);
    RichEdit1->setFont(font);

    recordingNote = new QLabel(this);
    recordingNote->setObjectName(QStringLiteral("recordingNote"));
    recordingNote->setWordWrap(true);
    recordingNote->hide();

    fileButton = new QPushButton(QStringLiteral("Фаил"), this);
    fileButton->setObjectName(QStringLiteral("fileButton"));
    printerButton = new QPushButton(QStringLiteral("Принтер"), this);
    printerButton->setObjectName(QStringLiteral("printerButton"));
    closeButton = new QPushButton(QStringLiteral("Закрыть"), this);
    closeButton->setObjectName(QStringLiteral("closeButton"));
    connect(fileButton, &QPushButton::clicked, this, &TFOthtot::FileClick);
    connect(printerButton, &QPushButton::clicked, this, &TFOthtot::PrinterClick);
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
    bindCloseKey(this);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(fileButton);
    buttons->addWidget(printerButton);
    buttons->addStretch();
    buttons->addWidget(closeButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(RichEdit1);
    layout->addWidget(recordingNote);
    layout->addLayout(buttons);

    const QFontMetrics metrics(font);
    // Sized from the font: 84 characters across and 36 lines down, plus fixed amounts in pixels.
    // The move below needs the new size to centre the window.
    resize(metrics.horizontalAdvance(QString(84, u'x')) + 60, metrics.lineSpacing() * 36 + 70);
    move(screen()->availableGeometry().center() - rect().center());

    showLines(lines);
}

void TFOthtot::FormCreate()
{
    showLines(protocolLines(protocolSource(programState(), testRecord())));
}

void TFOthtot::showLines(const QStringList &lines)
{
    m_lines = lines;
    RichEdit1->clear();
    // The colour survives setPlainText only because clear() has put the cursor at the start of the
    // document; otherwise Qt resets the current character format there.
    RichEdit1->setTextColor(QColor(0, 0, 128));
    RichEdit1->setPlainText(m_lines.join(u'\n'));
}

void TFOthtot::FileClick()
{
    QFileDialog dialog(this, QStringLiteral("Сохранить протокол"));
    dialog.setObjectName(QStringLiteral("SaveDialog1"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);  // the window asks itself, with Cancel
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    save(dialog.selectedFiles().constFirst());
}

QString TFOthtot::save(const QString &chosenName)
{
    const QString fileName = protocolFileName(chosenName);
    // The check is made on the final name: the dialog sees only "a" when the file to be replaced
    // is "a.rtf".
    if (QFileInfo::exists(fileName)) {
        QMessageBox question(QMessageBox::Question, applicationTitle(),
                             QStringLiteral(" Такой файл существеут!  Перезаписать?"),
                             QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, this);
        question.setDefaultButton(QMessageBox::Cancel);
        if (question.exec() != QMessageBox::Yes)
            return {};
    }
    // QSaveFile writes to a temporary file and replaces the target only in commit(), so a failed
    // write leaves an earlier file as it was.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)
        || file.write(rtfFromLines(m_lines, protocolFontFamily, protocolPointSize)) < 0
        || !file.commit()) {
        showErrorBox(this, QStringLiteral("Не удалось записать файл \"%1\": %2")
                               .arg(QDir::toNativeSeparators(fileName), russianFileError(file)));
        return {};
    }
    return fileName;
}

void TFOthtot::PrinterClick()
{
    QPrinter printer;
    QPrintDialog dialog(&printer, this);
    dialog.setObjectName(QStringLiteral("PrintDialog1"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    print(printer);
}

void TFOthtot::print(QPrinter &printer)
{
    QPainter painter;
    if (!painter.begin(&printer)) {
        showErrorBox(this, QStringLiteral("Не удалось начать печать на принтере \"%1\".").arg(printer.printerName()));
        return;
    }
    // Binding the font to the printer makes its point size count in the printer's resolution; the
    // metrics that place the lines come from the same painter.
    painter.setFont(QFont(RichEdit1->font(), painter.device()));
    const QFontMetrics metrics = painter.fontMetrics();
    const int pageHeight = painter.viewport().height();
    const QString indent(7, u' ');
    int y = 0;
    for (const QString &line : std::as_const(m_lines)) {
        // The break comes before a line that would not fit whole: with a height of 100 and a
        // spacing of 30, lines go at 0, 30 and 60, and the fourth starts a new page.
        if (y + metrics.lineSpacing() > pageHeight) {
            printer.newPage();
            y = 0;
        }
        painter.drawText(0, y + metrics.ascent(), indent + line);
        y += metrics.lineSpacing();
    }
    painter.end();
}
