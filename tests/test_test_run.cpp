// A test and learning driven through the real main window on a real database.
#include "app/UTarvo_IB.h"
#include "app/WelcomePanel.h"
#include "data/Dataset.h"
#include "data/ProgramState.h"
#include "data/Schema.h"
#include "data/Statement.h"
#include "support/FreshProgramState.h"
#include "support/MainWindowControls.h"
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

// Theme name expected at index 9 of the protocol after a run on the MEROVALIX1 table.
const QString defaultTheme = QStringLiteral("Релейная защита и автоматика (Простые устройства)");
// Asked once the start click has been made; before it the program must ask the registration
// question below instead.
const QString abandonRunQuestion = QStringLiteral("Прервать тестирование? Тест будет записан в журнал как прерванный.");
const QString abandonRegistrationQuestion =
    QStringLiteral("Отменить регистрацию? Тестирование не начато, в журнал ничего не записывается.");

// Answers every question of the view with answer 1, the right one in the test databases.
void answerAllRight(TFTarvoIB &window)
{
    // Precondition: the questions are still unanswered. A click toggles, so a second click on
    // answer 1 would clear it. The row count is taken once and ends the loop, so nothing here
    // depends on what Next does on the last row.
    press(window, RecordNavigator::First);
    for (int row = 0, rows = window.questions()->recordCount(); row < rows; ++row) {
        clickAnswer(window, 1);
        press(window, RecordNavigator::Next);
    }
}

// Contrast ratio of two colours as the accessibility guidelines define it (1 .. 21).
double contrast(const QColor &a, const QColor &b)
{
    // Makes each sRGB channel linear, then weights them; the weights add up to 1, so black gives 0
    // and white 1.
    const auto luminance = [](const QColor &c) {
        const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    // The lighter colour goes on top, so the order of the arguments does not matter. Black and
    // white give (1 + 0.05) / (0 + 0.05) = 21, two equal colours give 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace

// programState() and testRecord() are reached from the window and the tests alike, so init resets
// the program state before each test function and each data row. A test makes its database before
// its window; destruction runs the other way, so the window is gone before the database it works
// on. Dialogs are modal: their answer has to be set up before the action that opens them is
// triggered.
class TestRunTest : public QObject {
    Q_OBJECT
private slots:
    void init() { resetProgramState(); }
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

// Follows one run from registration through grading and review to the protocol, with five
// questions drawn from twelve and four of them answered right.
void TestRunTest::wholeTestThroughTheWindow()
{
    TestDatabase db(12);  // answer 1 of every question is the right one
    TFTarvoIB window(db.directory());
    const TFTarvoIBForm ui = formOf(window);
    window.show();

    // Asks for 5 questions and 10 minutes; false leaves the time limit off, which is why the gauge
    // must stay hidden after the start.
    registerWhenAsked(QStringLiteral("5"), QStringLiteral("10"), false);
    ui.actionTesting->trigger();
    const TestRecord &record = testRecord();
    QCOMPARE(programState().workMode, WorkMode::Testing);
    QCOMPARE(ui.modeCaption->text(), QStringLiteral("Тестирование"));
    QVERIFY(ui.welcomePanel->isVisible());
    QCOMPARE(ui.welcomePicture->toolTip(), QStringLiteral("Старт тестирования"));
    QVERIFY(!ui.resultButton->isEnabled());
    QVERIFY(ui.registrationCaption->isVisible());
    QCOMPARE(ui.registrationCaption->text(), record.registrationNumber);
    QCOMPARE(ui.answeredCountBox->text(), QStringLiteral("5"));
    // The draw reaches the view as a filter: the dataset has to carry the very filter stored in
    // the record, leaving 5 of the 12 questions.
    QCOMPARE(window.questions()->filter(), record.questionFilter);
    QCOMPARE(window.questions()->recordCount(), 5);
    QVERIFY(!ui.clock->isActive());

    QTest::mouseClick(ui.welcomePicture, Qt::LeftButton);
    QVERIFY(!ui.welcomePanel->isVisible());
    QVERIFY(ui.resultButton->isEnabled());
    QVERIFY(!ui.themeList->isEnabled());
    QVERIFY(ui.clock->isActive());
    QVERIFY(!ui.timeGauge->isVisible());

    // Questions 1 to 3 right; the fourth right after changing the mind; the fifth with a wrong
    // answer besides the right one.
    QList<int> numbers;
    press(window, RecordNavigator::First);
    for (int question = 1; question <= 5; ++question) {
        // The numbers are gathered in the order shown, to be matched later with the draw and with
        // the review.
        numbers << currentNumber(window);
        QCOMPARE(colours(window), (QList<QColor>{white, white, white, white}));
        // A second click takes the selection back, so question 4 ends with answer 1 alone and
        // counts as right.
        if (question == 4) {
            clickAnswer(window, 2);
            QCOMPARE(answerBoxColour(ui, 2), aqua);
            clickAnswer(window, 2);
            QCOMPARE(answerBoxColour(ui, 2), white);
        }
        clickAnswer(window, 1);
        if (question == 5)
            clickAnswer(window, 3);
        press(window, RecordNavigator::Next);
    }
    // Compared as sets because the order shown need not be the order drawn. A question shown twice
    // would leave another drawn number missing.
    QCOMPARE(QSet<int>(numbers.cbegin(), numbers.cend()),
             QSet<int>(record.drawnNumbers.cbegin(), record.drawnNumbers.cend()));

    QTest::mouseClick(ui.resultButton, Qt::LeftButton);
    // Four of five: question 5 has the right answer selected too, but the extra wrong one spoils
    // it.
    QCOMPARE(ui.gradeBox->text(), QStringLiteral("ХОРОШО"));
    QCOMPARE(ui.correctCountBox->text(), QStringLiteral("4"));
    QVERIFY(!ui.clock->isActive());
    QVERIFY(!ui.resultButton->isEnabled());
    QVERIFY(ui.correctnessPanel->isVisible());
    for (DbMemo *box : ui.answerBoxes)
        QVERIFY(!box->isEnabled());

    // The review: moving back shows what was selected.
    press(window, RecordNavigator::First);
    QCOMPARE(currentNumber(window), numbers[0]);
    QCOMPARE(colours(window), (QList<QColor>{aqua, white, white, white}));
    press(window, RecordNavigator::Last);
    QCOMPARE(currentNumber(window), numbers[4]);
    QCOMPARE(colours(window), (QList<QColor>{aqua, white, aqua, white}));
    press(window, RecordNavigator::Prior);
    // Question 4 shows no trace of the answer 2 that was selected and cleared.
    QCOMPARE(colours(window), (QList<QColor>{aqua, white, white, white}));

    ui.actionProtocol->trigger();
    auto *protocol = window.findChild<TFOthtot *>();
    QVERIFY(protocol);
    const QStringList &lines = protocol->lines();
    // The lines are compared whole and by index, so a changed label, spacing or line order in the
    // protocol fails here. Index 13 is the fourteenth line.
    QCOMPARE(lines[13], QStringLiteral("            Фамилие:                       Иванов"));
    QCOMPARE(lines[20], QStringLiteral("            Результат тестирования:            ХОРОШО"));
    QCOMPARE(lines[21], QStringLiteral("            Количество вопросов:               5"));
    QCOMPARE(lines[22], QStringLiteral("            Количество правильных ответов:     4"));
    QCOMPARE(lines[23], QStringLiteral("            Время тестирования (Мин.):         ") + record.clock.text());
    QCOMPARE(lines[32], QStringLiteral("            Регистрационный номер тестирования: ") + ui.registrationCaption->text());
    protocol->close();
}

void TestRunTest::cancelledRegistrationLeavesAllQuestions()
{
    TestDatabase db(6);
    TFTarvoIB window(db.directory());
    const TFTarvoIBForm ui = formOf(window);
    window.show();
    // The fourth argument has the registration cancelled, so the program must be back in view mode
    // with all 6 questions and no filter from a draw.
    registerWhenAsked(QStringLiteral("3"), QStringLiteral("10"), false, true);
    ui.actionTesting->trigger();
    QCOMPARE(programState().workMode, WorkMode::View);
    QVERIFY(window.questions()->filter().isEmpty());
    QCOMPARE(window.questions()->recordCount(), 6);
    QVERIFY(!ui.registrationCaption->isVisible());
}

void TestRunTest::timeLimitEndsTheRun_data()
{
    QTest::addColumn<int>("minutes");
    QTest::addColumn<int>("endTick");
    QTest::addColumn<int>("firstRedTick");
    // One tick stands for one second, so 10 minutes are 600 ticks. The gauge turns red for the
    // last tenth: 600 - 60 = 540, which makes tick 541 the first red one.
    QTest::newRow("10 minutes") << 10 << 600 << 541;
    // A tenth of 4500 is 450, so red begins at 4051. This row tells a share of the time from a
    // fixed last minute, which the first row cannot, and checks that minutes above 59 are not
    // turned into hours.
    QTest::newRow("75 minutes") << 75 << 4500 << 4051;
}

void TestRunTest::timeLimitEndsTheRun()
{
    QFETCH(int, minutes);
    QFETCH(int, endTick);
    QFETCH(int, firstRedTick);
    TestDatabase db(4);
    TFTarvoIB window(db.directory());
    const TFTarvoIBForm ui = formOf(window);
    window.show();
    registerWhenAsked(QStringLiteral("3"), QString::number(minutes), true);
    ui.actionTesting->trigger();
    QTest::mouseClick(ui.welcomePicture, Qt::LeftButton);
    QVERIFY(ui.timeGauge->isVisible());
    // A timeout arriving during the loop would add a tick of its own and shift the expected tick
    // numbers.
    ui.clock->stop();  // the ticks are driven here
    QCOMPARE(ui.clockLabel->text(), QStringLiteral("Осталось %1:00").arg(minutes));

    // Has to exist before the last tick, which brings up a message box with nobody there to close
    // it.
    MessageBoxAnswerer answerer;
    for (int tick = 1; tick <= endTick; ++tick) {
        clockTick(ui);
        if (tick == 1)
            QCOMPARE(ui.clockLabel->text(), QStringLiteral("Осталось %1:59").arg(minutes - 1));
        const bool red = ui.timeGauge->styleSheet().contains(QStringLiteral("#ff0000"));
        // Checked in both directions on every tick: red neither starts early nor goes away again.
        // With 10 minutes, tick 540 must be plain and 541 red.
        QVERIFY2(red == (tick >= firstRedTick), qPrintable(QStringLiteral("tick %1").arg(tick)));
        // One tick before the end the run must still be open, with the result button usable and no
        // grade given.
        if (tick == endTick - 1) {
            QVERIFY(ui.resultButton->isEnabled());
            QVERIFY(ui.gradeBox->text().isEmpty());
        }
    }
    QCOMPARE(ui.timeGauge->maximum(), minutes * 60);
    QCOMPARE(ui.timeGauge->value(), minutes * 60);
    QVERIFY(!ui.resultButton->isEnabled());
    QCOMPARE(ui.gradeBox->text(), QStringLiteral("ЭКЗАМЕН НЕ СДАН !"));
    // The label changes from time left to time used, with the seconds unpadded: 10 minutes give
    // 10:0, not 10:00.
    QCOMPARE(ui.clockLabel->text(), QStringLiteral("%1:0").arg(minutes));
    QCOMPARE(testRecord().protocolTime, QStringLiteral("%1:0").arg(minutes));
    // The participant is told, and the protocol opens.
    QCOMPARE(answerer.texts(), QStringList{QStringLiteral("Время тестирования истекло.")});
    // Found here without triggering the protocol action, so the window must have been opened by
    // the program itself.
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
    const TFTarvoIBForm ui = formOf(window);
    window.show();
    // A test of 5 questions before: its count must not enter the learning grade.
    registerWhenAsked(QStringLiteral("5"), QStringLiteral("10"), false);
    ui.actionTesting->trigger();

    answerMessageBox(QMessageBox::Yes);  // the registered test is given up
    ui.actionLearning->trigger();
    QCOMPARE(programState().workMode, WorkMode::Learning);
    clickAnswer(window, 1);
    QCOMPARE(answerBoxColour(ui, 1), aqua);
    QTest::mouseClick(ui.resultButton, Qt::LeftButton);
    QVERIFY(ui.correctnessPanel->isVisible());
    // One right out of one gives the top grade. Had the 5 registered questions entered, it would
    // be 1 out of 5.
    QCOMPARE(ui.answeredCountBox->text(), QStringLiteral("1"));
    QCOMPARE(ui.correctCountBox->text(), QStringLiteral("1"));
    QCOMPARE(ui.gradeBox->text(), QStringLiteral("ОТЛИЧНО"));

    press(window, RecordNavigator::Next);
    QVERIFY(!ui.correctnessPanel->isVisible());
    QCOMPARE(colours(window), (QList<QColor>{white, white, white, white}));
    clickAnswer(window, 2);
    clickAnswer(window, 4);
    clickAnswer(window, 4);
    // Answer 4 was clicked twice and is clear again; answer 2 alone remains, and it is wrong.
    QCOMPARE(colours(window), (QList<QColor>{white, aqua, white, white}));
    QTest::mouseClick(ui.resultButton, Qt::LeftButton);
    // The count goes on from the question before: 1 right out of 2 is a fail.
    QCOMPARE(ui.answeredCountBox->text(), QStringLiteral("2"));
    QCOMPARE(ui.correctCountBox->text(), QStringLiteral("1"));
    QCOMPARE(ui.gradeBox->text(), QStringLiteral("ЭКЗАМЕН НЕ СДАН !"));
    QCOMPARE(testRecord().protocolGrade, QString());  // a learning grade is no test result

    ui.actionLearning->trigger();  // learning begins again
    QVERIFY(ui.gradeBox->text().isEmpty());
    QTest::mouseClick(ui.resultButton, Qt::LeftButton);  // nothing selected: question 1 is wrong
    // The counters started over: without that they would read 3 and 1. A question left blank still
    // counts as answered, and as wrong.
    QCOMPARE(ui.answeredCountBox->text(), QStringLiteral("1"));
    QCOMPARE(ui.correctCountBox->text(), QStringLiteral("0"));
}

void TestRunTest::runStaysBoundToItsRegistration_data()
{
    QTest::addColumn<bool>("started");   // tried after the start click, or before it
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("abandon");   // the answer to the question whether to abandon
    // The theme and protocol rows expect no question, so their last value is not used.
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

// Tries one command against a registered test. If the test is kept, the run must still go through
// to a full grade on the registered theme; if it is abandoned, the checks end with the browsing
// state and the protocol.
void TestRunTest::runStaysBoundToItsRegistration()
{
    QFETCH(bool, started);
    QFETCH(QString, command);
    QFETCH(bool, abandon);
    TestDatabase db(12);
    addSecondTheme(db, 12);
    TFTarvoIB window(db.directory());
    const TFTarvoIBForm ui = formOf(window);
    window.show();
    registerWhenAsked(QStringLiteral("5"), QStringLiteral("10"), false);
    ui.actionTesting->trigger();
    QVERIFY(!ui.themeList->isEnabled());
    if (started)
        QTest::mouseClick(ui.welcomePicture, Qt::LeftButton);

    QString question;
    const bool asks = command != QLatin1String("theme") && command != QLatin1String("protocol");
    // The box text is written to question while the command below runs, so the variable must
    // outlive the command and the answer be arranged first.
    if (asks)
        answerMessageBox(abandon ? QMessageBox::Yes : QMessageBox::No, &question);
    if (command == QLatin1String("protocol")) {
        protocolOf(window);
        QVERIFY(!ui.themeList->isEnabled());
    }
    // setEditText works on a disabled list too, so this tests the handling behind the list and not
    // just the lock.
    if (command == QLatin1String("theme") || command == QLatin1String("protocol"))
        ui.themeList->setEditText(QStringLiteral("Авт"));  // typed although the list is locked
    else if (command == QLatin1String("view"))
        ui.actionView->trigger();
    else if (command == QLatin1String("learning"))
        ui.actionLearning->trigger();
    else if (command == QLatin1String("testing"))
        ui.actionTesting->trigger();
    else if (command == QLatin1String("close"))
        QVERIFY(!window.close());
    if (asks)
        QCOMPARE(question, started ? abandonRunQuestion : abandonRegistrationQuestion);

    if (abandon) {
        QVERIFY(!testRecord().isActive());
        QVERIFY(programState().workMode != WorkMode::Testing);
        QVERIFY(window.questions()->filter().isEmpty());
        QVERIFY(ui.themeList->isEnabled());
        // A started test leaves the protocol of what was done; a registration alone leaves none.
        const QStringList lines = protocolOf(window);
        // After the start the protocol holds the abandoned grade and 5 questions; before it just
        // the labels, with nothing after them.
        QCOMPARE(lines.value(20), QStringLiteral("            Результат тестирования:            ")
                                      + (started ? AbandonedGrade : QString()));
        QCOMPARE(lines.value(21), QStringLiteral("            Количество вопросов:               ")
                                      + (started ? QStringLiteral("5") : QString()));
        return;
    }

    QCOMPARE(programState().workMode, WorkMode::Testing);
    QCOMPARE(programState().currentQuestionTable, QStringLiteral("MEROVALIX1"));
    QVERIFY(!ui.themeList->isEnabled());
    QCOMPARE(window.questions()->recordCount(), 5);
    if (!started)
        QTest::mouseClick(ui.welcomePicture, Qt::LeftButton);
    answerAllRight(window);
    QTest::mouseClick(ui.resultButton, Qt::LeftButton);
    QCOMPARE(ui.correctCountBox->text(), QStringLiteral("5"));
    QCOMPARE(ui.gradeBox->text(), QStringLiteral("ОТЛИЧНО"));
    const QStringList lines = protocolOf(window);
    QCOMPARE(lines.value(9), QStringLiteral("                ") + defaultTheme);
    QCOMPARE(lines.value(20), QStringLiteral("            Результат тестирования:            ОТЛИЧНО"));
    QCOMPARE(lines.value(22), QStringLiteral("            Количество правильных ответов:     5"));
}

void TestRunTest::closedRegistrationVoidsTheEarlierOne()
{
    TestDatabase db(8);
    TFTarvoIB window(db.directory());
    const TFTarvoIBForm ui = formOf(window);
    window.show();
    registerWhenAsked(QStringLiteral("3"), QStringLiteral("10"), false);
    ui.actionTesting->trigger();
    QVERIFY(testRecord().isActive());

    // "Тестирование" again: the registered test is given up, then the new registration window is
    // closed with Esc.
    QString question;
    bool escaped = false;
    // Two windows come one after the other. The inner wait is set up after Yes was clicked, so it
    // is meant for the registration window and not for the question box.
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
    ui.actionTesting->trigger();
    QCOMPARE(question, abandonRegistrationQuestion);
    QVERIFY(escaped);
    // The test shown before is gone with its registration: browsing remains, not a blank mode.
    QCOMPARE(programState().workMode, WorkMode::View);
    QCOMPARE(ui.modeCaption->text(), QStringLiteral("Просмотр вопросов"));
    QVERIFY(!testRecord().isActive());
    QVERIFY(window.questions()->filter().isEmpty());

    QVERIFY(!ui.resultButton->isEnabled());
    QVERIFY(!ui.welcomePanel->isVisible());
    QCOMPARE(window.questions()->recordCount(), 8);
    // A mouse click on a disabled button does nothing, so the signal is sent directly: the handler
    // itself has to refuse when no test is active.
    emit ui.resultButton->clicked();
    QVERIFY(ui.gradeBox->text().isEmpty());
    QCOMPARE(testRecord().protocolGrade, QString());
}

void TestRunTest::gradedRunIsFinal()
{
    TestDatabase db(6);
    TFTarvoIB window(db.directory());
    const TFTarvoIBForm ui = formOf(window);
    window.show();
    registerWhenAsked(QStringLiteral("3"), QStringLiteral("10"), false);
    ui.actionTesting->trigger();
    QTest::mouseClick(ui.welcomePicture, Qt::LeftButton);
    press(window, RecordNavigator::First);
    const int answered = currentNumber(window);
    clickAnswer(window, 1);
    QTest::mouseClick(ui.resultButton, Qt::LeftButton);
    QCOMPARE(ui.gradeBox->text(), QStringLiteral("ЭКЗАМЕН НЕ СДАН !"));
    const QStringList before = protocolOf(window);
    QCOMPARE(before.value(22), QStringLiteral("            Количество правильных ответов:     1"));

    for (DbMemo *box : ui.answerBoxes)
        QVERIFY(!box->isEnabled());
    press(window, RecordNavigator::First);
    for (int row = 0; row < 3; ++row) {
        const int number = currentNumber(window);
        const QList<QColor> shown = colours(window);
        QCOMPARE(shown[0], number == answered ? aqua : white);
        for (int answer = 1; answer <= 4; ++answer) {
            clickAnswer(window, answer);
            emit ui.answerBoxes[size_t(answer - 1)]->clicked();  // also past the disabled box
        }
        QCOMPARE(colours(window), shown);
        // Answers are counted from 0 in the sheet but from 1 in clickAnswer, so 0 here is answer
        // 1.
        QCOMPARE(testRecord().answerSheet.isSelected(number, 0), number == answered);
        press(window, RecordNavigator::Next);
    }
    emit ui.resultButton->clicked();
    QCOMPARE(ui.gradeBox->text(), QStringLiteral("ЭКЗАМЕН НЕ СДАН !"));
    QCOMPARE(ui.correctCountBox->text(), QStringLiteral("1"));
    QCOMPARE(protocolOf(window), before);

    // The review is read with the answers disabled, the selection on aqua included.
    for (DbMemo *box : ui.answerBoxes) {
        const QPalette palette = box->palette();
        const QColor text = palette.color(QPalette::Disabled, QPalette::Text);
        // A box is aqua when selected and white when not, so the text must be readable on both,
        // yet differ from the enabled colour.
        QVERIFY2(contrast(text, aqua) >= 4.5 && contrast(text, white) >= 4.5, qPrintable(text.name()));
        QVERIFY(text != palette.color(QPalette::Active, QPalette::Text));
    }

    // A new registration closed with Esc: the graded run's selections leave the screen.
    press(window, RecordNavigator::First);
    // The answered question must be on screen with its aqua box first, or the white boxes after
    // the cancel would prove nothing.
    QCOMPARE(currentNumber(window), answered);
    QCOMPARE(colours(window).value(0), aqua);
    whenModalOpens([](QWidget *modal) {
        if (qobject_cast<TFRegistr *>(modal))
            QTest::keyClick(modal, Qt::Key_Escape);
    });
    ui.actionTesting->trigger();
    QCOMPARE(colours(window), (QList<QColor>{white, white, white, white}));
}

void TestRunTest::allQuestionsCountTheRightAnswers()
{
    TestDatabase db(6);
    TFTarvoIB window(db.directory());
    const TFTarvoIBForm ui = formOf(window);
    window.show();
    // 0 asks for no draw: all 6 questions stay and right answers are counted, but with a drawn
    // count of 0 there is nothing to grade against.
    registerWhenAsked(QStringLiteral("0"), QStringLiteral("10"), false);
    ui.actionTesting->trigger();
    QTest::mouseClick(ui.welcomePicture, Qt::LeftButton);
    QCOMPARE(window.questions()->recordCount(), 6);
    press(window, RecordNavigator::First);
    clickAnswer(window, 1);
    press(window, RecordNavigator::Next);
    clickAnswer(window, 1);
    press(window, RecordNavigator::Next);
    clickAnswer(window, 2);  // wrong
    QTest::mouseClick(ui.resultButton, Qt::LeftButton);
    QCOMPARE(ui.correctCountBox->text(), QStringLiteral("2"));
    QVERIFY(ui.gradeBox->text().isEmpty());  // nothing drawn: no grade
    const QStringList lines = protocolOf(window);
    QCOMPARE(lines.value(21), QStringLiteral("            Количество вопросов:               0"));
    QCOMPARE(lines.value(22), QStringLiteral("            Количество правильных ответов:     2"));
}

// Widgets need a QApplication, which this macro creates when QtWidgets is in use.
QTEST_MAIN(TestRunTest)
#include "test_test_run.moc"
