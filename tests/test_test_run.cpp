// A test and learning driven through the real main window on a real database.
#include "app/UTarvo_IB.h"
#include "app/WelcomePanel.h"
#include "data/Dataset.h"
#include "data/ProgramState.h"
#include "data/Schema.h"
#include "data/Statement.h"
#include "support/MessageBoxAnswerer.h"
#include "support/ModalDialogs.h"
#include "support/TestDatabase.h"
#include "support/TestRunDriver.h"
#include "domain/Grade.h"
#include "domain/TestRecord.h"
#include "domain/UOthtot.h"
#include "exam/Uregistr.h"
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

#include <algorithm>
#include <cmath>

namespace {

const QString defaultTheme = QStringLiteral("Релейная защита и автоматика (Простые устройства)");
const QString abandonRunQuestion = QStringLiteral("Прервать тестирование? Тест будет записан в журнал как прерванный.");
const QString abandonRegistrationQuestion =
    QStringLiteral("Отменить регистрацию? Тестирование не начато, в журнал ничего не записывается.");

// Answers every question of the view with answer 1, the right one in the test databases.
void answerAllRight(TFTarvoIB &window)
{
    press(window, RecordNavigator::First);
    for (int row = 0, rows = window.questions()->recordCount(); row < rows; ++row) {
        clickAnswer(window, 1);
        press(window, RecordNavigator::Next);
    }
}

// Contrast ratio of two colours as the accessibility guidelines define it (1 .. 21).
double contrast(const QColor &a, const QColor &b)
{
    const auto luminance = [](const QColor &c) {
        const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace

class TestRunTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        programState() = ProgramState();
        testRecord() = TestRecord();
    }
    void wholeTestThroughTheWindow();
    void cancelledRegistrationLeavesAllQuestions();
    void timeLimitEndsTheRun_data();
    void timeLimitEndsTheRun();
    void learningIsGradedOnItsOwnAnswers();
    void runStaysBoundToItsRegistration_data();
    void runStaysBoundToItsRegistration();
    void closedRegistrationVoidsTheEarlierOne();
    void gradedRunIsFinal();
    void allQuestionsCountTheRightAnswers();
};

void TestRunTest::wholeTestThroughTheWindow()
{
    TestDatabase db(12);  // answer 1 of every question is the right one
    TFTarvoIB window(db.directory());
    window.show();

    registerWhenAsked(QStringLiteral("5"), QStringLiteral("10"), false);
    window.actionTesting->trigger();
    const TestRecord &record = testRecord();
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
    QCOMPARE(window.clockLabel->text(), QStringLiteral("Осталось %1:00").arg(minutes));

    MessageBoxAnswerer answerer;
    for (int tick = 1; tick <= endTick; ++tick) {
        window.clockTick();
        if (tick == 1)
            QCOMPARE(window.clockLabel->text(), QStringLiteral("Осталось %1:59").arg(minutes - 1));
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
    QCOMPARE(testRecord().protocolTime, QStringLiteral("%1:0").arg(minutes));
    // The participant is told, and the protocol opens.
    QCOMPARE(answerer.texts(), QStringList{QStringLiteral("Время тестирования истекло.")});
    auto *protocol = window.findChild<TFOthtot *>();
    QVERIFY(protocol);
    QVERIFY(protocol->isVisible());
    QCOMPARE(protocol->lines().value(20), QStringLiteral("            Результат тестирования:            ЭКЗАМЕН НЕ СДАН !"));
    QCOMPARE(protocol->lines().value(23), QStringLiteral("            Время тестирования (Мин.):         %1:0").arg(minutes));
}

void TestRunTest::learningIsGradedOnItsOwnAnswers()
{
    TestDatabase db(6);
    TFTarvoIB window(db.directory());
    window.show();
    // A test of 5 questions before: its count must not enter the learning grade.
    registerWhenAsked(QStringLiteral("5"), QStringLiteral("10"), false);
    window.actionTesting->trigger();

    answerMessageBox(QMessageBox::Yes);  // the registered test is given up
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
    QCOMPARE(testRecord().protocolGrade, QString());  // a learning grade is no test result

    window.actionLearning->trigger();  // learning begins again
    QVERIFY(window.gradeBox->text().isEmpty());
    QTest::mouseClick(window.resultButton, Qt::LeftButton);  // nothing selected: question 1 is wrong
    QCOMPARE(window.answeredCountBox->text(), QStringLiteral("1"));
    QCOMPARE(window.correctCountBox->text(), QStringLiteral("0"));
}

void TestRunTest::runStaysBoundToItsRegistration_data()
{
    QTest::addColumn<bool>("started");   // tried after the start click, or before it
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("abandon");   // the answer to the question whether to abandon
    QTest::newRow("theme before start") << false << "theme" << false;
    QTest::newRow("theme during run") << true << "theme" << false;
    QTest::newRow("protocol, then theme") << true << "protocol" << false;
    QTest::newRow("view before start, kept") << false << "view" << false;
    QTest::newRow("learning during run, kept") << true << "learning" << false;
    QTest::newRow("testing again, kept") << true << "testing" << false;
    QTest::newRow("closing, kept") << true << "close" << false;
    QTest::newRow("view before start, abandoned") << false << "view" << true;
    QTest::newRow("learning during run, abandoned") << true << "learning" << true;
}

void TestRunTest::runStaysBoundToItsRegistration()
{
    QFETCH(bool, started);
    QFETCH(QString, command);
    QFETCH(bool, abandon);
    TestDatabase db(12);
    addSecondTheme(db, 12);
    TFTarvoIB window(db.directory());
    window.show();
    registerWhenAsked(QStringLiteral("5"), QStringLiteral("10"), false);
    window.actionTesting->trigger();
    QVERIFY(!window.themeList->isEnabled());
    if (started)
        QTest::mouseClick(window.welcomePicture, Qt::LeftButton);

    QString question;
    const bool asks = command != QLatin1String("theme") && command != QLatin1String("protocol");
    if (asks)
        answerMessageBox(abandon ? QMessageBox::Yes : QMessageBox::No, &question);
    if (command == QLatin1String("protocol")) {
        protocolOf(window);
        QVERIFY(!window.themeList->isEnabled());
    }
    if (command == QLatin1String("theme") || command == QLatin1String("protocol"))
        window.themeList->setEditText(QStringLiteral("Авт"));  // typed although the list is locked
    else if (command == QLatin1String("view"))
        window.actionView->trigger();
    else if (command == QLatin1String("learning"))
        window.actionLearning->trigger();
    else if (command == QLatin1String("testing"))
        window.actionTesting->trigger();
    else if (command == QLatin1String("close"))
        QVERIFY(!window.close());
    if (asks)
        QCOMPARE(question, started ? abandonRunQuestion : abandonRegistrationQuestion);

    if (abandon) {
        QVERIFY(!testRecord().isActive());
        QVERIFY(programState().workMode != WorkMode::Testing);
        QVERIFY(window.questions()->filter().isEmpty());
        QVERIFY(window.themeList->isEnabled());
        // A started test leaves the protocol of what was done; a registration alone leaves none.
        const QStringList lines = protocolOf(window);
        QCOMPARE(lines.value(20), QStringLiteral("            Результат тестирования:            ")
                                      + (started ? AbandonedGrade : QString()));
        QCOMPARE(lines.value(21), QStringLiteral("            Количество вопросов:               ")
                                      + (started ? QStringLiteral("5") : QString()));
        return;
    }

    QCOMPARE(programState().workMode, WorkMode::Testing);
    QCOMPARE(programState().currentQuestionTable, QStringLiteral("MEROVALIX1"));
    QVERIFY(!window.themeList->isEnabled());
    QCOMPARE(window.questions()->recordCount(), 5);
    if (!started)
        QTest::mouseClick(window.welcomePicture, Qt::LeftButton);
    answerAllRight(window);
    QTest::mouseClick(window.resultButton, Qt::LeftButton);
    QCOMPARE(window.correctCountBox->text(), QStringLiteral("5"));
    QCOMPARE(window.gradeBox->text(), QStringLiteral("ОТЛИЧНО"));
    const QStringList lines = protocolOf(window);
    QCOMPARE(lines.value(9), QStringLiteral("                ") + defaultTheme);
    QCOMPARE(lines.value(20), QStringLiteral("            Результат тестирования:            ОТЛИЧНО"));
    QCOMPARE(lines.value(22), QStringLiteral("            Количество правильных ответов:     5"));
}

void TestRunTest::closedRegistrationVoidsTheEarlierOne()
{
    TestDatabase db(8);
    TFTarvoIB window(db.directory());
    window.show();
    registerWhenAsked(QStringLiteral("3"), QStringLiteral("10"), false);
    window.actionTesting->trigger();
    QVERIFY(testRecord().isActive());

    // "Тестирование" again: the registered test is given up, then the new registration window is
    // closed with Esc.
    QString question;
    bool escaped = false;
    whenModalOpens([&](QWidget *box) {
        question = qobject_cast<QMessageBox *>(box) ? qobject_cast<QMessageBox *>(box)->text() : QString();
        qobject_cast<QMessageBox *>(box)->button(QMessageBox::Yes)->click();
        whenModalOpens([&](QWidget *modal) {
            if (qobject_cast<TFRegistr *>(modal)) {
                QTest::keyClick(modal, Qt::Key_Escape);
                escaped = true;
            }
        });
    });
    window.actionTesting->trigger();
    QCOMPARE(question, abandonRegistrationQuestion);
    QVERIFY(escaped);
    // The test shown before is gone with its registration: browsing remains, not a blank mode.
    QCOMPARE(programState().workMode, WorkMode::View);
    QCOMPARE(window.modeCaption->text(), QStringLiteral("Просмотр вопросов"));
    QVERIFY(!testRecord().isActive());
    QVERIFY(window.questions()->filter().isEmpty());

    QVERIFY(!window.resultButton->isEnabled());
    QVERIFY(!window.welcomePanel->isVisible());
    QCOMPARE(window.questions()->recordCount(), 8);
    window.resultClick();
    QVERIFY(window.gradeBox->text().isEmpty());
    QCOMPARE(testRecord().protocolGrade, QString());
}

void TestRunTest::gradedRunIsFinal()
{
    TestDatabase db(6);
    TFTarvoIB window(db.directory());
    window.show();
    registerWhenAsked(QStringLiteral("3"), QStringLiteral("10"), false);
    window.actionTesting->trigger();
    QTest::mouseClick(window.welcomePicture, Qt::LeftButton);
    press(window, RecordNavigator::First);
    const int answered = currentNumber(window);
    clickAnswer(window, 1);
    QTest::mouseClick(window.resultButton, Qt::LeftButton);
    QCOMPARE(window.gradeBox->text(), QStringLiteral("ЭКЗАМЕН НЕ СДАН !"));
    const QStringList before = protocolOf(window);
    QCOMPARE(before.value(22), QStringLiteral("            Количество правильных ответов:     1"));

    for (DbMemo *box : window.answerBoxes)
        QVERIFY(!box->isEnabled());
    press(window, RecordNavigator::First);
    for (int row = 0; row < 3; ++row) {
        const int number = currentNumber(window);
        const QList<QColor> shown = colours(window);
        QCOMPARE(shown[0], number == answered ? aqua : white);
        for (int answer = 1; answer <= 4; ++answer) {
            clickAnswer(window, answer);
            window.answerClick(answer);  // also past the disabled box
        }
        QCOMPARE(colours(window), shown);
        QCOMPARE(testRecord().answerSheet.isSelected(number, 0), number == answered);
        press(window, RecordNavigator::Next);
    }
    window.resultClick();
    QCOMPARE(window.gradeBox->text(), QStringLiteral("ЭКЗАМЕН НЕ СДАН !"));
    QCOMPARE(window.correctCountBox->text(), QStringLiteral("1"));
    QCOMPARE(protocolOf(window), before);

    // The review is read with the answers disabled, the selection on aqua included.
    for (DbMemo *box : window.answerBoxes) {
        const QPalette palette = box->palette();
        const QColor text = palette.color(QPalette::Disabled, QPalette::Text);
        QVERIFY2(contrast(text, aqua) >= 4.5 && contrast(text, white) >= 4.5, qPrintable(text.name()));
        QVERIFY(text != palette.color(QPalette::Active, QPalette::Text));
    }

    // A new registration closed with Esc: the graded run's selections leave the screen.
    press(window, RecordNavigator::First);
    QCOMPARE(currentNumber(window), answered);
    QCOMPARE(colours(window).value(0), aqua);
    whenModalOpens([](QWidget *modal) {
        if (qobject_cast<TFRegistr *>(modal))
            QTest::keyClick(modal, Qt::Key_Escape);
    });
    window.actionTesting->trigger();
    QCOMPARE(colours(window), (QList<QColor>{white, white, white, white}));
}

void TestRunTest::allQuestionsCountTheRightAnswers()
{
    TestDatabase db(6);
    TFTarvoIB window(db.directory());
    window.show();
    registerWhenAsked(QStringLiteral("0"), QStringLiteral("10"), false);
    window.actionTesting->trigger();
    QTest::mouseClick(window.welcomePicture, Qt::LeftButton);
    QCOMPARE(window.questions()->recordCount(), 6);
    press(window, RecordNavigator::First);
    clickAnswer(window, 1);
    press(window, RecordNavigator::Next);
    clickAnswer(window, 1);
    press(window, RecordNavigator::Next);
    clickAnswer(window, 2);  // wrong
    QTest::mouseClick(window.resultButton, Qt::LeftButton);
    QCOMPARE(window.correctCountBox->text(), QStringLiteral("2"));
    QVERIFY(window.gradeBox->text().isEmpty());  // nothing drawn: no grade
    const QStringList lines = protocolOf(window);
    QCOMPARE(lines.value(21), QStringLiteral("            Количество вопросов:               0"));
    QCOMPARE(lines.value(22), QStringLiteral("            Количество правильных ответов:     2"));
}

QTEST_MAIN(TestRunTest)
#include "test_test_run.moc"
