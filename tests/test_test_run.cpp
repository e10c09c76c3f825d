// A test and learning driven through the real main window on a real database.
#include "app/UTarvo_IB.h"
#include "app/WelcomePanel.h"
#include "data/Dataset.h"
#include "data/ProgramState.h"
#include "support/ModalDialogs.h"
#include "support/TestDatabase.h"
#include "testing/UOthtot.h"
#include "testing/Uregistr.h"
#include "widgets/DataControls.h"
#include "widgets/RecordNavigator.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

const QColor aqua(0, 255, 255);
const QColor white(255, 255, 255);

// Fills the registration window as soon as it opens and presses "Продолжить" (or "Отменить").
void registerWhenAsked(const QString &count, const QString &minutes, bool limit, bool cancel = false)
{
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
        if (limit)
            QTest::mouseClick(registration->timeLimitBox, Qt::LeftButton);
        QTest::mouseClick(cancel ? registration->cancelButton : registration->continueButton, Qt::LeftButton);
    });
}

void clickAnswer(TFTarvoIB &window, int answer)
{
    QTest::mouseClick(window.answerBoxes[size_t(answer - 1)]->viewport(), Qt::LeftButton);
}

void press(TFTarvoIB &window, RecordNavigator::Button button)
{
    QTest::mouseClick(window.navigator->button(button), Qt::LeftButton);
}

QList<QColor> colours(const TFTarvoIB &window)
{
    return {window.answerBoxColour(1), window.answerBoxColour(2), window.answerBoxColour(3), window.answerBoxColour(4)};
}

int currentNumber(const TFTarvoIB &window)
{
    return window.questions()->value(QStringLiteral("NOM")).toString().toInt();
}

} // namespace

class TestRunTest : public QObject {
    Q_OBJECT
private slots:
    void init() { programState() = ProgramState(); }
    void wholeTestThroughTheWindow();
    void cancelledRegistrationLeavesAllQuestions();
    void timeLimitEndsTheRun_data();
    void timeLimitEndsTheRun();
    void learningIsGradedOnItsOwnAnswers();
};

void TestRunTest::wholeTestThroughTheWindow()
{
    TestDatabase db(12);  // answer 1 of every question is the right one
    TFTarvoIB window(db.directory());
    window.show();

    registerWhenAsked(QStringLiteral("5"), QStringLiteral("10"), false);
    window.actionTesting->trigger();
    const TestRecord &record = programState().testRecord;
    QCOMPARE(programState().workMode, WorkMode::Testing);
    QCOMPARE(window.modeCaption->text(), QStringLiteral("Тестирование"));
    QVERIFY(window.welcomePanel->isVisible());
    QCOMPARE(window.welcomePicture->toolTip(), QStringLiteral("Старт тестирования"));
    QVERIFY(!window.resultButton->isEnabled());
    QVERIFY(window.registrationCaption->isVisible());
    QCOMPARE(window.registrationCaption->text(), record.registrationNumber);
    QCOMPARE(window.answeredCountBox->text(), QStringLiteral("5"));
    QCOMPARE(window.questions()->filter(), record.questionFilter);
    QCOMPARE(window.questions()->recordCount(), 5);
    QVERIFY(!window.clock->isActive());

    QTest::mouseClick(window.welcomePicture, Qt::LeftButton);
    QVERIFY(!window.welcomePanel->isVisible());
    QVERIFY(window.resultButton->isEnabled());
    QVERIFY(!window.themeList->isEnabled());
    QVERIFY(window.clock->isActive());
    QVERIFY(!window.timeGauge->isVisible());

    // Questions 1 to 3 right; the fourth right after changing the mind; the fifth with a wrong
    // answer besides the right one.
    QList<int> numbers;
    press(window, RecordNavigator::First);
    for (int question = 1; question <= 5; ++question) {
        numbers << currentNumber(window);
        QCOMPARE(colours(window), (QList<QColor>{white, white, white, white}));
        if (question == 4) {
            clickAnswer(window, 2);
            QCOMPARE(window.answerBoxColour(2), aqua);
            clickAnswer(window, 2);
            QCOMPARE(window.answerBoxColour(2), white);
        }
        clickAnswer(window, 1);
        if (question == 5)
            clickAnswer(window, 3);
        press(window, RecordNavigator::Next);
    }
    QCOMPARE(QSet<int>(numbers.cbegin(), numbers.cend()),
             QSet<int>(record.drawnNumbers.cbegin(), record.drawnNumbers.cend()));

    QTest::mouseClick(window.resultButton, Qt::LeftButton);
    QCOMPARE(window.gradeBox->text(), QStringLiteral("ХОРОШО"));
    QCOMPARE(window.correctCountBox->text(), QStringLiteral("4"));
    QVERIFY(!window.clock->isActive());
    QVERIFY(!window.resultButton->isEnabled());
    QVERIFY(window.correctnessPanel->isVisible());
    for (DbMemo *box : window.answerBoxes)
        QVERIFY(!box->isEnabled());

    // The review: moving back shows what was selected.
    press(window, RecordNavigator::First);
    QCOMPARE(currentNumber(window), numbers[0]);
    QCOMPARE(colours(window), (QList<QColor>{aqua, white, white, white}));
    press(window, RecordNavigator::Last);
    QCOMPARE(currentNumber(window), numbers[4]);
    QCOMPARE(colours(window), (QList<QColor>{aqua, white, aqua, white}));
    press(window, RecordNavigator::Prior);
    QCOMPARE(colours(window), (QList<QColor>{aqua, white, white, white}));

    window.actionProtocol->trigger();
    auto *protocol = window.findChild<TFOthtot *>();
    QVERIFY(protocol);
    const QStringList &lines = protocol->lines();
    QCOMPARE(lines[13], QStringLiteral("            Фамилие:                       Иванов"));
    QCOMPARE(lines[20], QStringLiteral("            Результат тестирования:            ХОРОШО"));
    QCOMPARE(lines[21], QStringLiteral("            Количество вопросов:               5"));
    QCOMPARE(lines[22], QStringLiteral("            Количество правильных ответов:     4"));
    QCOMPARE(lines[23], QStringLiteral("            Время тестирования (Мин.):         ") + record.clock.text());
    QCOMPARE(lines[32], QStringLiteral("            Регистрационный номер тестирования: ") + window.registrationCaption->text());
    protocol->close();
}

void TestRunTest::cancelledRegistrationLeavesAllQuestions()
{
    TestDatabase db(6);
    TFTarvoIB window(db.directory());
    window.show();
    registerWhenAsked(QStringLiteral("3"), QStringLiteral("10"), false, true);
    window.actionTesting->trigger();
    QCOMPARE(programState().workMode, WorkMode::View);
    QVERIFY(window.questions()->filter().isEmpty());
    QCOMPARE(window.questions()->recordCount(), 6);
    QVERIFY(!window.registrationCaption->isVisible());
}

void TestRunTest::timeLimitEndsTheRun_data()
{
    QTest::addColumn<int>("minutes");
    QTest::addColumn<int>("endTick");
    QTest::addColumn<int>("firstRedTick");
    QTest::newRow("10 minutes") << 10 << 600 << 541;
    QTest::newRow("75 minutes") << 75 << 4500 << 4051;
}

void TestRunTest::timeLimitEndsTheRun()
{
    QFETCH(int, minutes);
    QFETCH(int, endTick);
    QFETCH(int, firstRedTick);
    TestDatabase db(4);
    TFTarvoIB window(db.directory());
    window.show();
    registerWhenAsked(QStringLiteral("3"), QString::number(minutes), true);
    window.actionTesting->trigger();
    QTest::mouseClick(window.welcomePicture, Qt::LeftButton);
    QVERIFY(window.timeGauge->isVisible());
    window.clock->stop();  // the ticks are driven here

    for (int tick = 1; tick <= endTick; ++tick) {
        window.clockTick();
        const bool red = window.timeGauge->styleSheet().contains(QStringLiteral("#ff0000"));
        QVERIFY2(red == (tick >= firstRedTick), qPrintable(QStringLiteral("tick %1").arg(tick)));
        if (tick == endTick - 1) {
            QVERIFY(window.resultButton->isEnabled());
            QVERIFY(window.gradeBox->text().isEmpty());
        }
    }
    QCOMPARE(window.timeGauge->maximum(), minutes * 60);
    QCOMPARE(window.timeGauge->value(), minutes * 60);
    QVERIFY(!window.resultButton->isEnabled());
    QCOMPARE(window.gradeBox->text(), QStringLiteral("ЭКЗАМЕН НЕ СДАН !"));
    QCOMPARE(window.clockLabel->text(), QStringLiteral("%1:0").arg(minutes));
    QCOMPARE(programState().testRecord.protocolTime, QStringLiteral("%1:0").arg(minutes));
}

void TestRunTest::learningIsGradedOnItsOwnAnswers()
{
    TestDatabase db(6);
    TFTarvoIB window(db.directory());
    window.show();
    // A test of 5 questions before: its count must not enter the learning grade.
    registerWhenAsked(QStringLiteral("5"), QStringLiteral("10"), false);
    window.actionTesting->trigger();

    window.actionLearning->trigger();
    QCOMPARE(programState().workMode, WorkMode::Learning);
    clickAnswer(window, 1);
    QCOMPARE(window.answerBoxColour(1), aqua);
    QTest::mouseClick(window.resultButton, Qt::LeftButton);
    QVERIFY(window.correctnessPanel->isVisible());
    QCOMPARE(window.answeredCountBox->text(), QStringLiteral("1"));
    QCOMPARE(window.correctCountBox->text(), QStringLiteral("1"));
    QCOMPARE(window.gradeBox->text(), QStringLiteral("ОТЛИЧНО"));

    press(window, RecordNavigator::Next);
    QVERIFY(!window.correctnessPanel->isVisible());
    QCOMPARE(colours(window), (QList<QColor>{white, white, white, white}));
    clickAnswer(window, 2);
    clickAnswer(window, 4);
    clickAnswer(window, 4);
    QCOMPARE(colours(window), (QList<QColor>{white, aqua, white, white}));
    QTest::mouseClick(window.resultButton, Qt::LeftButton);
    QCOMPARE(window.answeredCountBox->text(), QStringLiteral("2"));
    QCOMPARE(window.correctCountBox->text(), QStringLiteral("1"));
    QCOMPARE(window.gradeBox->text(), QStringLiteral("ЭКЗАМЕН НЕ СДАН !"));
    QCOMPARE(programState().testRecord.protocolGrade, QString());  // a learning grade is no test result

    window.actionLearning->trigger();  // learning begins again
    QVERIFY(window.gradeBox->text().isEmpty());
    QTest::mouseClick(window.resultButton, Qt::LeftButton);  // nothing selected: question 1 is wrong
    QCOMPARE(window.answeredCountBox->text(), QStringLiteral("1"));
    QCOMPARE(window.correctCountBox->text(), QStringLiteral("0"));
}

QTEST_MAIN(TestRunTest)
#include "test_test_run.moc"
