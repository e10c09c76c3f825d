// The registration window: opening, particulars, the settings check and the draw it starts.
#include "data/IdRoutine.h"
#include "data/ProgramState.h"
#include "domain/TestRecord.h"
#include "support/FreshProgramState.h"
#include "support/MessageBoxAnswerer.h"
#include "support/ModalDialogs.h"
#include "exam/Uregistr.h"
#include "widgets/HelpViewer.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTest>

namespace {

// Types the text key by key as a keyboard with a Russian layout would.
void typeText(QWidget *widget, const QString &text)
{
    // QTest::keyClicks() goes through Latin-1 and loses Cyrillic, so the letter travels as the
    // event's text with no key code. One click per letter lets the window react after each of
    // them.
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

} // namespace

// The window works on global state, programState() and testRecord(), and the tests read the
// results there. init() puts that state back before each test function and each data row, so tests
// must not rely on one another's leftovers.
class RegistrationTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void openingClearsParticularsAndShowsSettings();
    void particularsAreCopiedAtEveryChange_data();
    void particularsAreCopiedAtEveryChange();
    void badSettingsAreRefused_data();
    void badSettingsAreRefused();
    void tableWithoutQuestionsIsRefused();
    void particularsTheJournalCannotKeepAreRefused_data();
    void particularsTheJournalCannotKeepAreRefused();
    void continueDrawsTheQuestions_data();
    void continueDrawsTheQuestions();
    void cancelAndCloseBox();
    void helpOpensItsTopic();

private:
    const QString theme = QStringLiteral("Релейная защита и автоматика (Простые устройства)");
};

void RegistrationTest::init()
{
    resetProgramState();
    programState().workMode = WorkMode::Testing;
    programState().questionCount = 12;
}

void RegistrationTest::cleanup()
{
    // cancelAndCloseBox() installs a clock that refers to its own local variable. Clearing it here
    // works even when that test stops early, and no later identifier then reads a variable that is
    // gone.
    setIdentifierClock({});
}

// The record is filled as if by a previous participant; making the window, without showing it, has
// to empty the particulars and put the defaults in its fields.
void RegistrationTest::openingClearsParticularsAndShowsSettings()
{
    TestRecord &record = testRecord();
    record.surname = QStringLiteral("Петров");
    record.position = QStringLiteral("мастер");
    record.timeLimitApplies = true;

    TFRegistr first(theme);
    QCOMPARE(first.windowTitle(), QStringLiteral("Регистрация "));
    QCOMPARE(record.surname, QString());
    QCOMPARE(record.position, QString());
    QCOMPARE(first.themeBox->text(), theme);
    QVERIFY(!first.themeBox->isEnabled());
    QCOMPARE(first.countEdit->text(), QStringLiteral("10"));
    QCOMPARE(first.timeEdit->text(), QStringLiteral("10"));
    QVERIFY(!first.timeLimitBox->isChecked());
    QVERIFY(first.registrationNumberBox->isReadOnly());
    QVERIFY(first.registrationNumberBox->text().size() >= 9);
    QCOMPARE(record.registrationNumber, first.registrationNumberBox->text());
    QCOMPARE(programState().lastGeneratedId, record.registrationNumber);
}

// Each row pairs the name of an edit with the place of its value in the fields[] array of the
// test, so the two orders must stay the same.
void RegistrationTest::particularsAreCopiedAtEveryChange_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<int>("field");
    QTest::newRow("Фамилия") << "surnameEdit" << 0;
    QTest::newRow("Имя") << "givenNameEdit" << 1;
    QTest::newRow("Отчество") << "patronymicEdit" << 2;
    QTest::newRow("Место работы") << "placeOfWorkEdit" << 3;
    QTest::newRow("Должность") << "positionEdit" << 4;
}

void RegistrationTest::particularsAreCopiedAtEveryChange()
{
    QFETCH(QString, edit);
    QFETCH(int, field);
    TFRegistr window(theme);
    auto *box = window.findChild<QLineEdit *>(edit);
    QVERIFY(box);
    const TestRecord &record = testRecord();
    // Pointers rather than copies, so that the later comparisons see the record as it is after
    // each key.
    const QString *fields[] = {&record.surname, &record.givenName, &record.patronymic,
                               &record.placeOfWork, &record.position};
    // Typed in two parts and then shortened: "Ив", "Иванова", "Иванов". The record has to follow
    // deletion as well as typing, without waiting for the field to lose focus.
    typeText(box, QStringLiteral("Ив"));
    QCOMPARE(*fields[field], QStringLiteral("Ив"));
    typeText(box, QStringLiteral("анова"));
    QCOMPARE(*fields[field], QStringLiteral("Иванова"));
    QTest::keyClick(box, Qt::Key_Backspace);
    QCOMPARE(*fields[field], QStringLiteral("Иванов"));
    for (int other = 0; other < 5; ++other)
        if (other != field)
            QCOMPARE(*fields[other], QString());
}

// Each row spoils one setting, and the message has to name that one. A time that is no number or
// is negative is refused even without the limit; for zero minutes the row ticks the limit.
void RegistrationTest::badSettingsAreRefused_data()
{
    QTest::addColumn<QString>("count");
    QTest::addColumn<QString>("minutes");
    QTest::addColumn<bool>("limit");
    QTest::addColumn<QString>("field");
    const QString count = QStringLiteral("«Количество вопросов»");  // named without the colon
    const QString time = QStringLiteral("«Время тестирования (мин)»");
    QTest::newRow("count abc") << "abc" << "10" << false << count;
    // A negative count is refused, whereas 0 is accepted in continueDrawsTheQuestions().
    QTest::newRow("count -3") << "-3" << "10" << false << count;
    QTest::newRow("count empty") << "" << "10" << false << count;
    QTest::newRow("time abc") << "10" << "abc" << false << time;
    QTest::newRow("time -3") << "10" << "-3" << false << time;
    QTest::newRow("time empty") << "10" << "" << true << time;
    QTest::newRow("time 0 with limit") << "10" << "0" << true << time;
}

void RegistrationTest::badSettingsAreRefused()
{
    QFETCH(QString, count);
    QFETCH(QString, minutes);
    QFETCH(bool, limit);
    QFETCH(QString, field);
    TestRecord &record = testRecord();
    // Traces of an earlier draw, different from the window's defaults. They have to outlive both
    // the opening of the window and the refusal, so the settings must be checked before the record
    // is touched.
    record.drawnNumbers = {4, 5};
    record.questionFilter = QStringLiteral("NOM=4or NOM =5");
    record.timeLimitMinutes = 7;
    record.testQuestionCount = 2;

    TFRegistr window(theme);
    window.show();
    window.countEdit->setText(count);
    window.timeEdit->setText(minutes);
    if (limit)
        QTest::mouseClick(window.timeLimitBox, Qt::LeftButton);
    QString message;
    // A modal box keeps the click from returning until it is closed, so the answer is arranged
    // first.
    answerMessageBox(QMessageBox::Ok, &message);
    QTest::mouseClick(window.continueButton, Qt::LeftButton);

    QVERIFY2(message.contains(field), qPrintable(message));
    QVERIFY(window.isVisible());
    QCOMPARE(window.outcome(), TFRegistr::Outcome::Closed);
    QCOMPARE(record.drawnNumbers, (QList<int>{4, 5}));
    QCOMPARE(record.questionFilter, QStringLiteral("NOM=4or NOM =5"));
    QCOMPARE(record.timeLimitMinutes, 7);
    QCOMPARE(record.testQuestionCount, 2);
}

void RegistrationTest::tableWithoutQuestionsIsRefused()
{
    // The default settings are valid, so the refusal can come from the empty table alone.
    programState().questionCount = 0;
    TFRegistr window(theme);
    window.show();
    QString message;
    answerMessageBox(QMessageBox::Ok, &message);
    QTest::mouseClick(window.continueButton, Qt::LeftButton);
    QVERIFY2(message.contains(QStringLiteral("нет вопросов")), qPrintable(message));
    QVERIFY(window.isVisible());
    QCOMPARE(window.outcome(), TFRegistr::Outcome::Closed);
    QVERIFY(testRecord().drawnNumbers.isEmpty());
}

// Windows-1251 has none of the three characters. The emoji takes two UTF-16 units, so the message
// must join them and not name half a pair.
void RegistrationTest::particularsTheJournalCannotKeepAreRefused_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("named");  // what the message must name
    QTest::newRow("emoji in the surname") << "surnameEdit" << "Петров😀" << "«Фамилия»: Текст содержит символ «😀»";
    QTest::newRow("diaeresis in the name") << "givenNameEdit" << "Zoë" << "«Имя»: Текст содержит символ «ë»";
    QTest::newRow("greek in the position") << "positionEdit" << "Ωmega" << "«Должность»: Текст содержит символ «Ω»";
}

void RegistrationTest::particularsTheJournalCannotKeepAreRefused()
{
    QFETCH(QString, edit);
    QFETCH(QString, text);
    QFETCH(QString, named);
    TFRegistr window(theme);
    window.show();
    QCOMPARE(window.surnameEdit->maxLength(), 64);
    QCOMPARE(window.placeOfWorkEdit->maxLength(), 128);
    auto *field = window.findChild<QLineEdit *>(edit);
    QVERIFY(field);
    field->setText(text);
    QString message;
    answerMessageBox(QMessageBox::Ok, &message);
    QTest::mouseClick(window.continueButton, Qt::LeftButton);
    QVERIFY2(message.contains(named), qPrintable(message));
    QVERIFY(window.isVisible());
    QCOMPARE(window.outcome(), TFRegistr::Outcome::Closed);
    QCOMPARE(field->text(), text);  // nothing typed is lost
    QVERIFY(!testRecord().isActive());
}

// A count above the number of questions is lowered to it, with a message: 20 of 12 becomes 12, in
// the field too. Asking for exactly as many as there are gives no message, and 0 is allowed and
// draws nothing.
void RegistrationTest::continueDrawsTheQuestions_data()
{
    QTest::addColumn<int>("questions");
    QTest::addColumn<QString>("count");
    QTest::addColumn<QString>("minutes");
    QTest::addColumn<bool>("limit");
    QTest::addColumn<int>("drawn");
    QTest::addColumn<QString>("countAfter");  // the count the protocol and the journal show
    QTest::addColumn<QString>("message");
    QTest::newRow("5 of 12") << 12 << "5" << "10" << false << 5 << "5" << "";
    QTest::newRow("10 of 10 draws all") << 10 << "10" << "10" << false << 10 << "10" << "";
    QTest::newRow("20 of 12 draws all") << 12 << "20" << "75" << true << 12 << "12"
                                       << "В теме 12 вопросов; будет задано 12.";
    QTest::newRow("none") << 12 << "0" << "10" << false << 0 << "0" << "";
    QTest::newRow("one question") << 1 << "10" << "1" << true << 1 << "1" << "В теме 1 вопрос; будет задано 1.";
    QTest::newRow("300 of 300") << 300 << "300" << "90" << true << 300 << "300" << "";
}

void RegistrationTest::continueDrawsTheQuestions()
{
    QFETCH(int, questions);
    QFETCH(QString, count);
    QFETCH(QString, minutes);
    QFETCH(bool, limit);
    QFETCH(int, drawn);
    QFETCH(QString, countAfter);
    QFETCH(QString, message);
    programState().questionCount = questions;
    TFRegistr window(theme);
    window.show();
    window.countEdit->setText(count);
    window.timeEdit->setText(minutes);
    if (limit)
        QTest::mouseClick(window.timeLimitBox, Qt::LeftButton);
    // It gathers the texts of the boxes, so a row with an empty message also proves that no box
    // came up.
    MessageBoxAnswerer answerer;
    QTest::mouseClick(window.continueButton, Qt::LeftButton);
    QCOMPARE(answerer.texts(), message.isEmpty() ? QStringList() : QStringList{message});

    QCOMPARE(window.outcome(), TFRegistr::Outcome::Continued);
    QVERIFY(!window.isVisible());
    const TestRecord &record = testRecord();
    QCOMPARE(programState().workMode, WorkMode::Testing);
    QCOMPARE(record.countText, countAfter);
    QCOMPARE(window.countEdit->text(), countAfter);
    QCOMPARE(record.testQuestionCount, drawn);
    QCOMPARE(record.drawnNumbers.size(), drawn);
    // Equal sizes of set and list mean no question was drawn twice. Together with the range check
    // below, 300 of 300 has to contain each number from 1 to 300 once.
    const QSet<int> distinct(record.drawnNumbers.cbegin(), record.drawnNumbers.cend());
    QCOMPARE(distinct.size(), drawn);
    for (const int n : record.drawnNumbers)
        QVERIFY(n >= 1 && n <= questions);
    QStringList parts;
    for (const int n : record.drawnNumbers)
        parts << QString::number(n);
    // The filter keeps the order of the draw and an uneven spacing: 4 and 5 give "NOM=4or NOM =5".
    // An empty draw gives an empty filter.
    QCOMPARE(record.questionFilter, drawn ? QStringLiteral("NOM=") + parts.join(QStringLiteral("or NOM =")) : QString());
    QCOMPARE(record.timeLimitApplies, limit);
    QCOMPARE(record.timeLimitMinutes, minutes.toInt());
    // The budget is filled in even when the limit is off: 10 minutes give 600 seconds, 75 give
    // 4500.
    QCOMPARE(record.timeBudgetSeconds, minutes.toLongLong() * 60);
}

void RegistrationTest::cancelAndCloseBox()
{
    QDateTime now(QDate(2026, 12, 18), QTime(9, 30, 15));
    // The lambda holds a reference, so changing now moves the clock; the test needs no real
    // waiting.
    setIdentifierClock([&now] { return now; });
    {
        TFRegistr window(theme);
        window.show();
        QTest::mouseClick(window.cancelButton, Qt::LeftButton);
        QCOMPARE(window.outcome(), TFRegistr::Outcome::Cancelled);
        QVERIFY(!window.isVisible());
        QCOMPARE(programState().workMode, WorkMode::View);
        QVERIFY(testRecord().questionFilter.isEmpty());
    }
    // Cancelling changed the mode to View. It is put back so that the last checks can show that
    // closing leaves it alone.
    programState().workMode = WorkMode::Testing;
    const QString firstNumber = testRecord().registrationNumber;
    QCOMPARE(firstNumber, identifierAt(now));
    // One second is enough for a different number.
    now = now.addSecs(1);
    TFRegistr window(theme);
    QCOMPARE(window.registrationNumberBox->text(), identifierAt(now));
    QVERIFY(window.registrationNumberBox->text() != firstNumber);
    window.show();
    window.close();
    QCOMPARE(window.outcome(), TFRegistr::Outcome::Closed);
    QCOMPARE(programState().workMode, WorkMode::Testing);
    QVERIFY(testRecord().questionFilter.isEmpty());
}

void RegistrationTest::helpOpensItsTopic()
{
    TFRegistr window(theme);
    window.show();
    // The click returns with the help window open, so that window does not block the registration
    // one.
    QTest::mouseClick(window.helpButton, Qt::LeftButton);
    QVERIFY(helpWindow());
    QCOMPARE(helpWindow()->topic(), 140);
    helpWindow()->close();
}

QTEST_MAIN(RegistrationTest)
#include "test_registration.moc"
