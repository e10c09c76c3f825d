/*
 * Plays scripted user actions on the password dialog and checks what they leave behind. A data row
 * names the stored password, the steps and the expected outcome; cases() puts that password into
 * PSWRD, resets the shared program state, shows the dialog and performs the steps one by one.
 * Afterwards it compares the unlock flag in programState(), the messages raised and the dialog's
 * visibility, then reads the table back. The database and the program state must be ready before
 * the dialog is created.
 */
#include "admin/Parol.h"
#include "admin/PasswordHash.h"
#include "data/Connection.h"
#include "data/ProgramState.h"
#include "data/Statement.h"
#include "support/MessageBoxAnswerer.h"
#include "support/TestDatabase.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QtTest>

namespace {

// Commits before reading, so that the select does not run in the transaction open until then. All
// rows are returned, which lets the caller notice an empty table or a second row.
QVariantList storedValues(Connection &connection)
{
    connection.commit();
    Statement select(connection, QStringLiteral("select PSWRD from PSWRD"));
    select.execute();
    QVariantList values;
    for (const QVariantList &row : select.rows())
        values << row.value(0);
    return values;
}

} // namespace

class PasswordDialogTest : public QObject {
    Q_OBJECT
private slots:
    void cases_data()
    {
        QTest::addColumn<QString>("stored");        // "hash:TEXT", "clear:TEXT" or "none"
        QTest::addColumn<bool>("unlockedBefore");
        QTest::addColumn<QStringList>("script");     // type:TEXT, check, uncheck, enter, closeBox, cancel
        QTest::addColumn<bool>("unlockedAfter");
        QTest::addColumn<int>("messages");
        QTest::addColumn<bool>("stillOpen");
        QTest::addColumn<QString>("storedAfter");   // the password the stored value must now match
        QTest::addColumn<bool>("storedHashed");

        QTest::newRow("right") << "hash:rza" << false << QStringList{"type:rza", "enter"} << true << 0 << false << "rza" << true;
        QTest::newRow("wrong") << "hash:rza" << false << QStringList{"type:RZA", "enter"} << false << 1 << false << "rza" << true;
        QTest::newRow("empty entry, wrong") << "hash:rza" << false << QStringList{"enter"} << false << 1 << false << "rza" << true;
        // Nothing follows the colon, so the stored hash is that of an empty entry, and pressing
        // Enter on the empty field unlocks.
        QTest::newRow("empty entry, empty password") << "hash:" << false << QStringList{"enter"} << true << 0 << false << "" << true;
        // The first Enter proves the old password and the second stores the new one, so the hash
        // must match "новый" at the end.
        QTest::newRow("change password")
            << "hash:rza" << false << QStringList{"type:rza", "check", "enter", "type:новый", "enter"}
            << true << 0 << false << "новый" << true;
        // Once the old password is accepted the flag is already set, although the dialog stays
        // open and the old hash is still in the table.
        QTest::newRow("right with change waits for the new one")
            << "hash:rza" << false << QStringList{"type:rza", "check", "enter"} << true << 0 << true << "rza" << true;
        // This row and the next leave from the same state by different ways: closing the window
        // keeps the unlock, the cancel button takes it back. Neither changes the stored password.
        QTest::newRow("close box keeps the flag")
            << "hash:rza" << false << QStringList{"type:rza", "check", "enter", "closeBox"} << true << 0 << false << "rza" << true;
        QTest::newRow("Отмена locks")
            << "hash:rza" << false << QStringList{"type:rza", "check", "enter", "cancel"} << false << 0 << false << "rza" << true;
        // Clearing the box after the old password was accepted makes Enter store nothing: the
        // dialog stays open, no message appears and "rza" still matches.
        QTest::newRow("unchecked in the new-password state")
            << "hash:rza" << false << QStringList{"type:rza", "check", "enter", "uncheck", "type:x", "enter"}
            << true << 0 << true << "rza" << true;
        // A wrong entry closes the dialog with one message even when a change was asked for.
        QTest::newRow("wrong with change checked")
            << "hash:rza" << false << QStringList{"type:r", "check", "enter"} << false << 1 << false << "rza" << true;
        QTest::newRow("opening locks, close box leaves it locked")
            << "hash:rza" << true << QStringList{"closeBox"} << false << 0 << false << "rza" << true;
        // With no row in the table no entry can match. The last two columns are not used here,
        // since cases() returns before it reads them.
        QTest::newRow("empty table") << "none" << false << QStringList{"type:rza", "enter"} << false << 1 << false << "" << false;
        // A clear value of an older version opens once and is replaced by its hash at that unlock.
        QTest::newRow("legacy clear value") << "clear:rza" << false << QStringList{"type:rza", "enter"} << true << 0 << false << "rza" << true;
        // A failed attempt must leave the clear value as it was; the hash is written after a
        // match.
        QTest::newRow("legacy clear value, wrong entry")
            << "clear:rza" << false << QStringList{"type:rz", "enter"} << false << 1 << false << "rza" << false;
        QTest::newRow("legacy clear value, changed to a hash")
            << "clear:rza" << false << QStringList{"type:rza", "check", "enter", "type:rza", "enter"}
            << true << 0 << false << "rza" << true;
    }
    void cases()
    {
        QFETCH(QString, stored);
        QFETCH(bool, unlockedBefore);
        QFETCH(QStringList, script);
        QFETCH(bool, unlockedAfter);
        QFETCH(int, messages);
        QFETCH(bool, stillOpen);
        QFETCH(QString, storedAfter);
        QFETCH(bool, storedHashed);

        TestDatabase db;
        Connection &connection = db.connection();
        // Removes whatever the test database brings along, so the single row expected at the end
        // is the one inserted here.
        Statement(connection, QStringLiteral("delete from PSWRD")).execute();
        if (stored != QLatin1String("none")) {
            // Takes everything after the first colon: "hash:rza" gives "rza" and "hash:" gives an
            // empty text.
            const QString text = stored.section(u':', 1);
            const QString value = stored.startsWith(QLatin1String("hash:")) ? passwordStoredForm(passwordCandidate(text))
                                                                             : passwordCandidate(text);
            Statement(connection, QStringLiteral("insert into PSWRD (PSWRD) values (?)")).execute({value});
        }
        connection.commit();
        // The state is shared by the whole process, so a flag left by the previous row would
        // otherwise leak into this one.
        programState() = ProgramState();
        programState().programDirectory = db.directory() + u'/';
        programState().editingUnlocked = unlockedBefore;

        // Has to exist before the first step, because a message box raised by a step must be
        // answered for the script to go on.
        MessageBoxAnswerer answerer;
        // The pointer turns null if the dialog is destroyed by closing; the checks below and the
        // final delete rely on that.
        QPointer<TPasswordDlg> dialog = new TPasswordDlg;
        dialog->show();
        // Showing the dialog must already clear the flag, even in the row that starts unlocked.
        QVERIFY(!programState().editingUnlocked);
        // The caption depends on the flag as it was before opening, and the two texts differ in
        // their first word; both are compared exactly.
        QCOMPARE(dialog->Label1->text(), unlockedBefore ? QStringLiteral("Введите пароль:") : QStringLiteral("Ведите пароль:"));
        QVERIFY(dialog->Password->text().isEmpty());
        QCOMPARE(dialog->Password->echoMode(), QLineEdit::Password);
        QCOMPARE(QChar(dialog->Password->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr,
                                                             dialog->Password)), QChar(u'*'));
        QVERIFY(!dialog->CheckBox1->isChecked());

        for (const QString &step : script) {
            // Stops a script that goes on after the dialog has closed, and names the step that
            // found it gone.
            QVERIFY2(dialog && dialog->isVisible(), qPrintable(step));
            if (step.startsWith(QLatin1String("type:")))
                dialog->Password->setText(step.mid(5));
            else if (step == QLatin1String("check"))
                dialog->CheckBox1->setChecked(true);
            else if (step == QLatin1String("uncheck"))
                dialog->CheckBox1->setChecked(false);
            else if (step == QLatin1String("enter"))
                QTest::keyClick(dialog->Password, Qt::Key_Return);
            else if (step == QLatin1String("closeBox"))
                dialog->close();
            else if (step == QLatin1String("cancel"))
                dialog->CancelBtn->click();
        }

        QCOMPARE(programState().editingUnlocked, unlockedAfter);
        QCOMPARE(answerer.texts().size(), messages);
        if (messages)
            QCOMPARE(answerer.texts().first(), QStringLiteral("    ПАРОЛЬ  ВВЕДЕН  НЕПРАВИЛЬНО   !    "));
        // A destroyed dialog and a hidden one both count as closed.
        QCOMPARE(dialog && dialog->isVisible(), stillOpen);
        // contains() compares whole steps, so "uncheck" is not taken for "check". The row that
        // clears the box has both and must still show the new-password caption.
        if (stillOpen && script.contains(QStringLiteral("check")) && unlockedAfter)
            QCOMPARE(dialog->Label1->text(), QStringLiteral("Ведите новый пароль:"));
        delete dialog;

        const QVariantList values = storedValues(connection);
        if (stored == QLatin1String("none")) {
            // A refused attempt must not create a row either.
            QVERIFY(values.isEmpty());
            return;
        }
        QCOMPARE(values.size(), 1);
        const QString value = values.first().toString();
        QVERIFY(value.size() <= 16);
        QVERIFY(passwordMatches(value, passwordCandidate(storedAfter)));
        // passwordMatches() accepts clear values as well as hashes, so the comparison with the
        // plain candidate is what tells them apart: equal means still clear.
        QCOMPARE(value != passwordCandidate(storedAfter), storedHashed);
    }
};

QTEST_MAIN(PasswordDialogTest)
#include "test_password_dialog.moc"
