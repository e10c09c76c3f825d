// The row condition of a test restricts a real question view to exactly the drawn questions.
#include "data/Dataset.h"
#include "support/TestDatabase.h"
#include "exam/QuestionDraw.h"

#include <QRandomGenerator>
#include <QSet>
#include <QTest>

class QuestionFilterTest : public QObject {
    Q_OBJECT
private slots:
    void viewHoldsTheDrawnQuestions_data();
    void viewHoldsTheDrawnQuestions();
};

void QuestionFilterTest::viewHoldsTheDrawnQuestions_data()
{
    QTest::addColumn<int>("questions");
    QTest::addColumn<int>("requested");
    QTest::newRow("5 of 12") << 12 << 5;
    QTest::newRow("12 of 12") << 12 << 12;
    QTest::newRow("299 of 300") << 300 << 299;
    QTest::newRow("all of 300") << 300 << 300;
    QTest::newRow("all of 1500") << 1500 << 1500;
}

// Three checks together prove that the view holds exactly the drawn questions: the row count
// matches, every row's number was drawn, and the numbers are all different. With 5 drawn of 12, a
// repeated row would pass the first two but leave fewer than five numbers in the set.
void QuestionFilterTest::viewHoldsTheDrawnQuestions()
{
    QFETCH(int, questions);
    QFETCH(int, requested);
    TestDatabase db(questions);
    // The fixed seed makes the draw the same on every run, so a failure can be repeated.
    QRandomGenerator random(99);
    const QList<int> drawn = drawQuestionNumbers(requested, questions, random);

    Dataset view(db.connection());
    view.setTableName(QStringLiteral("MEROVALIX1"));
    view.setOrderBy(QStringLiteral("ID"));
    view.setReadOnly(true);
    // The condition is set before open(), so the rows counted below come from a select already
    // restricted by it.
    view.setFilter(questionRowCondition(drawn));
    view.open();

    QCOMPARE(view.recordCount(), drawn.size());
    QSet<int> seen;
    for (int row = 0; row < view.recordCount(); ++row) {
        view.moveTo(row);
        const int number = view.value(QStringLiteral("NOM")).toString().toInt();
        QVERIFY(drawn.contains(number));
        seen.insert(number);
    }
    QCOMPARE(seen.size(), drawn.size());
}

QTEST_MAIN(QuestionFilterTest)
#include "test_question_filter.moc"
