/*
 * Walks the view from top to bottom, compares each stored NOM with row + 1 and posts only the
 * differences, all under one savepoint and one commit.
 */
#include "admin/QuestionNumbering.h"

#include "data/Connection.h"
#include "data/DatabaseError.h"
#include "data/Dataset.h"
#include "data/IntegerText.h"
#include "data/Savepoint.h"

void renumberQuestions(Dataset &questions)
{
    Connection &connection = questions.connection();
    const QString numberField = QStringLiteral("NOM");
    const int numberColumn = questions.fieldIndex(numberField);
    try {
        {
            // One commit for all rows: a commit for each took seconds for a few hundred questions.
            const Connection::CommitHold hold(connection);
            Savepoint allRows(connection);
            for (int row = 0, rows = questions.recordCount(); row < rows; ++row) {
                const int number = row + 1;
                // After the third of five questions is deleted, 1, 2, 4, 5 remain: rows 0 and 1
                // are skipped, rows 2 and 3 get 3 and 4.
                if (integerFromText(questions.data(questions.index(row, numberColumn)).toString()) == number)
                    continue;
                questions.moveTo(row);
                questions.edit();
                questions.setValue(numberField, QString::number(number));
                questions.post();
            }
            allRows.keep();
        }
        // Placed after the inner block, so that the hold on commits has ended.
        connection.commitChange();
    } catch (const DatabaseError &) {
        // Drops an edit left open by the failed row before the view is read again.
        questions.cancel();
        try {
            questions.refresh();
        } catch (const DatabaseError &) {
            // The first failure says what went wrong.
        }
        throw;
    }
}
