/*
 * Plays the user of the main window: it fills in the registration, clicks answers and navigator
 * buttons, and reads back what the window shows. Registration is armed before the command that
 * opens it, because that window blocks its caller. Other helpers go to the database, to add a
 * theme or to wait for the run's journal row.
 */
#include "support/TestRunDriver.h"

#include "support/MainWindowControls.h"

#include "app/UTarvo_IB.h"
#include "data/Dataset.h"
#include "data/Schema.h"
#include "data/Statement.h"
#include "support/ModalDialogs.h"
#include "support/TestDatabase.h"
#include "domain/TestRecord.h"
#include "domain/UOthtot.h"
#include "exam/Uregistr.h"
#include "widgets/DataControls.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

void registerWhenAsked(const QString &count, const QString &minutes, bool limit, bool cancel)
{
    // Captures by value, because the action runs after this function and its arguments are gone.
    whenModalOpens([=](QWidget *modal) {
        auto *registration = qobject_cast<TFRegistr *>(modal);
        if (!registration)
            return;
        registration->surnameEdit->setText(QStringLiteral("Иванов"));
        registration->givenNameEdit->setText(QStringLiteral("Пётр"));
        registration->patronymicEdit->setText(QStringLiteral("Сергеевич"));
        registration->placeOfWorkEdit->setText(QStringLiteral("СРЗА"));
        registration->positionEdit->setText(QStringLiteral("инженер"));
        registration->countEdit->setText(count);
        registration->timeEdit->setText(minutes);
        // A click toggles the box, so the limit ends up on only if the window opens with it off.
        if (limit)
            QTest::mouseClick(registration->timeLimitBox, Qt::LeftButton);
        QTest::mouseClick(cancel ? registration->cancelButton : registration->continueButton, Qt::LeftButton);
    });
}

void clickAnswer(TFTarvoIB &window, int answer)
{
    // Answers count from 1 and the boxes from 0, so answer 3 is answerBoxes[2]; the range is not
    // checked. The click goes to the viewport, the part of a scroll area that receives the mouse.
    QTest::mouseClick(formOf(window).answerBoxes[size_t(answer - 1)]->viewport(), Qt::LeftButton);
}

void press(TFTarvoIB &window, RecordNavigator::Button button)
{
    QTest::mouseClick(formOf(window).navigator->button(button), Qt::LeftButton);
}

QList<QColor> colours(const TFTarvoIB &window)
{
    const TFTarvoIBForm ui = formOf(window);
    return {answerBoxColour(ui, 1), answerBoxColour(ui, 2), answerBoxColour(ui, 3), answerBoxColour(ui, 4)};
}

int currentNumber(const TFTarvoIB &window)
{
    // A missing or non-numeric NOM gives 0.
    return window.questions()->value(QStringLiteral("NOM")).toString().toInt();
}

void addSecondTheme(TestDatabase &db, int questions)
{
    Statement(db.connection(), questionTableCreateStatement(QStringLiteral("Z_AUTO"))).execute();
    // The table has to be committed before rows can go into it.
    db.connection().commit();
    TestDatabase::addQuestions(db.connection(), QStringLiteral("Z_AUTO"), questions);
    Statement(db.connection(), QStringLiteral("insert into TARVO_T (FAIL, TEMA, ID) values (?, ?, ?)"))
        .execute({QStringLiteral("Z_AUTO"), QStringLiteral("Автоматика"), QStringLiteral("1")});
    db.connection().commit();
}

QStringList protocolOf(TFTarvoIB &window)
{
    formOf(window).actionProtocol->trigger();
    const QList<TFOthtot *> protocols = window.findChildren<TFOthtot *>();
    // Earlier protocol windows may still be children of the main window, so the last one is taken.
    TFOthtot *protocol = protocols.isEmpty() ? nullptr : protocols.last();
    if (!protocol)
        return {};
    const QStringList lines = protocol->lines();
    // Deleting the window also detaches it from its parent, so a later call cannot find it again.
    delete protocol;
    return lines;
}

qint64 recordedTestId(Connection &connection)
{
    Statement recorded(connection, QStringLiteral("SELECT ID FROM REZULTAT WHERE KLUCH_TESTA = ?"));
    // Up to 1000 tries, 20 ms apart. No row yet reads as 0 and leads to another try, and qWait()
    // keeps events running in between.
    for (int waited = 0; waited < 20000; waited += 20) {
        const qint64 id = recorded.scalar({testRecord().key}).toLongLong();
        if (id > 0)
            return id;
        QTest::qWait(20);
    }
    return 0;
}
