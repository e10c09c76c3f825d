// Editing questions in the main window: inserting, deleting and the renumbering after it, an edit
// posted before a command reopens the view, the correctness pickers and the question picture.
#include "app/UTarvo_IB.h"
#include "data/Connection.h"
#include "data/Dataset.h"
#include "data/ProgramState.h"
#include "data/Schema.h"
#include "data/Statement.h"
#include "support/FreshProgramState.h"
#include "support/MainWindowControls.h"
#include "support/MainWindowFixture.h"
#include "support/MessageBoxAnswerer.h"
#include "support/ModalDialogs.h"
#include "support/TestDatabase.h"
#include "widgets/DataControls.h"
#include "widgets/RecordNavigator.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>
#include <memory>

namespace {

// The first column of what the select reads, after a commit.
QStringList columnInIdOrder(Connection &connection, const QString &select)
{
    // Ends the connection's open transaction, so the select does not read through a state of the
    // data from before another connection's commit. It also makes permanent whatever this
    // connection had still pending.
    connection.commit();
    Statement rows(connection, select);
    rows.execute();
    QStringList values;
    // A null column comes out as an empty string, so these lists do not tell null from empty text.
    for (const QVariantList &row : rows.rows())
        values << row.value(0).toString();
    return values;
}

// The numbers are compared as text and listed by ID, so a list such as 1, 2, 3 proves both that
// there is no gap and that the numbering follows the IDs.
QStringList numbersInIdOrder(Connection &connection)
{
    return columnInIdOrder(connection, QStringLiteral("select NOM from MEROVALIX1 order by ID"));
}

// From now on every update of a question notes its ID in the table WRITTEN.
void noteUpdatedRows(Connection &connection)
{
    // Call this before the edits to be observed, because earlier updates leave no trace. The table
    // is committed before the trigger is created, since Firebird carries out DDL at commit and the
    // trigger body refers to the table.
    runStatement(connection, QStringLiteral("create table WRITTEN (ID varchar(16))"));
    connection.commit();
    // An insert or delete does not fire this trigger. A question updated twice is noted twice, so
    // comparing the exact list of IDs also catches a needless second write.
    runStatement(connection, QStringLiteral("create trigger MEROVALIX1_WRITTEN for MEROVALIX1 after update as "
                                            "begin insert into WRITTEN (ID) values (old.ID); end"));
    connection.commit();
}

// The IDs of the questions updated since noteUpdatedRows(), in ID order.
QStringList updatedRows(Connection &connection)
{
    return columnInIdOrder(connection, QStringLiteral("select ID from WRITTEN order by ID"));
}

// A double click on the question picture, and the file chosen in the dialog it opens.
void choosePicture(const TFTarvoIBForm &ui, const QString &path)
{
    // The handler is registered before the double click because a modal dialog holds up the code
    // that opened it until it is closed. A modal that is not a file dialog is left open by this
    // handler.
    whenModalOpens([path](QWidget *modal) {
        if (auto *dialog = qobject_cast<QFileDialog *>(modal)) {
            dialog->selectFile(path);
            // accept() is protected in QFileDialog, so it is called by name through the
            // meta-object.
            QMetaObject::invokeMethod(dialog, "accept");
        }
    });
    QTest::mouseDClick(ui.questionPicture, Qt::LeftButton);
}

} // namespace

class QuestionEditingTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs init() before every test function and again before every data row, so counts,
    // the current table and the last generated ID in the shared program state do not carry over
    // from one case to the next.
    void init() { resetProgramState(); }

    // Of the questions numbered 1 to 5, number 3 is deleted. The rows numbered 1 and 2 already fit
    // and must not be written; 4 becomes 3 and 5 becomes 4, which gives exactly two noted updates.
    void deletingRenumbersOnlyLaterRows()
    {
        TestDatabase db(5);
        noteUpdatedRows(db.connection());
        TFTarvoIB window(db.directory());
        const TFTarvoIBForm ui = formOf(window);
        startEditing(window);
        // Rows count from 0 and question numbers from 1, so row 2 is question 3.
        window.questions()->moveTo(2);
        QCOMPARE(ui.numberBox->text(), QStringLiteral("3"));
        // The answerer has to exist before the button is pressed, because the confirmation is
        // asked during press().
        MessageBoxAnswerer answerer(QMessageBox::Yes);
        QVERIFY(ui.navigator->press(RecordNavigator::Delete));
        QCOMPARE(answerer.texts().size(), 1);
        QCOMPARE(ui.questionCountBox->text(), QStringLiteral("4"));
        QCOMPARE(programState().questionCount, 4);
        // After the delete the view stands on the first question, not on a neighbour of the
        // deleted one.
        QCOMPARE(window.questions()->currentRow(), 0);
        QCOMPARE(numbersInIdOrder(window.mainConnection()), (QStringList{"1", "2", "3", "4"}));
        QCOMPARE(updatedRows(window.mainConnection()), (QStringList{"26121600004", "26121600005"}));
    }

    // A question inserted and posted takes its place in ID order (last); deleting question 3 then
    // numbers 1..N in ID order and writes only the rows after it.
    void deletingAfterInsertKeepsIdOrder()
    {
        // The trigger is in place before the window is opened, so updates made while posting the
        // new question would be noted along with those of the renumbering.
        TestDatabase db(5);
        noteUpdatedRows(db.connection());
        TFTarvoIB window(db.directory());
        const TFTarvoIBForm ui = formOf(window);
        startEditing(window);
        // Until it is posted, the new row sits at the top of the view. Posting moves it to the
        // place its ID gives it, here from row 0 to row 5.
        QVERIFY(ui.navigator->press(RecordNavigator::Insert));
        QCOMPARE(window.questions()->currentRow(), 0);
        // This ID is greater than those of the five existing questions, 26121600001 to
        // 26121600005, so the new row sorts last, and the list of updated IDs at the end can be
        // written out.
        window.questions()->setValue(QStringLiteral("ID"), QStringLiteral("26121699999"));  // the clock's, fixed
        ui.questionText->setPlainText(QStringLiteral("Новый вопрос"));
        QVERIFY(ui.navigator->press(RecordNavigator::Post));
        QCOMPARE(window.questions()->currentRow(), 5);
        QCOMPARE(ui.numberBox->text(), QStringLiteral("6"));

        window.questions()->moveTo(2);
        QCOMPARE(ui.numberBox->text(), QStringLiteral("3"));
        MessageBoxAnswerer answerer(QMessageBox::Yes);
        QVERIFY(ui.navigator->press(RecordNavigator::Delete));
        QCOMPARE(numbersInIdOrder(window.mainConnection()), (QStringList{"1", "2", "3", "4", "5"}));
        // The new question was posted as number 6 and moves up to 5 when question 3 goes, so its
        // text is now found under 5.
        QCOMPARE(columnOf(window.mainConnection(), QStringLiteral("VOPROS"), QStringLiteral("5")).toString(),
                 QStringLiteral("Новый вопрос"));
        // The view's own rows are read as well as the table, since a renumbering could reach the
        // database and leave old numbers on display.
        QStringList shown;
        for (int row = 0; row < window.questions()->rowCount(); ++row)
            shown << window.questions()->data(window.questions()->index(row, window.questions()->fieldIndex("NOM"))).toString();
        QCOMPARE(shown, (QStringList{"1", "2", "3", "4", "5"}));
        // Inserting the new question is not an update, so its ID stands here for one write alone:
        // the change from 6 to 5.
        QCOMPARE(updatedRows(window.mainConnection()), (QStringList{"26121600004", "26121600005", "26121699999"}));
    }

    // A question typed but not posted is posted before a command reopens the question view.
    void pendingEditIsPostedBeforeReopening_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("theme switch") << "theme";
        QTest::newRow("view (lock step)") << "view";
        QTest::newRow("learning (lock step)") << "learning";
        QTest::newRow("protocol") << "protocol";
        QTest::newRow("tips") << "tips";
        QTest::newRow("current transformers") << "ct";
    }
    // Each data row picks one command. The edit is left in the Edit state on purpose, so that a
    // post can come only from the command itself.
    void pendingEditIsPostedBeforeReopening()
    {
        QFETCH(QString, command);
        TestDatabase db(3);
        addThemes(db);
        TFTarvoIB window(db.directory());
        const TFTarvoIBForm ui = formOf(window);
        startEditing(window);
        window.questions()->moveTo(1);
        // insert() adds the text at the cursor, which stands at the end of the author's name, so
        // "Автор 2" becomes "Автор 2 и соавторы".
        ui.authorBox->insert(QStringLiteral(" и соавторы"));
        QCOMPARE(window.questions()->state(), Dataset::State::Edit);
        if (command == "theme")
            ui.themeList->setEditText(QStringLiteral("Автоматика"));
        else if (command == "view")
            ui.actionView->trigger();
        else if (command == "learning")
            ui.actionLearning->trigger();
        else if (command == "protocol")
            ui.actionProtocol->trigger();
        else if (command == "tips")
            ui.actionTips->trigger();
        else
            ui.actionCurrentTransformers->trigger();
        // The value is read over the test's own connection, not the window's, so it appears here
        // only if the command has posted the edit and the window has committed it.
        QCOMPARE(columnOf(db.connection(), QStringLiteral("AUTOR"), QStringLiteral("2")).toString(),
                 QStringLiteral("Автор 2 и соавторы"));
    }

    // When that post fails (another seat holds the row), the message is shown, the command is not
    // carried out and the edit stays.
    void failedPendingPostStopsTheCommand_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("theme switch") << "theme";
        QTest::newRow("view") << "view";
    }
    // The case runs in two halves: while the other connection holds the row, the command must
    // change nothing. Once the row is free, the same edit must still be there to be posted.
    void failedPendingPostStopsTheCommand()
    {
        QFETCH(QString, command);
        TestDatabase db(3);
        addThemes(db);
        TFTarvoIB window(db.directory());
        const TFTarvoIBForm ui = formOf(window);
        startEditing(window);
        ui.authorBox->insert(QStringLiteral(" и соавторы"));
        std::unique_ptr<Connection> other = db.openConnection();
        // Setting the text to itself changes no data but locks the row until the other connection
        // ends its transaction. Question 1 is the current row, so it is the one the pending edit
        // has to write.
        runStatement(*other, QStringLiteral("update MEROVALIX1 set VOPROS = VOPROS where NOM = '1'"));
        MessageBoxAnswerer answerer;
        if (command == "theme")
            ui.themeList->setEditText(QStringLiteral("Автоматика"));
        else
            ui.actionView->trigger();
        QCOMPARE(answerer.texts().size(), 1);
        QVERIFY2(answerer.texts().first().contains(QStringLiteral("другое рабочее место")), qPrintable(answerer.texts().first()));
        // The table, the theme list and the mode caption are all checked, because a command
        // stopped too late could have switched one of them already. The list must also fall back
        // from the typed theme to the old title.
        QCOMPARE(programState().currentQuestionTable, QStringLiteral("MEROVALIX1"));
        QCOMPARE(ui.themeList->currentText(), DefaultThemeTitle);
        QCOMPARE(ui.modeCaption->text(), QStringLiteral("Редактирование"));
        QCOMPARE(window.questions()->state(), Dataset::State::Edit);
        QVERIFY(!window.questions()->isReadOnly());
        // The commit releases the row. Repeating the view command then posts the edit that was
        // kept, without typing it again.
        other->commit();
        ui.actionView->trigger();
        QCOMPARE(columnOf(db.connection(), QStringLiteral("AUTOR"), QStringLiteral("1")).toString(),
                 QStringLiteral("Автор 1 и соавторы"));
    }

    void deletingCanBeDeclined()
    {
        TestDatabase db(3);
        TFTarvoIB window(db.directory());
        const TFTarvoIBForm ui = formOf(window);
        startEditing(window);
        MessageBoxAnswerer answerer(QMessageBox::No);
        // A declined confirmation makes press() return false, and the numbers stay as they were.
        QVERIFY(!ui.navigator->press(RecordNavigator::Delete));
        QCOMPARE(numbersInIdOrder(window.mainConnection()), (QStringList{"1", "2", "3"}));
    }

    void insertingNumbersTheNewQuestion()
    {
        TestDatabase db(7);
        TFTarvoIB window(db.directory());
        const TFTarvoIBForm ui = formOf(window);
        startEditing(window);
        QVERIFY(ui.navigator->press(RecordNavigator::Insert));
        // With seven questions stored, the unposted one is shown as number 8 and counted in the
        // box, while the count in the program state still stands at 7.
        QCOMPARE(ui.numberBox->text(), QStringLiteral("8"));
        QCOMPARE(ui.questionCountBox->text(), QStringLiteral("8"));
        QCOMPARE(programState().questionCount, 7);
        QVERIFY(ui.graphicMode->isEnabled());
        // The ID is given at insertion, not at posting. It is kept here so that the last check can
        // show that the stored row carries the same one.
        const QString id = window.questions()->value(QStringLiteral("ID")).toString();
        QCOMPARE(id, programState().lastGeneratedId);
        QVERIFY(id.size() >= 9 && id.size() <= 12);
        ui.questionText->setPlainText(QStringLiteral("Что такое ТЗНП?"));
        QVERIFY(ui.navigator->press(RecordNavigator::Post));
        QCOMPARE(columnOf(window.mainConnection(), QStringLiteral("VOPROS"), QStringLiteral("8")).toString(),
                 QStringLiteral("Что такое ТЗНП?"));
        QCOMPARE(columnOf(window.mainConnection(), QStringLiteral("ID"), QStringLiteral("8")).toString(), id);
    }

    void searchByNumber_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("current");
        // ID order holds the numbers 10, 2, 3, ..., 9, 1, 11, 12.
        QTest::newRow("1 finds 10, first in ID order") << "1" << "10";
        QTest::newRow("11") << "11" << "11";
        QTest::newRow("one digit") << "5" << "5";
        QTest::newRow("no match stays") << "77" << "3";
    }
    // The data rows show that the search takes the first match in ID order and does not prefer an
    // exact one: "1" stops at 10, although a question numbered 1 comes later.
    void searchByNumber()
    {
        QFETCH(QString, typed);
        QFETCH(QString, current);
        TestDatabase db(12);
        // The numbers 1 and 10 are swapped by way of 0. Without that step, the first update would
        // leave two rows with the same number and the next would change both.
        runStatement(db.connection(), QStringLiteral("update MEROVALIX1 set NOM = '0' where NOM = '1'"));
        runStatement(db.connection(), QStringLiteral("update MEROVALIX1 set NOM = '1' where NOM = '10'"));
        runStatement(db.connection(), QStringLiteral("update MEROVALIX1 set NOM = '10' where NOM = '0'"));
        // The window works over its own connection and sees the swapped numbers only after this
        // commit.
        db.connection().commit();
        TFTarvoIB window(db.directory());
        const TFTarvoIBForm ui = formOf(window);
        ui.actionView->trigger();
        // Row 2 holds number 3, which the swap did not touch. That is the number expected when
        // "77" matches nothing and the view stays put.
        window.questions()->moveTo(2);
        ui.searchBox->setText(typed);
        QCOMPARE(ui.numberBox->text(), current);
    }

    void correctnessPickers()
    {
        TestDatabase db(2);
        TFTarvoIB window(db.directory());
        const TFTarvoIBForm ui = formOf(window);
        startEditing(window);
        DbComboBox *first = ui.correctnessPickers[0];
        DbComboBox *second = ui.correctnessPickers[1];
        QCOMPARE(first->currentText(), QStringLiteral("Правильный ответ"));
        // The blank choice of each picker is a run of spaces with a length of its own: 37, 6, 15
        // and 14. Code that looks for one fixed blank string would miss the others.
        QCOMPARE(first->itemText(0), QString(37, u' '));
        QCOMPARE(second->itemText(0), QString(6, u' '));
        QCOMPARE(ui.correctnessPickers[2]->itemText(0), QString(15, u' '));
        QCOMPARE(ui.correctnessPickers[3]->itemText(0), QString(14, u' '));
        first->setCurrentIndex(0);
        // setCurrentIndex() does not emit activated(), which Qt reserves for a choice by the user,
        // so the signal is emitted by hand.
        emit first->activated(0);
        second->setCurrentIndex(1);
        emit second->activated(1);
        QCOMPARE(window.questions()->state(), Dataset::State::Edit);
        QVERIFY(ui.navigator->press(RecordNavigator::Post));
        // The 37 spaces of the blank choice must not reach the table. Null and empty text both
        // pass this check.
        QCOMPARE(columnOf(window.mainConnection(), QStringLiteral("OT1"), QStringLiteral("1")).toString(), QString());
        const QString marked = columnOf(window.mainConnection(), QStringLiteral("OT2"), QStringLiteral("1")).toString();
        QCOMPARE(marked, QStringLiteral("Правильный ответ"));
        // The sixteen characters are the bare text, so the mark is stored without padding.
        QCOMPARE(marked.size(), 16);
    }

    void questionPictureIsStoredAsBmp_data()
    {
        QTest::addColumn<QByteArray>("format");
        QTest::newRow("png") << QByteArray("PNG");
        QTest::newRow("jpeg") << QByteArray("JPEG");
        QTest::newRow("bmp") << QByteArray("BMP");
    }
    // The same picture is offered in three file formats. The stored bytes must be BMP whichever
    // was chosen, and a file that cannot be read as a picture must not replace them.
    void questionPictureIsStoredAsBmp()
    {
        QFETCH(QByteArray, format);
        TestDatabase db(2);
        QImage picture(64, 40, QImage::Format_RGB32);
        picture.fill(QColor(200, 30, 30));
        const QString path = db.directory() + QStringLiteral("/scheme.") + QString::fromLatin1(format).toLower();
        QVERIFY(picture.save(path, format));
        TFTarvoIB window(db.directory());
        const TFTarvoIBForm ui = formOf(window);
        startEditing(window);
        QVERIFY(ui.navigator->press(RecordNavigator::Insert));
        ui.graphicMode->click();  // stores the new question at once
        QVERIFY(!ui.questionPicture->isHidden());
        QCOMPARE(window.questions()->state(), Dataset::State::Browse);
        // Two questions exist beforehand, so the inserted one is number 3 and its columns are
        // looked up under that number.
        QCOMPARE(columnOf(window.mainConnection(), QStringLiteral("BOOLG"), QStringLiteral("3")).toString(), QStringLiteral("T"));
        {
            // The block ends this answerer before the second one is created, so the message about
            // the bad file is counted separately.
            MessageBoxAnswerer answerer;
            choosePicture(ui, path);
            QCOMPARE(answerer.texts(), QStringList());
        }
        const QByteArray stored = columnOf(window.mainConnection(), QStringLiteral("IMAG"), QStringLiteral("3")).toByteArray();
        // A BMP file begins with the letters BM, so this check fails if the chosen PNG or JPEG
        // bytes were stored unchanged.
        QVERIFY(stored.startsWith("BM"));
        const QImage decoded = QImage::fromData(stored, "BMP");
        QCOMPARE(decoded.size(), picture.size());
        // JPEG is lossy, so the red value may differ slightly from 200; a difference of up to 7 is
        // accepted.
        QVERIFY(qAbs(QColor(decoded.pixel(10, 10)).red() - 200) < 8);

        // Something that is no picture leaves the stored one as it was.
        QFile junk(db.directory() + QStringLiteral("/notes.png"));
        // The file has a picture's extension but plain text inside, so it can be turned down only
        // by its content.
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write("not a picture");
        junk.close();
        MessageBoxAnswerer answerer;
        choosePicture(ui, junk.fileName());
        QCOMPARE(answerer.texts().size(), 1);
        QCOMPARE(columnOf(window.mainConnection(), QStringLiteral("IMAG"), QStringLiteral("3")).toByteArray(), stored);
    }

    void graphicModeOffShowsText()
    {
        TestDatabase db(2);
        TFTarvoIB window(db.directory());
        const TFTarvoIBForm ui = formOf(window);
        startEditing(window);
        // The switch is disabled on an existing question and becomes usable on an inserted one.
        QVERIFY(!ui.graphicMode->isEnabled());
        QVERIFY(ui.navigator->press(RecordNavigator::Insert));
        ui.graphicMode->click();
        QCOMPARE(columnOf(window.mainConnection(), QStringLiteral("BOOLG"), QStringLiteral("3")).toString(), QStringLiteral("T"));
        // The first click has already stored the question with T, so this one must change a stored
        // row to F, not just the state of the window.
        ui.graphicMode->click();
        QVERIFY(ui.questionPicture->isHidden());
        QCOMPARE(columnOf(window.mainConnection(), QStringLiteral("BOOLG"), QStringLiteral("3")).toString(), QStringLiteral("F"));
    }
};

// QTEST_MAIN creates the application object that the window and its widgets need.
QTEST_MAIN(QuestionEditingTest)
#include "test_question_editing.moc"
