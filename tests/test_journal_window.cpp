// The journal window through the main window on a real database: it opens only while editing is
// unlocked and closes when editing is locked again; its filters, totals and order; a double click
// reprints the protocol; the exports with the save dialog's overwrite question; F5 reading tests
// recorded elsewhere; the refusal of a database that cannot get the journal's tables; F1.
#include "admin/Parol.h"
#include "app/UTarvo_IB.h"
#include "app/WelcomePanel.h"
#include "data/Dataset.h"
#include "data/ProgramState.h"
#include "data/Statement.h"
#include "journal/JournalModel.h"
#include "journal/JournalSchema.h"
#include "journal/QuestionCounters.h"
#include "journal/ResultRecorder.h"
#include "journal/UZhurnal.h"
#include "support/FreshProgramState.h"
#include "support/MainWindowControls.h"
#include "support/JournalFixture.h"
#include "support/MessageBoxAnswerer.h"
#include "support/ModalDialogs.h"
#include "support/TestDatabase.h"
#include "support/TestRunDriver.h"
#include "domain/TestRecord.h"
#include "domain/UOthtot.h"
#include "exam/Uregistr.h"
#include "widgets/DataControls.h"
#include "widgets/RecordNavigator.h"
#include "widgets/HelpViewer.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

// Reads the model row by row rather than the grid's cells, so one comparison checks both the
// filter and the order, for example {"Борисов", "Антонов"} for a period. A read still under way
// just gives another list, which the polling checks wait out.
QStringList surnames(const TFZhurnal &journal)
{
    QStringList names;
    for (int row = 0; row < journal.model()->rowCount(); ++row)
        names << journal.model()->result(row).surname;
    return names;
}

// The text of a statistics cell, empty while the page is being read.
QString statCell(const TFZhurnal &journal, int row, int column)
{
    // QTableWidget::item() returns null for a cell that holds no item; turning that into an empty
    // string lets QTRY_COMPARE keep polling instead of dereferencing null.
    const QTableWidgetItem *item = journal.StatGrid->item(row, column);
    return item ? item->text() : QString();
}

// A file that cannot be opened reads as empty, so a startsWith() check on a missing export fails
// as a plain mismatch.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Types the name into the save dialog and accepts; an overwrite question gets `answer`. After "No" the
// dialog stays open for another name, and is then cancelled.
void saveAs(const QString &fileName, QMessageBox::StandardButton answer, QString *question)
{
    // Armed before the export button is clicked, because the dialog blocks inside that click. The
    // lambda captures by value since saveAs returns before the dialog opens; the string behind
    // `question` must still exist when the question appears.
    whenModalOpens([=](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        if (!dialog)
            return;
        dialog->selectFile(fileName);
        // The answer is prepared first, since accept() does not return until an overwrite question
        // has been closed.
        answerMessageBox(answer, question);
        // accept() is protected in QFileDialog, so it is called by name through the meta-object;
        // on the same thread the call is direct, and the dialog's new state can be read on the
        // next line.
        QMetaObject::invokeMethod(dialog, "accept");
        if (dialog->isVisible())
            dialog->reject();
    });
}

// Registers a participant for a test of `count` questions as soon as the registration window opens.
void registerForTest(const QString &count, bool timeLimit)
{
    // Captures by value, as the registration window opens only after this function has returned. A
    // modal window of another type is left alone.
    whenModalOpens([=](QWidget *modal) {
        auto *registration = qobject_cast<TFRegistr *>(modal);
        if (!registration)
            return;
        registration->surnameEdit->setText(QStringLiteral("Кузнецова"));
        registration->givenNameEdit->setText(QStringLiteral("Анна"));
        registration->placeOfWorkEdit->setText(QStringLiteral("ПС «Северная»"));
        registration->countEdit->setText(count);
        // With the limit box ticked, this 1 becomes a run stored as 60 seconds long. The click()
        // below toggles the box, so it relies on the box being clear when the window opens.
        registration->timeEdit->setText(QStringLiteral("1"));
        if (timeLimit)
            registration->timeLimitBox->click();
        registration->continueButton->click();
    });
}

// Cancels the registration window, waiting out any other modal window that comes first.
void cancelRegistrationWhenItOpens()
{
    // Handles one modal window per call and arms itself again after 10 ms if that window is not
    // the registration. The delay lets the event loop get on with closing a question box that is
    // still on screen when this is first called.
    whenModalOpens([](QWidget *modal) {
        if (auto *registration = qobject_cast<TFRegistr *>(modal))
            registration->cancelButton->click();
        else
            QTimer::singleShot(10, [] { cancelRegistrationWhenItOpens(); });
    });
}

} // namespace

// Some tests reach the journal through TFTarvoIB and its menu action; others build TFZhurnal
// directly. The latter set programState().programDirectory themselves, with the trailing slash,
// and create the journal tables first if they need rows. Checks that depend on the model poll,
// since its reading does not finish within the call that starts it.
class JournalWindowTest : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test function and each data row. The program state is global and tests
    // write to it, so an unlocked flag or a directory left by one test would otherwise reach the
    // next.
    void init() { resetProgramState(); }
    void endedRunsAreRecorded_data();
    void endedRunsAreRecorded();
    void refusesWhileEditingIsLocked();
    void opensWhenUnlockedAndClosesWithTheLock();
    void firstStartGivesAnOlderDatabaseTheTables();
    void filtersOrderAndTotals();
    void doubleClickReprintsTheProtocol();
    void exportsAskBeforeOverwriting_data();
    void exportsAskBeforeOverwriting();
    void refreshReadsTestsRecordedElsewhere();
    void databaseWithoutTheTablesSaysWhy();
    void f1OpensItsHelpTopic();
};

void JournalWindowTest::endedRunsAreRecorded_data()
{
    QTest::addColumn<QString>("ending");  // result, time, view (confirmed), testing (a new registration)
    QTest::addColumn<QString>("status");
    QTest::newRow("Результат") << "result" << FinishedStatus;
    QTest::newRow("time limit") << "time" << FinishedStatus;
    QTest::newRow("abandoned by another mode") << "view" << AbandonedStatus;
    QTest::newRow("abandoned by a new registration") << "testing" << AbandonedStatus;
}

// Registers for four questions out of six, lets five ticks pass, answers one question right and
// one wrong, ends the run in the way the data row names and reads the stored test back. Two
// questions stay unanswered, hence 4 asked, 2 answered, 1 right.
void JournalWindowTest::endedRunsAreRecorded()
{
    QFETCH(QString, ending);
    QFETCH(QString, status);
    const bool timedOut = ending == QLatin1String("time");
    TestDatabase db(6);  // answer 1 is the key of every question
    TFTarvoIB window(db.directory());
    const TFTarvoIBForm ui = formOf(window);
    window.show();
    // Armed before the trigger, which blocks while the registration window is open.
    registerForTest(QStringLiteral("4"), timedOut);
    ui.actionTesting->trigger();
    QTest::mouseClick(ui.welcomePicture, Qt::LeftButton);
    ui.clock->stop();  // the ticks are driven here
    for (int i = 0; i < 5; ++i)
        clockTick(ui);
    ui.navigator->button(RecordNavigator::First)->click();
    QTest::mouseClick(ui.answerBoxes[0]->viewport(), Qt::LeftButton);   // right
    ui.navigator->button(RecordNavigator::Next)->click();
    QTest::mouseClick(ui.answerBoxes[1]->viewport(), Qt::LeftButton);   // wrong
    // Boxes 1 and 2 are answers 2 and 3, so this question is stored with the marks "23"; the one
    // before it, where box 0 was clicked, gets "1", the key.
    QTest::mouseClick(ui.answerBoxes[2]->viewport(), Qt::LeftButton);
    MessageBoxAnswerer timeUp;  // "Время тестирования истекло."
    if (timedOut) {
        // Ticks until the program itself ends the run and disables the result button. The five
        // ticks above count too, and the stored length is 60 instead of 5.
        while (ui.resultButton->isEnabled())
            clockTick(ui);
    } else if (ending == QLatin1String("view")) {
        answerMessageBox(QMessageBox::Yes);
        ui.actionView->trigger();
    } else if (ending == QLatin1String("testing")) {
        // The new registration replaces the number in the shared test record, while the stored row
        // must keep that of the abandoned run, so the number is saved here and put back after the
        // trigger.
        const QString firstRegistration = testRecord().registrationNumber;
        whenModalOpens([](QWidget *modal) {
            if (auto *question = qobject_cast<QMessageBox *>(modal)) {
                // Armed before Yes is clicked, because that click leads to the registration
                // window. The question is still open at this moment, which is why the helper has
                // to wait out other windows.
                cancelRegistrationWhenItOpens();
                question->button(QMessageBox::Yes)->click();
            }
        });
        ui.actionTesting->trigger();
        testRecord().registrationNumber = firstRegistration;  // compared below
    } else {
        ui.resultButton->click();
    }

    // Read through the test's own connection, not the window's, so the run must have been
    // committed to be found.
    const TestResult stored = storedResult(db.connection(), recordedTestId(db.connection()));
    QCOMPARE(stored.status, status);
    QCOMPARE(stored.surname, QStringLiteral("Кузнецова"));
    QCOMPARE(stored.placeOfWork, QStringLiteral("ПС «Северная»"));
    QCOMPARE(stored.registrationNumber, testRecord().registrationNumber);
    QCOMPARE(stored.table, QStringLiteral("MEROVALIX1"));
    QCOMPARE(stored.asked, 4);
    QCOMPARE(stored.answered, 2);
    QCOMPARE(stored.right, 1);
    QCOMPARE(stored.grade, status == FinishedStatus ? QStringLiteral("ЭКЗАМЕН НЕ СДАН !") : QString());
    QCOMPARE(stored.elapsedSeconds, timedOut ? 60 : 5);
    QCOMPARE(stored.start.secsTo(stored.end), stored.elapsedSeconds);
    QCOMPARE(stored.questions.size(), 4);
    QStringList marks;
    for (const AskedQuestion &asked : stored.questions) {
        marks << asked.marks;
        // The number is padded to five digits: question 3 gives 26121600003.
        QCOMPARE(asked.questionId, QStringLiteral("261216%1").arg(asked.number, 5, 10, QLatin1Char('0')));
    }
    // Sorted so that the check does not depend on the order in which the questions were asked: the
    // two empty marks come first, then "1" and "23".
    std::sort(marks.begin(), marks.end());
    QCOMPARE(marks, (QStringList{"", "", "1", "23"}));

    // Exactly one row: ending a run must not record it twice.
    QCOMPARE(Statement(db.connection(), "SELECT COUNT(*) FROM REZULTAT").scalar().toInt(), 1);
    if (ending == QLatin1String("testing"))
        return;  // the new registration's particulars replaced those of the abandoned test

    // The reprint equals the protocol of the run, line by line.
    ui.actionProtocol->trigger();
    auto *protocol = window.findChild<TFOthtot *>();
    QVERIFY(protocol);
    QCOMPARE(protocolLinesOf(stored), protocol->lines());
}

// init() has left editing locked, so the menu action asks for the password first. The answer to
// the refusal is armed before the cancel click, because that box opens while the trigger is still
// running. If either window failed to appear, `message` would stay empty and the comparison would
// fail.
void JournalWindowTest::refusesWhileEditingIsLocked()
{
    TestDatabase db;
    TFTarvoIB window(db.directory());
    const TFTarvoIBForm ui = formOf(window);
    QString message;
    whenModalOpens([&message](QWidget *modal) {
        if (auto *password = qobject_cast<TPasswordDlg *>(modal)) {
            answerMessageBox(QMessageBox::Ok, &message);
            password->CancelBtn->click();
        }
    });
    ui.actionJournal->trigger();
    QCOMPARE(message, QStringLiteral("Журнал результатов открывается только после допуска к базе данных."));
    QVERIFY(window.findChildren<TFZhurnal *>().isEmpty());
}

void JournalWindowTest::opensWhenUnlockedAndClosesWithTheLock()
{
    TestDatabase db;
    TFTarvoIB window(db.directory());
    const TFTarvoIBForm ui = formOf(window);
    // Sets the flag directly, so the password window is not part of this test.
    programState().editingUnlocked = true;
    ui.actionJournal->trigger();
    // QPointer turns null when the window is destroyed, so the wait at the end can observe the
    // deletion without touching a dangling pointer.
    QPointer<TFZhurnal> journal = window.findChild<TFZhurnal *>();
    QVERIFY(journal);
    QVERIFY(journal->isVisible());
    QCOMPARE(journal->windowTitle(), QStringLiteral("Журнал результатов"));
    QCOMPARE(journal->refusal(), QString());

    ui.actionView->trigger();  // the lock step
    QVERIFY(!programState().editingUnlocked);
    // Polled, as the destruction may come with a later turn of the event loop.
    QTRY_VERIFY(!journal);
}

// Constructing the main window is all it takes to add the tables. Its scope ends before the test's
// own connection is reopened to look for them, and the first check makes sure the database really
// started without them.
void JournalWindowTest::firstStartGivesAnOlderDatabaseTheTables()
{
    TestDatabase db;
    QVERIFY(!journalTablesExist(db.connection()));
    db.connection().close();
    {
        TFTarvoIB window(db.directory());
    }
    db.connection().open();
    QVERIFY(journalTablesExist(db.connection()));
}

void JournalWindowTest::filtersOrderAndTotals()
{
    TestDatabase db;
    // ensureJournalTables reports trouble as text, so an empty string means success.
    QCOMPARE(ensureJournalTables(db.connection()), QString());
    insertThreeTests(db.connection());
    programState().programDirectory = db.directory() + u'/';
    TFZhurnal journal;
    journal.show();
    // The order before any column title is clicked; polled because the rows may arrive after
    // show() has returned.
    QTRY_COMPARE(surnames(journal), (QStringList{"Васильев", "Борисов", "Антонов"}));
    // Every column is on screen at the window's own size, as far as the screen is wide enough.
    QVERIFY(QTest::qWaitForWindowExposed(&journal));
    QHeaderView *header = journal.JournalGrid->horizontalHeader();
    const int last = int(JournalColumn::RegistrationNumber);
    // Compares the right edge of the last column with the width of the viewport. If it does not
    // fit, the next check accepts that only when the window already takes the whole available
    // width of the screen.
    const bool fits = header->sectionViewportPosition(last) + header->sectionSize(last) <= journal.JournalGrid->viewport()->width();
    QVERIFY(fits || journal.width() >= journal.screen()->availableGeometry().width());
    // Keeps the columns from fitting merely because the name column was squeezed to almost
    // nothing.
    QVERIFY(header->sectionSize(int(JournalColumn::Participant)) >= journal.fontMetrics().averageCharWidth() * 4);
    // Two passed out of three tests make 66.7 %, written with a decimal comma.
    QTRY_COMPARE(journal.TotalsLabel->text(),
                 QStringLiteral("Тестов: 3   Прервано: 0   Сдано: 2   Доля сдавших: 66,7 %   Средняя доля правильных ответов: 72,2 %"));

    // Typed in lower case, so this also checks that the match with "Борисов" ignores case.
    journal.ParticipantEdit->setText(QStringLiteral("бор"));
    QTRY_COMPARE(surnames(journal), QStringList{"Борисов"});  // once the typist pauses
    QTRY_VERIFY(journal.TotalsLabel->text().startsWith(QStringLiteral("Тестов: 1   Прервано: 0   Сдано: 0")));
    journal.ParticipantEdit->clear();
    // Applies the empty filter at once instead of after the typing pause, so the theme check below
    // starts without a name filter.
    journal.applyFilter();

    journal.ThemeBox->setCurrentIndex(journal.ThemeBox->findText(QStringLiteral("Вторая тема")));
    QTRY_COMPARE(surnames(journal), QStringList{"Борисов"});
    journal.ThemeBox->setCurrentIndex(0);
    QCOMPARE(journal.ThemeBox->currentText(), QStringLiteral("Все темы"));

    journal.FromDate->setDate(QDate(2026, 12, 7));
    journal.ToDate->setDate(QDate(2026, 12, 8));
    // Waits out the read caused by going back to all themes, so the count is not taken from a list
    // in transition.
    QTRY_VERIFY(!journal.model()->isReading());
    QCOMPARE(surnames(journal).size(), 3);  // the period applies only while ticked
    journal.PeriodBox->setChecked(true);
    // The last day of the period is included: the test of Борисов, dated 08.12.2026, stays, while
    // that of Васильев drops out.
    QTRY_COMPARE(surnames(journal), (QStringList{"Борисов", "Антонов"}));
    journal.PeriodBox->setChecked(false);

    // A click on a column's title sorts by it, a second click the other way.
    const int participant = int(JournalColumn::Participant);
    // Aims 5 pixels inside the column's left edge; sectionViewportPosition allows for a scrolled
    // header.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(participant) + 5, header->height() / 2));
    QTRY_VERIFY(!journal.model()->isReading());
    const QStringList first = surnames(journal);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(participant) + 5, header->height() / 2));
    QTRY_VERIFY(!journal.model()->isReading());
    // Which direction comes first is left open: the second list reversed must equal the first, and
    // one of the two must be alphabetical.
    QStringList reversed = surnames(journal);
    std::reverse(reversed.begin(), reversed.end());
    QCOMPARE(first, reversed);
    QVERIFY(first == (QStringList{"Антонов", "Борисов", "Васильев"}) || reversed == (QStringList{"Антонов", "Борисов", "Васильев"}));
}

void JournalWindowTest::doubleClickReprintsTheProtocol()
{
    TestDatabase db;
    QCOMPARE(ensureJournalTables(db.connection()), QString());
    insertThreeTests(db.connection());
    programState().programDirectory = db.directory() + u'/';
    // The reprint is looked for among the owner's children. The owner, being on the stack, also
    // deletes the journal created with new.
    QWidget owner;
    auto *journal = new TFZhurnal(&owner);
    journal->show();
    QVERIFY(QTest::qWaitForWindowExposed(journal));
    QTRY_COMPARE(journal->model()->rowCount(), 3);
    // Row 1 in the opening order is Борисов, the one failed test of the three, and the expected
    // lines below are his.
    const QModelIndex second = journal->model()->index(1, 0);
    // The view takes a double click only on the index that the press before it hit.
    const QPoint point = journal->JournalGrid->visualRect(second).center();
    QTest::mousePress(journal->JournalGrid->viewport(), Qt::LeftButton, {}, point);
    QTest::mouseRelease(journal->JournalGrid->viewport(), Qt::LeftButton, {}, point);
    QTest::mouseDClick(journal->JournalGrid->viewport(), Qt::LeftButton, {}, point);
    QTRY_VERIFY(owner.findChild<TFOthtot *>());
    auto *protocol = owner.findChild<TFOthtot *>();
    QVERIFY(protocol->isVisible());
    const QStringList lines = protocol->lines();
    QCOMPARE(lines.size(), 34);
    QCOMPARE(lines.at(9), QStringLiteral("                Вторая тема"));
    QCOMPARE(lines.at(13), QStringLiteral("            Фамилие:                       Борисов"));
    QCOMPARE(lines.at(20), QStringLiteral("            Результат тестирования:            ЭКЗАМЕН НЕ СДАН !"));
    QCOMPARE(lines.at(22), QStringLiteral("            Количество правильных ответов:     1"));
    QCOMPARE(lines.at(23), QStringLiteral("            Время тестирования (Мин.):         5:0"));
    QCOMPARE(lines.at(33), QStringLiteral("                08.12.2026"));
    QCOMPARE(protocol->RichEdit1->toPlainText(), lines.join(u'\n'));
}

// Each row gives the button's object name, the suffix the window must add and the first bytes of a
// proper file: the UTF-8 byte order mark for CSV, the usual signature for PDF.
void JournalWindowTest::exportsAskBeforeOverwriting_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QByteArray>("start");
    QTest::newRow("CSV") << "CsvButton" << ".csv" << QByteArray("\xEF\xBB\xBF");
    QTest::newRow("PDF") << "PdfButton" << ".pdf" << QByteArray("%PDF");
}

void JournalWindowTest::exportsAskBeforeOverwriting()
{
    QFETCH(QString, button);
    QFETCH(QString, suffix);
    QFETCH(QByteArray, start);
    TestDatabase db;
    QCOMPARE(ensureJournalTables(db.connection()), QString());
    insertThreeTests(db.connection());
    programState().programDirectory = db.directory() + u'/';
    TFZhurnal journal;
    journal.show();
    QTRY_VERIFY(journal.hasOpened());
    auto *exportButton = journal.findChild<QPushButton *>(button);
    QVERIFY(exportButton);
    // The signal's first argument is an error text, empty after a successful export.
    QSignalSpy exported(&journal, &TFZhurnal::exported);

    // The suffix is added to a bare name.
    const QString bare = db.directory() + QStringLiteral("/итоги");
    // No file of that name exists yet, so no question is expected. If one came, the answer No
    // would cancel the dialog and the wait for the signal would fail.
    saveAs(bare, QMessageBox::No, nullptr);
    exportButton->click();
    QTRY_COMPARE(exported.size(), 1);
    QCOMPARE(exported.at(0).at(0).toString(), QString());
    const QString file = bare + suffix;
    QVERIFY(fileBytes(file).startsWith(start));

    // Replaces the export with three known bytes, so any write after the answer No would show.
    QFile::remove(file);
    QFile old(file);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    QString question;
    saveAs(file, QMessageBox::No, &question);
    exportButton->click();
    QVERIFY2(question.contains(QStringLiteral("итоги") + suffix), qPrintable(question));
    QCOMPARE(fileBytes(file), QByteArray("old"));

    // Cleared so that a non-empty text can come only from the second question.
    question.clear();
    saveAs(file, QMessageBox::Yes, &question);
    exportButton->click();
    QVERIFY(!question.isEmpty());
    // The count goes from 1 to 2: the cancelled export in between must not have signalled
    // anything.
    QTRY_COMPARE(exported.size(), 2);
    QVERIFY(fileBytes(file).startsWith(start));
}

void JournalWindowTest::refreshReadsTestsRecordedElsewhere()
{
    TestDatabase db;
    QCOMPARE(ensureJournalTables(db.connection()), QString());
    insertThreeTests(db.connection());
    programState().programDirectory = db.directory() + u'/';
    TFZhurnal journal;
    journal.show();
    // Key events go to the active window, so F5 is not sent before the journal is active.
    QVERIFY(QTest::qWaitForWindowActive(&journal));
    QTRY_VERIFY(journal.hasOpened());
    journal.ThemeBox->setCurrentIndex(journal.ThemeBox->findData(QStringLiteral("MEROVALIX1")));
    QTRY_COMPARE(surnames(journal), (QStringList{"Васильев", "Антонов"}));
    // Makes the test of Антонов, row 1 of the filtered list, the current one; the refresh has to
    // keep hold of it.
    journal.JournalGrid->setCurrentIndex(journal.model()->index(1, int(JournalColumn::Participant)));
    journal.StatThemeBox->setCurrentIndex(journal.StatThemeBox->findData(QStringLiteral("MEROVALIX1")));
    QTRY_COMPARE(statCell(journal, 0, 2), QStringLiteral("2"));
    // The space after the number keeps "2" from matching a longer number such as 20.
    QTRY_VERIFY(journal.TotalsLabel->text().startsWith(QStringLiteral("Тестов: 2 ")));

    // Another seat records a test of each theme, and a theme is added.
    {
        // The second connection lives only in this block. Its commit is what makes the new rows
        // visible to the journal's own reading.
        const std::unique_ptr<Connection> seat = db.openConnection();
        insertMadeUpTest(*seat, QStringLiteral("Григорьев"), QStringLiteral("MEROVALIX1"), FirstTestStart.addDays(3), {"1", "2", "1"});
        insertMadeUpTest(*seat, QStringLiteral("Дмитриев"), QStringLiteral("TEMA2"), FirstTestStart.addDays(3), {"1", "1"});
        Statement(*seat, "INSERT INTO TARVO_T (FAIL, TEMA, ID) VALUES ('TEMA3', 'Третья тема', '')").execute();
        seat->commit();
    }
    QTest::keyClick(&journal, Qt::Key_F5);
    // Григорьев appears, but Дмитриев does not: his test belongs to TEMA2 and the theme filter has
    // survived the refresh.
    QTRY_COMPARE(surnames(journal), (QStringList{"Григорьев", "Васильев", "Антонов"}));
    QCOMPARE(journal.ThemeBox->currentData().toString(), QStringLiteral("MEROVALIX1"));
    // The choice follows the test, not the row number: Антонов has moved from row 1 to row 2.
    QCOMPARE(journal.JournalGrid->currentIndex().row(), 2);
    QCOMPARE(journal.JournalGrid->currentIndex().column(), int(JournalColumn::Participant));
    QTRY_VERIFY(journal.TotalsLabel->text().startsWith(QStringLiteral("Тестов: 3 ")));
    QCOMPARE(journal.StatThemeBox->currentData().toString(), QStringLiteral("MEROVALIX1"));
    QTRY_COMPARE(statCell(journal, 0, 2), QStringLiteral("3"));
    // Greater than 0, because findData returns -1 for an absent theme and index 0 is the entry for
    // all themes.
    QVERIFY(journal.ThemeBox->findData(QStringLiteral("TEMA3")) > 0);

    // The row shown is gone: nothing is chosen in its place.
    {
        const std::unique_ptr<Connection> editor = db.openConnection();
        Statement(*editor, "DELETE FROM REZULTAT WHERE FAMILIYA = 'Антонов'").execute();
        editor->commit();
    }
    journal.findChild<QPushButton *>(QStringLiteral("RefreshButton"))->click();
    QTRY_COMPARE(surnames(journal), (QStringList{"Григорьев", "Васильев"}));
    QVERIFY(!journal.JournalGrid->currentIndex().isValid());
}

void JournalWindowTest::databaseWithoutTheTablesSaysWhy()
{
    TestDatabase db;
    // The journal tables are not created beforehand, and in a read-only database the window cannot
    // add them either.
    QVERIFY(db.makeReadOnly());
    programState().programDirectory = db.directory() + u'/';
    TFZhurnal journal;
    journal.show();
    QTRY_VERIFY(journal.refusal().contains(QStringLiteral("только для чтения")));
    QVERIFY(journal.RefusalLabel->isVisible());
    QCOMPARE(journal.RefusalLabel->text(), journal.refusal());
    QVERIFY(!journal.Pages->isEnabled());
    // An export is refused outright, with false as the result, instead of starting on a journal
    // that could not be read.
    QVERIFY(!journal.exportCsv(db.directory() + QStringLiteral("/x.csv")));
}

void JournalWindowTest::f1OpensItsHelpTopic()
{
    TestDatabase db;
    programState().programDirectory = db.directory() + u'/';
    TFZhurnal journal;
    journal.show();
    QVERIFY(QTest::qWaitForWindowActive(&journal));
    QTest::keyClick(&journal, Qt::Key_F1);
    QVERIFY(helpWindow());
    QCOMPARE(helpWindow()->topic(), TFZhurnal::HelpContext);
    // The topic number alone does not prove that there is a page to show, so the file and its text
    // are checked as well.
    QVERIFY(QFile::exists(HelpViewer::topicPath(TFZhurnal::HelpContext)));
    QVERIFY(helpWindow()->toPlainText().contains(QStringLiteral("Журнал результатов")));
    // Closed here so that the help window does not stay open for whatever runs next.
    helpWindow()->close();
}

// The .moc file is included because the Q_OBJECT class is defined in this .cpp; without it the
// meta-object code would be missing at link time.
QTEST_MAIN(JournalWindowTest)
#include "test_journal_window.moc"
