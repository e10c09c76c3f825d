/*
 * Deletes one question through a Dataset in ID order, calls renumberQuestions() on it and checks
 * the numbers that result, both when every update succeeds and when one is refused. Triggers are
 * created and committed before the view is opened: one notes which rows are written, the other
 * makes an update fail. The outcome is read from two sides, as the view shows it and as the table
 * stores it. A second connection is used for the stored side because it sees committed changes
 * only.
 */
#include "admin/QuestionNumbering.h"
#include "data/DatabaseError.h"
#include "data/Dataset.h"
#include "data/Schema.h"
#include "data/Statement.h"
#include "support/TestDatabase.h"

#include <QTest>

namespace {
// Unlike a read that commits first, this stays in the connection's current transaction, so over
// the connection that made the changes it also sees uncommitted ones.
QStringList storedNumbers(Connection &connection)
{
    Statement statement(connection, QStringLiteral("SELECT NOM FROM MEROVALIX1 ORDER BY ID"));
    statement.execute();
    QStringList numbers;
    for (const QVariantList &row : statement.rows())
        numbers << row.value(0).toString();
    return numbers;
}

QStringList shownNumbers(Dataset &view)
{
    QStringList numbers;
    for (int row = 0; row < view.rowCount(); ++row)
        numbers << view.data(view.index(row, view.fieldIndex(QStringLiteral("NOM")))).toString();
    return numbers;
}
} // namespace

// Numbering the questions again after a delete: all rows or none, committed once.
class QuestionNumberingTest : public QObject {
    Q_OBJECT

private slots:
    void rowsBehindTheDeletedOneMoveUp_data()
    {
        QTest::addColumn<int>("deleted");  // row index
        QTest::addColumn<QStringList>("written");
        // Deleting row 0 moves all four remaining questions up, so each is written once. Deleting
        // the last row leaves 1 to 4 in place and nothing to write.
        QTest::newRow("first") << 0 << QStringList{"26121600002", "26121600003", "26121600004", "26121600005"};
        QTest::newRow("middle") << 2 << QStringList{"26121600004", "26121600005"};
        QTest::newRow("last") << 4 << QStringList{};
    }

    void rowsBehindTheDeletedOneMoveUp()
    {
        QFETCH(int, deleted);
        QFETCH(QStringList, written);
        TestDatabase db(5);
        Statement(db.connection(), "CREATE TABLE WRITTEN (ID VARCHAR(16))").execute();
        db.connection().commit();
        Statement(db.connection(), "CREATE TRIGGER MEROVALIX1_WRITTEN FOR MEROVALIX1 AFTER UPDATE AS "
                                   "BEGIN INSERT INTO WRITTEN (ID) VALUES (OLD.ID); END").execute();
        db.connection().commit();
        Dataset view(db.connection());
        view.setTableName(DefaultQuestionTable);
        view.setOrderBy(QStringLiteral("ID"));
        view.open();
        view.moveTo(deleted);
        view.remove();

        renumberQuestions(view);
        QCOMPARE(shownNumbers(view), (QStringList{"1", "2", "3", "4"}));
        // If renumberQuestions() left its transaction open, this connection would still read the
        // old numbers with the gap.
        const std::unique_ptr<Connection> other = db.openConnection();
        QCOMPARE(storedNumbers(*other), (QStringList{"1", "2", "3", "4"}));
        Statement changed(*other, QStringLiteral("SELECT ID FROM WRITTEN ORDER BY ID"));
        changed.execute();
        QStringList ids;
        for (const QVariantList &row : changed.rows())
            ids << row.value(0).toString();
        QCOMPARE(ids, written);
    }

    // The database refuses the number 4: the two rows renumbered before it in the transaction go
    // back too, the view shows the stored numbers, and no row stays locked.
    void failureHalfWayRenumbersNothing()
    {
        TestDatabase db(6);
        Statement(db.connection(), "CREATE EXCEPTION NUMBER_KEPT 'kept'").execute();
        // After question 2 is deleted the numbers are 1, 3, 4, 5, 6. Renumbering turns 3 into 2
        // and 4 into 3, then fails on turning 5 into 4. The test on the old number lets a row that
        // already has 4 be updated, which the lock check at the end relies on.
        Statement(db.connection(), "CREATE TRIGGER KEEP_NUMBER FOR MEROVALIX1 BEFORE UPDATE AS "
                                   "BEGIN IF (NEW.NOM = '4' AND OLD.NOM <> '4') THEN EXCEPTION NUMBER_KEPT; END").execute();
        db.connection().commit();
        Dataset view(db.connection());
        view.setTableName(DefaultQuestionTable);
        view.setOrderBy(QStringLiteral("ID"));
        view.open();
        view.moveTo(1);
        view.remove();
        const QStringList afterDelete{"1", "3", "4", "5", "6"};
        QCOMPARE(storedNumbers(db.connection()), afterDelete);

        QVERIFY_THROWS_EXCEPTION(DatabaseError, renumberQuestions(view));
        QCOMPARE(view.state(), Dataset::State::Browse);
        QCOMPARE(shownNumbers(view), afterDelete);
        QCOMPARE(storedNumbers(db.connection()), afterDelete);
        const std::unique_ptr<Connection> other = db.openConnection();
        QCOMPARE(storedNumbers(*other), afterDelete);
        // These stored numbers belong to the two rows renumbered before the failure and the one
        // refused. An update from another connection fails if the failed transaction still holds
        // any of them.
        try {
            Statement(*other, "UPDATE MEROVALIX1 SET AUTOR = 'Второй' WHERE NOM IN ('3', '4', '5')").execute();
        } catch (const DatabaseError &error) {
            QFAIL(qPrintable(QStringLiteral("a row stayed locked: ") + error.message()));
        }
        other->commit();
    }
};

// No widgets are used, so the test runs without a GUI application object.
QTEST_GUILESS_MAIN(QuestionNumberingTest)
#include "test_question_numbering.moc"
