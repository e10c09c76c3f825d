// The protocol window: its text, saving as RTF (read back with unrtf), the overwrite question and
// printing to a PDF file (read back with pdftotext).
#include "app/UTarvo_IB.h"
#include "data/ProgramState.h"
#include "support/MainWindowControls.h"
#include "support/ModalDialogs.h"
#include "support/TestDatabase.h"
#include "domain/TestRecord.h"
#include "domain/UOthtot.h"

#include <QAction>
#include <QDate>

#include <QFile>
#include <QFileDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

namespace {

// A tool that cannot start, runs past 30 seconds or exits with an error gives back a text such as
// "<unrtf failed: ...>" in place of its output. The callers' comparisons then fail and print that
// text, so the cause is visible in the test log.
QString runTool(const QString &program, const QStringList &arguments, bool windows1251 = false)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QStringLiteral("<%1 failed: %2>").arg(program, QString::fromLocal8Bit(process.readAllStandardError()));
    const QByteArray out = process.readAllStandardOutput();
    if (windows1251) {
        QStringDecoder decoder("windows-1251");
        return decoder.decode(out);
    }
    return QString::fromUtf8(out);
}

// A missing or unreadable file gives an empty array, so the startsWith() checks on saved files
// fail plainly instead of needing a separate existence check.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    // The QFile closes and flushes when the function returns, so the bytes are on disk before the
    // caller saves over them. QVERIFY leaves only this helper: the failure is recorded, but the
    // calling test goes on.
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

class ProtocolWindowTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void windowShowsTheLines();
    void dateOfTheMainWindow();
    void dateIgnoresTheLocale_data();
    void dateIgnoresTheLocale();
    void textIsComposedOnceWhenOpened();
    void savedFileReadsBackAsTheLines();
    void fileNameGetsRtfOnce_data();
    void fileNameGetsRtfOnce();
    void overwriteQuestion_data();
    void overwriteQuestion();
    void fileButtonSavesTheChosenName();
    void unwritableFileIsReported();
    void printedLinesHaveSevenBlanks();

private:
    // One directory serves all test functions and data rows, and files written by one are still
    // there for the next. Each test that uses it therefore needs a file name of its own, or save()
    // would meet an existing file and ask its overwrite question.
    QTemporaryDir m_dir;
};

// Runs before every test function and every data row. State and record are global, so both are
// replaced by fresh ones before being filled; otherwise a change such as the surname set in
// textIsComposedOnceWhenOpened would leak into later tests.
void ProtocolWindowTest::init()
{
    QVERIFY(m_dir.isValid());
    ProgramState &state = programState();
    state = ProgramState{};
    state.currentThemeTitle = QStringLiteral("Релейная защита и автоматика (Простые устройства)");
    state.startDate = QStringLiteral("16.12.2026");
    TestRecord &r = testRecord();
    r = TestRecord{};
    r.surname = QStringLiteral("Иванов");
    r.givenName = QStringLiteral("Пётр");
    // The missing patronymic covers a label with nothing after it: its padding blanks have to
    // survive on screen, and they vanish at the end of a printed line.
    r.patronymic = QString();
    // Braces, and the backslash in the position below, are control characters in RTF. They come
    // back unchanged in savedFileReadsBackAsTheLines only if the writer escapes them.
    r.placeOfWork = QStringLiteral("Служба РЗА, ПС «Южная» {2}");
    r.position = QStringLiteral("инженер\\мастер");
    r.protocolGrade = QStringLiteral("ЭКЗАМЕН НЕ СДАН !");
    r.protocolCount = QStringLiteral("10");
    r.protocolCorrect = QStringLiteral("5");
    r.protocolTime = QStringLiteral("10:0");
    r.registrationNumber = QStringLiteral("261216953");
}

void ProtocolWindowTest::windowShowsTheLines()
{
    TFOthtot window;
    QCOMPARE(window.windowTitle(), QStringLiteral("Отчет о тестировании"));
    QVERIFY(window.RichEdit1->isReadOnly());
    QCOMPARE(window.fileButton->text(), QStringLiteral("Фаил"));
    QCOMPARE(window.printerButton->text(), QStringLiteral("Принтер"));
    QCOMPARE(window.closeButton->text(), QStringLiteral("Закрыть"));
    const QStringList shown = window.RichEdit1->toPlainText().split(u'\n');
    QCOMPARE(shown.size(), 34);
    // The text box and lines() must agree line for line, empty lines included, because the saving
    // and printing tests take lines() as their expected text.
    QCOMPARE(shown, window.lines());
    QCOMPARE(shown[13], QStringLiteral("            Фамилие:                       Иванов"));
    QCOMPARE(shown[15], QStringLiteral("            Отчество:                      "));
    QCOMPARE(shown[23], QStringLiteral("            Время тестирования (Мин.):         10:0"));
}

// The date line of a protocol opened from the main window; the next test runs it under other locales.
void ProtocolWindowTest::dateOfTheMainWindow()
{
    TestDatabase db(1);
    TFTarvoIB main(db.directory());
    const TFTarvoIBForm ui = formOf(main);
    ui.actionProtocol->trigger();
    // The protocol window is looked up as a child of the main window, which keeps ownership, so
    // the test does not delete it.
    auto *protocol = main.findChild<TFOthtot *>();
    QVERIFY(protocol);
    // Index 33 is the last of the 34 lines; value() gives an empty string if the protocol is
    // shorter, which fails the comparison instead of reading out of range. The expected date is
    // today's, not the 16.12.2026 that init() put in the state.
    QCOMPARE(protocol->lines().value(33),
             QStringLiteral("                ") + QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
}

void ProtocolWindowTest::dateIgnoresTheLocale_data()
{
    QTest::addColumn<QString>("locale");
    QTest::newRow("C") << "C";
    QTest::newRow("Russian") << "ru_RU.UTF-8";
    QTest::newRow("American") << "en_US.UTF-8";
}

// A process takes its locale from the environment when it starts, so each row runs this same
// executable again with the name of the one test function to execute.
void ProtocolWindowTest::dateIgnoresTheLocale()
{
    QFETCH(QString, locale);
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // LC_ALL outranks LC_TIME, which outranks LANG. Setting all three keeps a value inherited from
    // the developer's shell from deciding the row.
    for (const char *variable : {"LC_ALL", "LC_TIME", "LANG"})
        environment.insert(QString::fromLatin1(variable), locale);
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("dateOfTheMainWindow")});
    QVERIFY(child.waitForFinished(120000));
    // A QtTest program exits with the number of failed tests, so 0 means the date was right;
    // otherwise the child's own log becomes the failure message.
    QVERIFY2(child.exitCode() == 0, child.readAllStandardOutput().constData());
}

void ProtocolWindowTest::textIsComposedOnceWhenOpened()
{
    TFOthtot window;
    // The record changes while the first window is open. That window must keep the old surname,
    // and only one opened afterwards shows the new one.
    testRecord().surname = QStringLiteral("Сидоров");
    QVERIFY(window.RichEdit1->toPlainText().contains(QStringLiteral("Иванов")));
    TFOthtot second;
    QVERIFY(second.RichEdit1->toPlainText().contains(QStringLiteral("Сидоров")));
}

void ProtocolWindowTest::savedFileReadsBackAsTheLines()
{
    TFOthtot window;
    const QString written = window.save(m_dir.filePath(QStringLiteral("протокол")));
    QCOMPARE(written, m_dir.filePath(QStringLiteral("протокол.rtf")));
    QVERIFY(fileBytes(written).startsWith("{\\rtf1"));

    // unrtf prints the Windows-1251 bytes of the document's code page.
    const QString text = runTool(QStringLiteral("unrtf"), {QStringLiteral("--text"), written}, true);
    QStringList lines = text.split(u'\n');
    // unrtf puts its own heading above a ruler of dashes, and the protocol starts on the line
    // after it.
    const qsizetype ruler = lines.indexOf(QStringLiteral("-----------------"));
    QVERIFY2(ruler >= 0, qPrintable(text));
    lines = lines.mid(ruler + 1);
    // Empty lines at the very end are dropped on both sides, since their number depends on how the
    // tool ends its output. Empty lines inside the text still count.
    while (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    QStringList expected = window.lines();
    while (expected.constLast().isEmpty())
        expected.removeLast();
    // The sizes are compared first because the loop indexes both lists; a mismatch leaves the test
    // here.
    QCOMPARE(lines.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i)
        QVERIFY2(lines[i] == expected[i],
                 qPrintable(QStringLiteral("line %1: [%2] instead of [%3]").arg(i + 1).arg(lines[i], expected[i])));
}

// Only an ending of .rtf counts, in either case, and it is kept as typed. Any other extension
// stays part of the name, so report.txt becomes report.txt.rtf.
void ProtocolWindowTest::fileNameGetsRtfOnce_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("written");
    QTest::newRow("plain name") << "report" << "report.rtf";
    QTest::newRow("ends in .rtf") << "report.rtf" << "report.rtf";
    QTest::newRow("ends in .RTF") << "REPORT.RTF" << "REPORT.RTF";
    QTest::newRow("other extension") << "report.txt" << "report.txt.rtf";
    QTest::newRow("rtf inside the name") << "report.rtf.old" << "report.rtf.old.rtf";
}

void ProtocolWindowTest::fileNameGetsRtfOnce()
{
    QFETCH(QString, chosen);
    QFETCH(QString, written);
    QCOMPARE(protocolFileName(chosen), written);
    // A directory for each row: "report" and "report.rtf" both end up as report.rtf, and in a
    // shared directory the second row would run into the overwrite question.
    QTemporaryDir dir;
    TFOthtot window;
    const QString path = window.save(dir.filePath(chosen));
    QCOMPARE(path, dir.filePath(written));
    QVERIFY(QFile::exists(path));
    QVERIFY(!QFile::exists(path + QStringLiteral(".rtf")));
}

void ProtocolWindowTest::overwriteQuestion_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("overwritten");
    QTest::newRow("Yes") << int(QMessageBox::Yes) << true;
    QTest::newRow("No") << int(QMessageBox::No) << false;
    QTest::newRow("Cancel") << int(QMessageBox::Cancel) << false;
}

void ProtocolWindowTest::overwriteQuestion()
{
    QFETCH(int, answer);
    QFETCH(bool, overwritten);
    const QString path = m_dir.filePath(QStringLiteral("existing.rtf"));
    writeFile(path, "earlier content");
    TFOthtot window;
    window.show();
    QString question;
    // The answer is arranged before save(), because the question comes up inside that call and
    // holds it until a button is pressed.
    answerMessageBox(QMessageBox::StandardButton(answer), &question);
    const QString written = window.save(path);
    QCOMPARE(question, QStringLiteral(" Такой файл существеут!  Перезаписать?"));
    // Only Yes returns a path and replaces the bytes. No and Cancel both return an empty string
    // and leave "earlier content" in place.
    QCOMPARE(written.isEmpty(), !overwritten);
    QCOMPARE(fileBytes(path) == "earlier content", !overwritten);
    QVERIFY(window.isVisible());
}

void ProtocolWindowTest::fileButtonSavesTheChosenName()
{
    TFOthtot window;
    window.show();
    const QString chosen = m_dir.filePath(QStringLiteral("через диалог"));
    // Set up before the click, as the click does not return until the file dialog has closed.
    whenModalOpens([chosen](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        if (!dialog)
            return;
        QVERIFY(dialog->nameFilters().isEmpty() || dialog->nameFilters() == QStringList{QStringLiteral("All Files (*)")});
        // The dialog adds no suffix itself, so the .rtf found below comes from the window's own
        // saving.
        QCOMPARE(dialog->defaultSuffix(), QString());
        dialog->selectFile(chosen);
        // accept() is protected in QFileDialog, so it is invoked by name as a slot; reject()
        // further down can be called directly.
        QMetaObject::invokeMethod(dialog, "accept");
    });
    QTest::mouseClick(window.fileButton, Qt::LeftButton);
    QVERIFY(QFile::exists(chosen + QStringLiteral(".rtf")));

    // Cancelling the dialog writes nothing.
    const QString other = m_dir.filePath(QStringLiteral("отказ"));
    whenModalOpens([other](QWidget *modal) {
        if (auto *dialog = qobject_cast<QFileDialog *>(modal)) {
            // A name is selected even though the dialog is cancelled, so a handler that ignored
            // the cancel would have a file to write and be noticed.
            dialog->selectFile(other);
            dialog->reject();
        }
    });
    QTest::mouseClick(window.fileButton, Qt::LeftButton);
    QVERIFY(!QFile::exists(other + QStringLiteral(".rtf")));
}

void ProtocolWindowTest::unwritableFileIsReported()
{
    TFOthtot window;
    window.show();
    QString message;
    answerMessageBox(QMessageBox::Ok, &message);
    // The folder in this path does not exist, so opening the file fails whatever rights the user
    // running the test has.
    const QString written = window.save(m_dir.filePath(QStringLiteral("нет такой папки/протокол")));
    QVERIFY(written.isEmpty());
    QVERIFY2(message.contains(QStringLiteral("протокол.rtf")), qPrintable(message));
    QVERIFY(window.isVisible());
}

void ProtocolWindowTest::printedLinesHaveSevenBlanks()
{
    TFOthtot window;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString pdf = m_dir.filePath(QStringLiteral("protocol.pdf"));
    printer.setOutputFileName(pdf);
    // Without margins pdftotext counts the columns of the fixed-pitch font from the page's edge.
    printer.setPageMargins(QMarginsF(0, 0, 0, 0));
    window.print(printer);
    QVERIFY(fileBytes(pdf).startsWith("%PDF"));

    // pdftotext takes the character width in points. The font is measured for the printer, in its
    // dots, and converted: an advance of 120 dots at 1200 dots per inch is 120 * 72 / 1200 = 7.2
    // points.
    const qreal pitch = QFontMetricsF(QFont(window.RichEdit1->font(), &printer)).horizontalAdvance(u'x')
        * 72.0 / printer.resolution();
    const QString text = runTool(QStringLiteral("pdftotext"),
                                 {QStringLiteral("-layout"), QStringLiteral("-fixed"), QString::number(pitch, 'f', 3),
                                  pdf, QStringLiteral("-")});
    QStringList printed = text.split(u'\n');
    // pdftotext separates pages with a form feed, which would otherwise stick to the first line of
    // the next page and spoil its comparison.
    for (QString &line : printed)
        line.remove(u'\f');
    // The empty lines before the first printed one are not in the text.
    const QStringList &lines = window.lines();
    // The first printed line, indented by seven blanks, anchors the comparison; every later line
    // is expected at a fixed distance from it.
    const qsizetype first = printed.indexOf(QString(7, u' ') + lines[5]);
    QVERIFY2(first >= 0, qPrintable(text));
    for (qsizetype i = 5; i < lines.size(); ++i) {
        QString expected = lines[i].isEmpty() ? QString() : QString(7, u' ') + lines[i];
        while (expected.endsWith(u' '))  // blanks at the end of a line leave no trace
            expected.chop(1);
        const QString got = printed.value(first + i - 5);
        QVERIFY2(got == expected,
                 qPrintable(QStringLiteral("line %1: [%2] instead of [%3]").arg(i + 1).arg(got, expected)));
    }
}

// The generated main() hands the command line to QtTest, which is what lets dateIgnoresTheLocale
// run a single function in its child process.
QTEST_MAIN(ProtocolWindowTest)
#include "test_protocol_window.moc"
