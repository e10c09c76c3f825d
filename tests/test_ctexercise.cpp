// The current-transformer exercise window in its two modes.
#include "ctexercise/AnswerCheck.h"
#include "ctexercise/UTrToka.h"
#include "data/Connection.h"
#include "data/Dataset.h"
#include "data/ProgramState.h"
#include "data/Statement.h"
#include "support/MessageBoxAnswerer.h"
#include "support/TestDatabase.h"
#include "widgets/BmpPicture.h"
#include "widgets/DataControls.h"
#include "widgets/RecordNavigator.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>
#include <memory>

namespace {

// Returns the picture as BMP bytes, the form in which the picture columns are compared later. A
// single colour fills it, so its centre pixel alone tells which picture is shown or stored.
QByteArray bmpOfColour(const QColor &colour)
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(colour);
    return bmpBytesOfImage(image);
}

// The two colours must differ, because the tests tell CXEMA1 from CXEMA2 only by the centre
// colour. BMP keeps RGB values exactly, so the colours can be compared without a tolerance.
const QColor schemeColour(200, 0, 0);
const QColor answerColour(0, 0, 200);

// Three exercises: the first has only the phase-A element, the second no neutral element (an
// empty text), the third all four.
void addExercises(Connection &connection)
{
    // One statement serves the three rows; only the bound values change between the calls.
    Statement insert(connection, QStringLiteral(
        "insert into TTOKA (N, TT1, TT2, INAG, CXEMA1, CXEMA2, IA, IB, IC, IO) "
        "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    const QByteArray scheme = bmpOfColour(schemeColour);
    const QByteArray answer = bmpOfColour(answerColour);
    // The three empty QVariants store nulls, while the next row stores a text without characters
    // for IO. Both have to count as an element that is absent, and the two rows cover one form
    // each.
    insert.execute({QStringLiteral("1"), QStringLiteral("600"), QStringLiteral("5"), QStringLiteral("480"),
                    scheme, answer, QStringLiteral("4"), QVariant(), QVariant(), QVariant()});
    insert.execute({QStringLiteral("2"), QStringLiteral("400"), QStringLiteral("5"), QStringLiteral("300"),
                    scheme, answer, QStringLiteral("3,75"), QStringLiteral("3,75"), QStringLiteral("3,75"),
                    QString()});
    // IO holds the text 0 here, which is a value and not a gap, so the fourth box has to stay
    // visible for this row.
    insert.execute({QStringLiteral("3"), QStringLiteral("750"), QStringLiteral("1"), QStringLiteral("600"),
                    scheme, answer, QStringLiteral("0,8"), QStringLiteral("0,8"), QStringLiteral("0,8"),
                    QStringLiteral("0")});
    // storedExercises reads through a connection of its own and sees only what has been committed.
    connection.commit();
}

// Reads the table through a separate connection, so the result shows what reached the database and
// not what the window still holds in an unposted edit. Tests take one list before and one after an
// action and compare them.
QList<QVariantList> storedExercises(const TestDatabase &db)
{
    Connection connection;
    connection.setDatabase(db.path());
    connection.setAccount(QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
    connection.open();
    // The column order matters to the callers: N is at index 0, the currents IA to IO at 4 to 7,
    // CXEMA1 at 8 and CXEMA2 at 9. Sorting by N gives a fixed row order, so two lists can be
    // compared directly.
    Statement rows(connection, QStringLiteral("select N, TT1, TT2, INAG, IA, IB, IC, IO, CXEMA1, CXEMA2 "
                                              "from TTOKA order by N"));
    rows.execute();
    return rows.rows();
}

// Gives one flag for each widget, in the order of the list. isVisible is true only if the parents
// are shown too, so the window has to be on screen before this says anything about a single box.
QList<bool> visibleOf(const QList<QWidget *> &widgets)
{
    QList<bool> shown;
    for (QWidget *widget : widgets)
        shown << widget->isVisible();
    return shown;
}

// A null image gives an invalid QColor, which equals neither of the exercise colours, so a missing
// picture fails the comparison instead of reading a pixel that does not exist.
QColor centreColour(const QImage &image)
{
    return image.isNull() ? QColor() : image.pixelColor(image.width() / 2, image.height() / 2);
}

// Builds one test's surroundings: a database, the global program state and an open window in the
// wanted mode. The constructor looks the controls up by object name, so renaming one in the window
// leaves a null pointer here.
struct ExerciseFixture {
    explicit ExerciseFixture(bool editing, bool withRows = true)
    {
        // The program state is global, so it is reset first to drop what an earlier data row left.
        // The directory, the rows and the mode must then be set before the window is created,
        // because it opens with the mode and record count found at that time.
        programState() = ProgramState();
        programState().programDirectory = db.directory() + u'/';
        if (withRows)
            addExercises(db.connection());
        programState().editingUnlocked = editing;
        window = new TFTrToka;
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // The boxes to type in are Edit1 to Edit4 and the stored answers DBEdit3 to DBEdit6, hence
        // the offset of 2. Index i means the same current in both lists: for i = 1, Edit1 and
        // DBEdit3 both belong to IA.
        for (int i = 1; i <= 4; ++i) {
            entries << window->findChild<QLineEdit *>(QStringLiteral("Edit%1").arg(i));
            answers << window->findChild<DbEdit *>(QStringLiteral("DBEdit%1").arg(i + 2));
        }
        navigator = window->findChild<RecordNavigator *>(QStringLiteral("DBNavigator1"));
        large = window->findChild<DbImage *>(QStringLiteral("DBImage1"));
        small = window->findChild<DbImage *>(QStringLiteral("DBImage2"));
        result = window->findChild<QPushButton *>(QStringLiteral("BitBtn2"));
        count = window->findChild<QLineEdit *>(QStringLiteral("Edit5"));
    }
    // Closes a window that the test left open. The QPointer is null if the test has already closed
    // it and the window was deleted.
    ~ExerciseFixture()
    {
        if (window) {
            // A test may end with an unposted change, and the question about it would then block
            // the run. Answering No discards the change and lets the window close.
            MessageBoxAnswerer answers(QMessageBox::No);
            window->close();
        }
        // A deleteLater waits for an event loop, which is not running here. Delivering the
        // deferred deletes by hand removes the window while db, destroyed after this body, still
        // exists.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // A list of QLineEdit pointers does not convert to a list of QWidget pointers, so a new list
    // is built from the range.
    QList<QWidget *> entryWidgets() const { return {entries.begin(), entries.end()}; }
    QList<QWidget *> answerWidgets() const { return {answers.begin(), answers.end()}; }
    // Rows count from zero. First is pressed even for row 0, so moveTo(0) on the first record is
    // still a navigator action, and moveAndResult expects it to clear the boxes.
    void moveTo(int row)
    {
        navigator->press(RecordNavigator::First);
        for (int i = 0; i < row; ++i)
            navigator->press(RecordNavigator::Next);
    }
    // Fills the boxes with 1,5 then 2,5 then 3,5 then 4,5. Each text differs, so a value that
    // turns up in the wrong box is noticed.
    void typeEntries()
    {
        for (int i = 0; i < 4; ++i)
            entries[i]->setText(QStringLiteral("%1,5").arg(i + 1));
    }

    // Declared before the other members so that it is ready when the constructor body runs and is
    // destroyed after them.
    TestDatabase db;
    // The window deletes itself after closing, and this pointer then turns null. The tests use
    // that as the sign that closing has finished.
    QPointer<TFTrToka> window;
    QList<QLineEdit *> entries;
    QList<DbEdit *> answers;
    RecordNavigator *navigator = nullptr;
    DbImage *large = nullptr;
    DbImage *small = nullptr;
    QPushButton *result = nullptr;
    QLineEdit *count = nullptr;
};

} // namespace

// Qt Test runs a slot once for each row of its _data partner, and the window tests build a new
// ExerciseFixture each time, so no row sees the database or window of another.
// typedValueAgainstStored needs neither and calls the comparison function directly.
class CtExerciseTest : public QObject {
    Q_OBJECT

private slots:
    void opening_data()
    {
        QTest::addColumn<bool>("editing");
        QTest::newRow("exercise") << false;
        QTest::newRow("editing") << true;
    }
    // Checks the window as it first appears, before a navigator button or the result button is
    // pressed. This state differs from the one after a move: in editing mode the answers are
    // visible here but hidden after moving.
    void opening()
    {
        QFETCH(bool, editing);
        ExerciseFixture f(editing);
        QCOMPARE(f.window->isEditingMode(), editing);
        QCOMPARE(f.window->schemes()->isReadOnly(), !editing);
        QCOMPARE(f.count->text(), QStringLiteral("3"));
        // All four boxes, although the first scheme has only one element.
        QCOMPARE(visibleOf(f.entryWidgets()), QList<bool>(4, true));
        for (QLineEdit *entry : f.entries)
            QVERIFY(entry->text().isEmpty());
        QCOMPARE(visibleOf(f.answerWidgets()), QList<bool>(4, editing));
        QCOMPARE(f.small->isVisible(), editing);
        QCOMPARE(f.window->largePictureColumn(), QStringLiteral("CXEMA1"));
        QCOMPARE(centreColour(f.large->image()), schemeColour);
        QCOMPARE(f.answers[0]->isReadOnly(), !editing);
        QCOMPARE(f.navigator->button(RecordNavigator::Insert)->isVisible(), editing);
        // Each entry box says which current it takes.
        const QStringList names{"IA", "IB", "IC", "IO"};
        for (int i = 0; i < 4; ++i) {
            auto *label = f.window->findChild<QLabel *>(QStringLiteral("EntryLabel%1").arg(i + 1));
            QVERIFY(label);
            QCOMPARE(label->text(), names.at(i));
            // QCOMPARE needs both sides to have the same type, and buddy() returns a QWidget
            // pointer, hence the cast.
            QCOMPARE(label->buddy(), static_cast<QWidget *>(f.entries[i]));
            QVERIFY(label->isVisible());
            QVERIFY(!label->geometry().intersects(f.entries[i]->geometry()));
        }
    }

    void moveAndResult_data()
    {
        QTest::addColumn<bool>("editing");
        QTest::addColumn<int>("row");
        QTest::addColumn<QList<bool>>("present");
        const QList<bool> onlyA{true, false, false, false};
        const QList<bool> noNeutral{true, true, true, false};
        const QList<bool> all(4, true);
        // Two modes times three exercises give six cases. The row numbers follow the order in
        // addExercises, so 1 is the exercise whose IO is an empty text.
        for (bool editing : {false, true}) {
            const char *mode = editing ? "editing" : "exercise";
            QTest::addRow("%s, only IA", mode) << editing << 0 << onlyA;
            QTest::addRow("%s, IO empty", mode) << editing << 1 << noNeutral;
            QTest::addRow("%s, all four", mode) << editing << 2 << all;
        }
    }
    void moveAndResult()
    {
        QFETCH(bool, editing);
        QFETCH(int, row);
        QFETCH(QList<bool>, present);
        ExerciseFixture f(editing);
        // Typing and showing the result first gives the move something to undo: filled boxes,
        // visible answers and the answer picture. Without this the checks below could pass on a
        // window that was merely untouched.
        f.typeEntries();
        f.result->click();
        f.moveTo(row);

        QCOMPARE(visibleOf(f.entryWidgets()), present);
        // Answers are hidden after a move in editing mode as well, although that mode shows them
        // on opening.
        QCOMPARE(visibleOf(f.answerWidgets()), QList<bool>(4, false));
        for (QLineEdit *entry : f.entries)
            QVERIFY(entry->text().isEmpty());
        QCOMPARE(f.window->largePictureColumn(), QStringLiteral("CXEMA1"));
        QCOMPARE(centreColour(f.large->image()), schemeColour);

        f.typeEntries();
        f.result->click();
        QCOMPARE(visibleOf(f.answerWidgets()), present);
        QCOMPARE(visibleOf(f.entryWidgets()), present);
        QCOMPARE(f.entries[0]->text(), QStringLiteral("1,5"));
        QCOMPARE(f.window->largePictureColumn(), QStringLiteral("CXEMA2"));
        QCOMPARE(centreColour(f.large->image()), answerColour);
        // A second click must leave the answers shown; the button does not switch them off again.
        f.result->click();
        QCOMPARE(visibleOf(f.answerWidgets()), present);
    }

    // The typed values live only in the boxes. The table is read before and after a series of
    // navigator actions and must be identical, including when the window closes with the boxes
    // filled.
    void typedValuesAreNeverStored()
    {
        ExerciseFixture f(true);
        const auto before = storedExercises(f.db);
        // Edit, cancel, insert and cancel leave the typed values; a move empties them.
        f.typeEntries();
        // The fourth box stands for the others here; typeEntries put 4,5 into it.
        for (auto button : {RecordNavigator::Edit, RecordNavigator::Cancel, RecordNavigator::Insert,
                            RecordNavigator::Cancel}) {
            QVERIFY(f.navigator->press(button));
            QCOMPARE(f.entries[3]->text(), QStringLiteral("4,5"));
        }
        f.navigator->press(RecordNavigator::Edit);
        f.navigator->press(RecordNavigator::Post);
        QCOMPARE(f.entries[3]->text(), QStringLiteral("4,5"));
        // Starting from the first of three records, this order goes to the second, the third, the
        // second and the first. Every press therefore really changes the record, and the boxes are
        // filled again before each one.
        for (auto move : {RecordNavigator::Next, RecordNavigator::Last, RecordNavigator::Prior,
                          RecordNavigator::First}) {
            f.typeEntries();
            QVERIFY(f.navigator->press(move));
            for (QLineEdit *entry : f.entries)
                QVERIFY(entry->text().isEmpty());
        }
        f.typeEntries();
        f.window->close();
        // Deletion happens in the event loop, so this waits for it. The table is read only once
        // the window is gone.
        QTRY_VERIFY(f.window.isNull());
        QCOMPARE(storedExercises(f.db), before);
    }

    void doubleClickLoadsWherePictureShows_data()
    {
        QTest::addColumn<bool>("editing");
        QTest::addColumn<bool>("afterResult");
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QString>("changedColumn");  // empty: nothing may change
        QTest::newRow("exercise, large") << false << false << "DBImage1" << QString();
        QTest::newRow("exercise, large after result") << false << true << "DBImage1" << QString();
        QTest::newRow("editing, large") << true << false << "DBImage1" << "CXEMA1";
        // After the result the large picture shows CXEMA2, so a file loaded there has to replace
        // the answer and leave the scheme alone.
        QTest::newRow("editing, large after result") << true << true << "DBImage1" << "CXEMA2";
        QTest::newRow("editing, small") << true << false << "DBImage2" << "CXEMA2";
    }
    void doubleClickLoadsWherePictureShows()
    {
        QFETCH(bool, editing);
        QFETCH(bool, afterResult);
        QFETCH(QString, picture);
        QFETCH(QString, changedColumn);
        ExerciseFixture f(editing);
        // Both the size, 64 by 48 instead of 40 by 30, and the colour differ from the stored
        // pictures, so neither can be mistaken for the new one.
        QImage green(64, 48, QImage::Format_RGB32);
        green.fill(QColor(0, 160, 0));
        const QString png = f.db.directory() + QStringLiteral("/scheme.png");
        QVERIFY(green.save(png, "PNG"));
        bool asked = false;
        // The replacement chooser returns the file without opening a dialog and records that it
        // was called. In exercise mode it must not be called at all.
        f.window->setPictureFileChooser([&] {
            asked = true;
            return png;
        });
        if (afterResult)
            f.result->click();
        const auto before = storedExercises(f.db);

        QTest::mouseDClick(f.window->findChild<DbImage *>(picture), Qt::LeftButton);

        QCOMPARE(asked, editing);
        // The dataset must be back in Browse, with the new picture already posted. Closing then
        // has no pending change to ask about.
        QCOMPARE(f.window->schemes()->state(), Dataset::State::Browse);
        f.window->close();
        QTRY_VERIFY(f.window.isNull());
        const auto after = storedExercises(f.db);
        const int firstRow = 0;  // "1" sorts first and is the current row after opening
        for (const QString &column : {QStringLiteral("CXEMA1"), QStringLiteral("CXEMA2")}) {
            const int index = column == QLatin1String("CXEMA1") ? 8 : 9;
            const QByteArray stored = after[firstRow][index].toByteArray();
            // The column that was not the target must keep its bytes. In exercise mode
            // changedColumn is empty, so both columns take this branch.
            if (column != changedColumn) {
                QCOMPARE(stored, before[firstRow][index].toByteArray());
                continue;
            }
            // The chosen file is a PNG, yet the stored bytes must start with the BMP signature,
            // which shows that the picture is converted before it is stored.
            QVERIFY(stored.startsWith("BM"));
            const QImage read = QImage::fromData(stored, "BMP");
            QCOMPARE(read.size(), green.size());
            QCOMPARE(centreColour(read), QColor(0, 160, 0));
        }
    }

    void fileThatIsNoPictureKeepsTheStoredOne()
    {
        ExerciseFixture f(true);
        const QString junk = f.db.directory() + QStringLiteral("/notes.png");
        QFile file(junk);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The name ends in .png but the content is plain text, so only an attempt to decode it can
        // reveal the problem.
        file.write("not a picture at all");
        file.close();
        f.window->setPictureFileChooser([&] { return junk; });
        const auto before = storedExercises(f.db);
        // Must exist before the handler runs, because the handler reports the unreadable file in a
        // message box that would otherwise wait for a click.
        MessageBoxAnswerer answers;
        f.window->DBImage1DblClick();
        QCOMPARE(answers.texts().size(), 1);
        QCOMPARE(centreColour(f.large->image()), schemeColour);
        f.window->close();
        QTRY_VERIFY(f.window.isNull());
        QCOMPARE(storedExercises(f.db), before);
    }

    void emptyTable_data()
    {
        QTest::addColumn<bool>("editing");
        QTest::newRow("exercise") << false;
        QTest::newRow("editing") << true;
    }
    void emptyTable()
    {
        QFETCH(bool, editing);
        ExerciseFixture f(editing, false);
        QCOMPARE(f.count->text(), QStringLiteral("0"));
        QVERIFY(f.large->image().isNull());
        QVERIFY(f.small->image().isNull());
        for (auto move : {RecordNavigator::First, RecordNavigator::Prior, RecordNavigator::Next,
                          RecordNavigator::Last})
            QVERIFY(!f.navigator->button(move)->isEnabled());
        // With no record there is nothing to reveal, so the answers stay hidden in both modes even
        // after the result is requested.
        f.result->click();
        QCOMPARE(visibleOf(f.answerWidgets()), QList<bool>(4, false));
    }

    // The table holds four exercises after the post, but the box keeps the 3 it was given on
    // opening.
    void countIsTakenOnce()
    {
        ExerciseFixture f(true);
        QVERIFY(f.navigator->press(RecordNavigator::Insert));
        f.window->schemes()->setValue(QStringLiteral("N"), QStringLiteral("4"));
        QVERIFY(f.navigator->press(RecordNavigator::Post));
        QCOMPARE(f.count->text(), QStringLiteral("3"));
    }

    void closingWithUnpostedChange_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<QString>("storedNumber");
        QTest::newRow("Yes posts") << int(QMessageBox::Yes) << true << "17";
        QTest::newRow("No discards") << int(QMessageBox::No) << true << "1";
        QTest::newRow("Cancel keeps the window") << int(QMessageBox::Cancel) << false << "1";
    }
    void closingWithUnpostedChange()
    {
        QFETCH(int, answer);
        QFETCH(bool, closed);
        QFETCH(QString, storedNumber);
        ExerciseFixture f(true);
        auto *number = f.window->findChild<DbEdit *>(QStringLiteral("DBEdit1"));
        // Selecting the old text makes the typed 17 replace the 1 instead of being added to it.
        number->selectAll();
        QTest::keyClicks(number, QStringLiteral("17"));
        QCOMPARE(f.window->schemes()->state(), Dataset::State::Edit);
        {
            MessageBoxAnswerer answers{QMessageBox::StandardButton(answer)};
            f.window->close();
            QCOMPARE(answers.texts().size(), 1);
        }
        // Delivers a pending delete at once instead of waiting for it, because in the Cancel case
        // the window is meant to stay and there is nothing to wait for.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(f.window.isNull(), closed);
        if (!closed) {
            QCOMPARE(f.window->schemes()->state(), Dataset::State::Edit);
            // Dropping the edit puts an end to the pending change, so the second close succeeds
            // without a question.
            f.window->schemes()->cancel();
            f.window->close();
            QTRY_VERIFY(f.window.isNull());
        }
        // The edited record is still the first one read: N is ordered as text, where 17 comes
        // before 2.
        QCOMPARE(storedExercises(f.db).first().first().toString(), storedNumber);
    }

    void typedValueAgainstStored_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("right");
        QTest::newRow("exact, comma") << "3,75" << "3,75" << true;
        QTest::newRow("exact, point against a stored comma") << "3.75" << "3,75" << true;
        QTest::newRow("blanks around") << " 4 " << "4" << true;
        QTest::newRow("1.3% off") << "3.8" << "3,75" << true;
        // The tolerance is relative to the stored value and includes its limit: 2% of 3,75 is
        // 0,075, so 3,675 is still right while 3,67, off by 0,08, is not. The limit values have no
        // exact binary form, so a plain floating-point comparison could go either way on these
        // rows.
        QTest::newRow("exactly 2% below") << "3.675" << "3,75" << true;
        QTest::newRow("exactly 2% above") << "0,816" << "0,8" << true;
        QTest::newRow("2.1% off") << "3,67" << "3,75" << false;
        QTest::newRow("4% off") << "3.9" << "3,75" << false;
        QTest::newRow("empty") << "" << "3,75" << false;
        QTest::newRow("letters") << "abc" << "3,75" << false;
        QTest::newRow("two separators") << "3..75" << "3,75" << false;
        // The letter after the number is a Cyrillic А, and a later row uses the Latin A. Both are
        // accepted as the unit, while the Cyrillic В further down makes the entry wrong.
        QTest::newRow("unit typed along") << "3,75А" << "3,75" << true;
        QTest::newRow("unit after a blank") << "4 А" << "4" << true;
        QTest::newRow("latin unit") << "4A" << "4" << true;
        QTest::newRow("unit alone") << "А" << "4" << false;
        QTest::newRow("other unit") << "4 В" << "4" << false;
        // 2% of zero is zero, so a stored 0 leaves no room for deviation.
        QTest::newRow("zero stored: only zero") << "0.0" << "0" << true;
        QTest::newRow("zero stored, small value") << "0.01" << "0" << false;
        QTest::newRow("negative sign kept") << "-3,75" << "3,75" << false;
        // When the stored text is not a number there is nothing to calculate with, and an
        // identical text counts as right.
        QTest::newRow("stored text that is no number") << "нет" << "нет" << true;
    }
    void typedValueAgainstStored()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(bool, right);
        QCOMPARE(typedCurrentIsRight(typed, stored), right);
    }

    void resultMarksWrongEntries_data()
    {
        QTest::addColumn<QStringList>("typed");      // boxes of IA, IB, IC; the stored values are 3,75
        QTest::addColumn<QList<bool>>("wrong");
        QTest::addColumn<QString>("caption");
        QTest::newRow("all right, both separators") << QStringList{"3,75", "3.75", "3.7"}
                                                    << QList<bool>{false, false, false} << "Правильно: 3 из 3";
        // 3.9 is 4% off and wrong, 3.8 only 1,3% off and right, which gives two right answers. The
        // total is 3 and not 4 because this exercise has no IO.
        QTest::newRow("one beyond 2%") << QStringList{"3,75", "3.9", "3.8"} << QList<bool>{false, true, false}
                                       << "Правильно: 2 из 3";
        QTest::newRow("empty and non-numeric") << QStringList{"", "три", "3.75"} << QList<bool>{true, true, false}
                                               << "Правильно: 1 из 3";
    }
    void resultMarksWrongEntries()
    {
        QFETCH(QStringList, typed);
        QFETCH(QList<bool>, wrong);
        QFETCH(QString, caption);
        ExerciseFixture f(false);
        // Goes to the second exercise, whose three phase currents are all 3,75.
        f.moveTo(1);
        for (int i = 0; i < 3; ++i)
            f.entries[i]->setText(typed[i]);
        f.result->click();

        auto *checkCaption = f.window->findChild<QLabel *>(QStringLiteral("CheckCaption"));
        QVERIFY(checkCaption->isVisible());
        QCOMPARE(checkCaption->text(), caption);
        for (int i = 0; i < 3; ++i) {
            // A wrong box is marked in two ways, red text and a tooltip with the right answer, and
            // both must agree with the expected flag. The typed text itself stays as entered.
            QCOMPARE(f.entries[i]->palette().color(QPalette::Text) == QColor(Qt::red), wrong[i]);
            QCOMPARE(f.entries[i]->toolTip(), wrong[i] ? QStringLiteral("Правильный ответ: 3,75") : QString());
            QCOMPARE(f.entries[i]->text(), typed[i]);
        }
        // Correcting a box takes its mark away; moving on clears every mark and the caption.
        QTest::keyClick(f.entries[1], Qt::Key_5);
        QVERIFY(f.entries[1]->toolTip().isEmpty());
        f.moveTo(2);
        QVERIFY(!checkCaption->isVisible());
        for (QLineEdit *entry : f.entries)
            QVERIFY(entry->toolTip().isEmpty());
        // The stored values stay as they were.
        QCOMPARE(storedExercises(f.db).at(1).mid(4, 4),
                 (QVariantList{QStringLiteral("3,75"), QStringLiteral("3,75"), QStringLiteral("3,75"), QString()}));
    }

};

// The tests open real widgets and so need the application object that this macro creates. The moc
// include below it is required because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(CtExerciseTest)
#include "test_ctexercise.moc"
