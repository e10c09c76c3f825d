// "Протокол фазировки": the printed page read back with pdftotext and pdfimages, the form and
// the particulars it remembers.
#include "phasing/DrawSurface.h"
#include "phasing/PhasingProtocol.h"
#include "phasing/ProtocolForm.h"
#include "phasing/UFasa.h"
#include "support/ModalDialogs.h"
#include "widgets/RadioGroup.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {

// Returns what the tool prints, or a text starting with "<" and holding its error output when it
// cannot start, exceeds 30 seconds or exits with a nonzero code. Callers do not test for this: the
// failure text does not contain what they look for, so their own checks fail.
QString runTool(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QStringLiteral("<%1 failed: %2>").arg(program, QString::fromLocal8Bit(process.readAllStandardError()));
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Searches all nested children by type and object name. A missing control aborts the run, so
// callers may use the result without a null check.
template<typename T> T *child(QWidget *window, const QString &name)
{
    T *found = window->findChild<T *>(name);
    if (!found)
        qFatal("no control %s", qPrintable(name));
    return found;
}

// Must open the same store as the form, since the tests read back here what the form saved.
QSettings userSettings()
{
    return QSettings(QSettings::UserScope, QStringLiteral("Merovalix"), QStringLiteral("Merovalix"));
}

// The angle brackets and the ampersand are deliberate input: if they were taken as markup and not
// as plain text, the object name would not come back whole from the page.
const ProtocolParticulars Particulars{QStringLiteral("ПС 110 кВ «Северная» <А&Б>"), QStringLiteral("ВЛ 110 кВ Лесная-1"),
                                      QStringLiteral("Панель ДЗ №3"), QStringLiteral("Иванов И. И.")};

} // namespace

// Each test, and each row of a data table, gets a new window from init. The temporary folder and
// the settings last for the whole run, so what one test stores is seen by the next.
class TestPhasingProtocol : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void commandInTheContextMenuWithCtrlP();
    void pdfHoldsTheWholeProtocol_data();
    void pdfHoldsTheWholeProtocol();
    void formRemembersTheParticulars();
    void schemePageHasNoProtocol();
    void proposedFileIsDatedInTheDocumentsFolder();

private:
    std::unique_ptr<TFFasa> window;
    QTemporaryDir dir;
};

void TestPhasingProtocol::initTestCase()
{
    // The remembered particulars go to a test folder, never to the user's own settings.
    QStandardPaths::setTestModeEnabled(true);
    // Created only after test mode is on, so that it resolves to the test folder. Clearing it
    // drops what an earlier run remembered, which the test of the empty form depends on.
    QSettings settings = userSettings();
    settings.clear();
    QVERIFY(settings.fileName().contains(QStringLiteral("qttest")));
}

void TestPhasingProtocol::init()
{
    window = std::make_unique<TFFasa>();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
}

void TestPhasingProtocol::cleanup()
{
    window.reset();
}

void TestPhasingProtocol::commandInTheContextMenuWithCtrlP()
{
    auto *command = child<QAction>(window.get(), "PhasingProtocol");
    QCOMPARE(command->text(), QStringLiteral("Протокол фазировки"));
    QCOMPARE(command->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
    // Both checks are needed: under ActionsContextMenu the menu is built from the window's own
    // action list, so the command shows up only if it was added there.
    QVERIFY(window->actions().contains(command));
    QCOMPARE(window->contextMenuPolicy(), Qt::ActionsContextMenu);
}

void TestPhasingProtocol::pdfHoldsTheWholeProtocol_data()
{
    QTest::addColumn<int>("selectorItem");
    // An empty name leaves the polarity boxes alone, and the polarity sentence is then not looked
    // for.
    QTest::addColumn<QString>("polarityBox");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("setup");  // a line of the scheme and relay type
    QTest::addColumn<int>("inputRows");
    QTest::newRow("ТЗНП") << 0 << "" << "Фазировка реле мощности ТЗНП" << "Схема соединения ТН: 1, особая фаза Uао" << 3;
    QTest::newRow("МТЗ, polarity reversed") << 1 << "CheckBox4" << "Фазировка реле мощности МТЗ"
                                            << "Фазируемое реле: Реле фА" << 3;
    QTest::newRow("ЭПЗ-1636") << 2 << "" << "Фазировка реле сопротивления ЭПЗ-1636"
                              << "Подается на РСав только фаза подпитки: Фаза Uс" << 6;
    // The expected title names ШДЭ-2801, so it is the setup line that tells this panel apart.
    QTest::newRow("ШЭ-2607") << 4 << "" << "Фазировка реле сопротивления ШДЭ-2801"
                             << "Панель дистанционной защиты ШЭ-2607, реле сопротивления РСав" << 6;
    QTest::newRow("РМОП") << 5 << "CheckBox8" << "Фазировка реле мощности обр. последов."
                          << "Угол максимальной чувствительности: -110°" << 6;
}

void TestPhasingProtocol::pdfHoldsTheWholeProtocol()
{
    QFETCH(int, selectorItem);
    QFETCH(QString, polarityBox);
    QFETCH(QString, title);
    QFETCH(QString, setup);
    QFETCH(int, inputRows);
    child<RadioGroup>(window.get(), "RadioGroup15")->clickItem(selectorItem);
    // Item 0 is the one choice that also needs PageControl4 moved to its second tab.
    if (selectorItem == 0)
        child<QTabWidget>(window.get(), "PageControl4")->setCurrentIndex(1);
    if (!polarityBox.isEmpty())
        child<QCheckBox>(window.get(), polarityBox)->setChecked(true);

    // The folder is shared by all rows, so the selector item goes into the file name to keep their
    // documents apart.
    const QString pdf = dir.filePath(QStringLiteral("protocol-%1.pdf").arg(selectorItem));
    QVERIFY(window->saveProtocolAsPdf(Particulars, pdf));
    // The line end in the pattern matters: without it, 12 pages would also match the leading 1.
    QVERIFY2(runTool(QStringLiteral("pdfinfo"), {pdf}).contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))),
             "the protocol takes more than one page");

    // The -layout option keeps the cells of a table row on one line, and the last "-" sends the
    // text to standard output. The flattened copy turns every run of blanks and line ends into one
    // space, so a wrapped sentence still matches; the table check below needs the unflattened
    // text.
    const QString text = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    const QString flat = text.simplified();
    const QStringList expected = {
        QStringLiteral("Протокол фазировки"),
        QStringLiteral("Дата: ") + QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")),
        QStringLiteral("Объект: ") + Particulars.object,
        QStringLiteral("Присоединение: ") + Particulars.connection,
        QStringLiteral("Панель: ") + Particulars.panel,
        QStringLiteral("Проверил: ") + Particulars.checkedBy,
        title,
        setup,
        QStringLiteral("Величина Значение Угол, град"),
        QStringLiteral("Принял:"),
    };
    for (const QString &piece : expected)
        QVERIFY2(flat.contains(piece), qPrintable(piece + QStringLiteral("\n---\n") + text));
    if (!polarityBox.isEmpty())
        QVERIFY(flat.contains(QStringLiteral("Полярность трансформаторов тока изменена")));

    // Every input row as typed, on one line of the table.
    const PhasingProtocol protocol = window->phasingProtocol();
    QCOMPARE(protocol.inputs.size(), inputRows);
    for (const ProtocolInput &row : protocol.inputs) {
        // The cells are escaped because they may hold characters with a meaning in patterns. The
        // closing line end keeps an angle of 12 from matching the start of 120.
        const QRegularExpression line(QRegularExpression::escape(row.quantity) + QStringLiteral("\\s+")
                                      + QRegularExpression::escape(row.magnitude) + QStringLiteral("\\s+")
                                      + QRegularExpression::escape(row.angle) + QStringLiteral("\\s*\\n"));
        QVERIFY2(text.contains(line), qPrintable(row.quantity + QStringLiteral("\n---\n") + text));
    }
    // The verdict under the picture, line by line.
    const QStringList verdict = window->shownVerdict();
    // Without this an empty verdict would pass, because the loop below would have nothing to
    // check.
    QVERIFY(verdict.size() >= 2);
    for (const QString &verdictLine : verdict)
        QVERIFY2(flat.contains(verdictLine.simplified()), qPrintable(verdictLine + QStringLiteral("\n---\n") + text));

    // The one picture of the page is the page's picture, pixel for pixel.
    const QString prefix = dir.filePath(QStringLiteral("picture-%1").arg(selectorItem));
    // The result is not looked at: if the tool fails it leaves no file, and the count of images
    // below is then 0 instead of 1. The tool adds its own number and extension to the prefix,
    // hence the wildcard.
    runTool(QStringLiteral("pdfimages"), {QStringLiteral("-png"), pdf, prefix});
    const QStringList images = QDir(dir.path()).entryList({QFileInfo(prefix).fileName() + QStringLiteral("*")});
    QCOMPARE(images.size(), 1);
    const QImage printed(dir.filePath(images.first()));
    const QImage shown = window->shownPicture()->image();
    // The extracted image may come back in another pixel format, and images of different formats
    // never compare equal, so it is converted first. Scaling on the page does not matter, since
    // the tool extracts the image as stored.
    QCOMPARE(printed.convertToFormat(shown.format()), shown);
}

void TestPhasingProtocol::formRemembersTheParticulars()
{
    child<RadioGroup>(window.get(), "RadioGroup15")->clickItem(5);
    // Given without an extension on purpose: the file must appear with ".pdf" added. The name also
    // tries a blank and Cyrillic letters.
    const QString pdf = dir.filePath(QStringLiteral("через форму"));
    bool formSeen = false;
    // The handler has to be set before protocolClick, which comes back only once the form is
    // closed. A failed check inside it leaves only the handler, so formSeen is tested afterwards
    // to prove that the form was really reached.
    whenModalOpens([&](QWidget *modal) {
        auto *form = qobject_cast<TPhasingProtocolDlg *>(modal);
        if (!form)
            return;
        formSeen = true;
        // Still empty although the PDF test ran before, because saveProtocolAsPdf does not
        // remember the particulars it is given.
        QVERIFY(child<QLineEdit>(form, "ObjectEdit")->text().isEmpty());
        child<QLineEdit>(form, "ObjectEdit")->setText(QStringLiteral("  ПС Южная  "));
        child<QLineEdit>(form, "ConnectionEdit")->setText(QStringLiteral("Т-1"));
        child<QLineEdit>(form, "PanelEdit")->setText(QStringLiteral("РМОП-2"));
        child<QLineEdit>(form, "CheckedByEdit")->setText(QStringLiteral("Петров П. П."));
        // Set before the button is clicked, because the click itself opens the file dialog and
        // waits for it.
        whenModalOpens([pdf](QWidget *next) {
            if (auto *dialog = qobject_cast<QFileDialog *>(next)) {
                // The dialog proposes a dated name in the documents folder.
                QCOMPARE(dialog->selectedFiles().value(0), proposedProtocolFile(QDate::currentDate()));
                dialog->selectFile(pdf);
                // Called by name because accept is protected in QFileDialog.
                QMetaObject::invokeMethod(dialog, "accept");
            }
        });
        child<QPushButton>(form, "PdfButton")->click();
    });
    window->protocolClick();
    QVERIFY(formSeen);
    QVERIFY(QFile::exists(pdf + QStringLiteral(".pdf")));
    QVERIFY(runTool(QStringLiteral("pdftotext"), {pdf + QStringLiteral(".pdf"), QStringLiteral("-")})
                .contains(QStringLiteral("ПС Южная")));

    // The next protocol, even from another workbench, starts from what was typed, blanks trimmed.
    window = std::make_unique<TFFasa>();
    window->show();
    child<RadioGroup>(window.get(), "RadioGroup15")->clickItem(1);
    // Carries the values out of the handler before the form is cancelled. If the form never opens
    // they stay empty and the comparisons below fail.
    ProtocolParticulars shown;
    whenModalOpens([&](QWidget *modal) {
        if (auto *form = qobject_cast<TPhasingProtocolDlg *>(modal)) {
            shown = form->particulars();
            child<QPushButton>(form, "CancelButton")->click();
        }
    });
    window->protocolClick();
    QCOMPARE(shown.object, QStringLiteral("ПС Южная"));
    QCOMPARE(shown.connection, QStringLiteral("Т-1"));
    QCOMPARE(shown.panel, QStringLiteral("РМОП-2"));
    QCOMPARE(shown.checkedBy, QStringLiteral("Петров П. П."));
    QSettings settings = userSettings();
    QCOMPARE(ProtocolParticulars::load(settings).object, QStringLiteral("ПС Южная"));
}

// A new window with no relay chosen answers with a message and no form. The reply is arranged
// before the click because the message box waits for an answer.
void TestPhasingProtocol::schemePageHasNoProtocol()
{
    QString message;
    answerMessageBox(QMessageBox::Ok, &message);
    window->protocolClick();
    QVERIFY2(message.contains(QStringLiteral("Протокол фазировки")), qPrintable(message));
    QVERIFY(!window->findChild<TPhasingProtocolDlg *>());
}

void TestPhasingProtocol::proposedFileIsDatedInTheDocumentsFolder()
{
    const QString proposed = proposedProtocolFile(QDate(2026, 12, 17));
    const QFileInfo file(proposed);
    QCOMPARE(file.fileName(), QStringLiteral("Протокол фазировки 17.12.2026.pdf"));
    QVERIFY(file.dir().exists());
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The system may name a documents folder that does not exist; the proposal then falls back to
    // the home folder, so the dialog still opens in a real one.
    QCOMPARE(file.dir().absolutePath(), QDir(documents).exists() ? QDir(documents).absolutePath() : QDir::homePath());
}

// These tests show real widgets, so they need the full application object.
QTEST_MAIN(TestPhasingProtocol)
#include "test_phasing_protocol.moc"
