// A test as trainees and examiners meet it, through the real main window on a real database: taken
// from the keyboard alone, counts that agree, the mode after a closed registration, themes that
// change or vanish, and the examiner's options.
#include "app/UTarvo_IB.h"
#include "app/WelcomePanel.h"
#include "data/Dataset.h"
#include "data/ProgramState.h"
#include "data/Statement.h"
#include "journal/JournalQuery.h"
#include "support/FreshProgramState.h"
#include "support/MainWindowControls.h"
#include "support/MessageBoxAnswerer.h"
#include "support/ModalDialogs.h"
#include "support/TestDatabase.h"
#include "support/TestRunDriver.h"
#include "domain/ExamOptions.h"
#include "domain/TestRecord.h"
#include "exam/UExamOptions.h"
#include "domain/UOthtot.h"
#include "exam/Uregistr.h"
#include "widgets/DataControls.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QValidator>

namespace {

// Drives a real main window on a temporary test database by key events, menu actions and clicks,
// then compares what the widgets show with programState(), testRecord() and the stored results.
// The program state and the test record are reached through global functions, so init() resets
// them before each test. Registration is a modal dialog that holds up the command opening it, so
// its handler has to be installed before that command is given. Tests that send keys also need an
// active window first, because the keys follow the focus.
const QString defaultTheme = QStringLiteral("Релейная защита и автоматика (Простые устройства)");

// A key as the keyboard sends it: to the open menu, else to the widget with the focus.
void key(int code, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString &text = {})
{
    // The popup comes first because an open menu takes the keyboard while focusWidget() can still
    // name the widget beneath it. The active window is the last resort, for when nothing has the
    // focus.
    QWidget *target = QApplication::activePopupWidget();
    if (!target)
        target = QApplication::focusWidget();
    if (!target)
        target = QApplication::activeWindow();
    QVERIFY(target);
    QTest::sendKeyEvent(QTest::Click, target, Qt::Key(code), text, modifiers);
}

void type(const QString &text)
{
    // The character travels as the event's text with no key code, which is enough for an edit and
    // works for Cyrillic as well as for «».
    for (const QChar c : text)
        key(Qt::Key_unknown, Qt::NoModifier, QString(c));
}

// A menu command by its accelerator letters: Alt and the menu's letter, then the command's.
void menuCommand(QChar menuLetter, QChar commandLetter)
{
    // Qt's key code for a letter is its upper-case Unicode value, so u'р' (U+0440) has to become
    // U+0420 before it is sent.
    key(menuLetter.toUpper().unicode(), Qt::AltModifier);
    // The second letter must not be sent until the menu is open: key() would otherwise give it to
    // the focused widget.
    QTRY_VERIFY(QApplication::activePopupWidget());
    key(commandLetter.toUpper().unicode(), Qt::NoModifier, QString(commandLetter));
}

// The registration filled in from the keyboard: the particulars, Tab to the count, Enter.
void registerByKeys(const QString &count)
{
    // This only arms the handler, so call it before the command that opens the registration. The
    // count is captured by value because the handler runs after this function has returned.
    whenModalOpens([count](QWidget *modal) {
        if (!qobject_cast<TFRegistr *>(modal))
            return;
        // The dialog may not have its focus yet when the handler starts, and characters typed too
        // early would miss the surname.
        QTRY_VERIFY(QApplication::focusWidget() && QApplication::focusWidget()->objectName() == "surnameEdit");
        // The order of the texts must match the tab order of the edits. Five texts with a Tab
        // after each end in countEdit, which the check below confirms before the count is typed.
        for (const QString &particular : {QStringLiteral("Сидоров"), QStringLiteral("Илья"), QStringLiteral("Петрович"),
                                          QStringLiteral("ПС «Южная»"), QStringLiteral("электромонтёр")}) {
            type(particular);
            key(Qt::Key_Tab);
        }
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("countEdit"));
        type(count);  // Tab selected the "10" there
        key(Qt::Key_Return);
    });
}

QString groupTitle(const TFTarvoIB &window)
{
    return formOf(window).questionGroup->title();
}

} // namespace

class TestRunStatesTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls init() before each test function and before each row of its data, but not
    // between passes of a loop inside a test.
    void init() { resetProgramState(); }
    void wholeTestFromTheKeyboard();
    void learningFromTheKeyboard();
    void countAboveTheThemeAgreesEverywhere();
    void escapeOnRegistrationRestoresTheMode_data();
    void escapeOnRegistrationRestoresTheMode();
    void themeChangeAfterProtocolClearsTheMarks();
    void vanishedThemeIsRefused_data();
    void vanishedThemeIsRefused();
    void examOptionsAreStoredAndOffByDefault();
    void shuffledAnswersKeepTheStoredNumbering();
    void severalRightAnswersAreAnnounced();
    void questionNumberTakesDigitsOnly();
    void everyMenuHasAcceleratorLetters();
};

void TestRunStatesTest::wholeTestFromTheKeyboard()
{
    TestDatabase db(6);  // answer 1 of every question is the right one
    TFTarvoIB window(db.directory());
    const TFTarvoIBForm ui = formOf(window);
    window.show();
    // Without activation focusWidget() is null and the keys would not reach the intended widgets.
    QVERIFY(QTest::qWaitForWindowActive(&window));

    registerByKeys(QStringLiteral("3"));
    menuCommand(u'р', u'т');  // Режим работы → Тестирование
    QCOMPARE(programState().workMode, WorkMode::Testing);
    QVERIFY(testRecord().isActive());
    QCOMPARE(testRecord().surname, QStringLiteral("Сидоров"));
    QCOMPARE(testRecord().position, QStringLiteral("электромонтёр"));
    // The theme holds 6 questions, but the window offers only the 3 that were drawn for this run.
    QCOMPARE(window.questions()->recordCount(), 3);

    // The window manager gives the main window back its activation; offscreen, the test does.
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // Focus arrives with the activation events, so it is polled; Enter starts the test only once
    // the picture has it.
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(ui.welcomePicture));
    key(Qt::Key_Return);  // the start
    QVERIFY(!ui.welcomePanel->isVisible());
    QVERIFY(ui.clock->isActive());
    QCOMPARE(groupTitle(window), QStringLiteral("Вопрос 1 из 3"));

    // Question 1: 2 chosen and taken back, then 1. Question 2: Space on the focused answer 1 and
    // key 3 as well (wrong). Question 3: key 1.
    key(Qt::Key_2, Qt::NoModifier, QStringLiteral("2"));
    QCOMPARE(answerBoxColour(ui, 2), aqua);
    // The same key toggles, so a second 2 clears the first and leaves answer 1 as the sole choice
    // of this question.
    key(Qt::Key_2, Qt::NoModifier, QStringLiteral("2"));
    key(Qt::Key_1, Qt::NoModifier, QStringLiteral("1"));
    QCOMPARE(colours(window), (QList<QColor>{aqua, white, white, white}));
    key(Qt::Key_PageDown);
    QCOMPARE(groupTitle(window), QStringLiteral("Вопрос 2 из 3"));
    QCOMPARE(colours(window), (QList<QColor>{white, white, white, white}));
    // Moving to another question puts the focus on the first answer, which is what makes Space
    // below choose answer 1.
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(ui.answerBoxes[0]));
    key(Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    key(Qt::Key_3, Qt::NoModifier, QStringLiteral("3"));
    // Answer 1 is right, but answer 3 chosen beside it makes the whole question wrong.
    QCOMPARE(colours(window), (QList<QColor>{aqua, white, aqua, white}));
    key(Qt::Key_PageDown);
    key(Qt::Key_1, Qt::NoModifier, QStringLiteral("1"));
    key(Qt::Key_PageUp);
    QCOMPARE(groupTitle(window), QStringLiteral("Вопрос 2 из 3"));
    // Coming back must show the choices made before, so they are kept by question and not only in
    // the boxes.
    QCOMPARE(colours(window), (QList<QColor>{aqua, white, aqua, white}));

    QVERIFY(ui.resultButton->toolTip().contains(QStringLiteral("Ctrl+Enter")));
    key(Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(ui.gradeBox->text(), QStringLiteral("УДОВЛЕТВОРИТЕЛЬНО"));  // 2 of 3
    QCOMPARE(ui.correctCountBox->text(), QStringLiteral("2"));

    menuCommand(u'р', u'к');  // Режим работы → Протокол тестирования
    // QPointer turns null when the protocol window is deleted, so the last check of this test
    // proves deletion and not mere hiding.
    QPointer<TFOthtot> protocol = window.findChild<TFOthtot *>();
    QVERIFY(protocol);
    // value() gives an empty string for a missing line, so a shorter protocol fails the comparison
    // instead of reading past the end.
    QCOMPARE(protocol->lines().value(13), QStringLiteral("            Фамилие:                       Сидоров"));
    QCOMPARE(protocol->lines().value(20), QStringLiteral("            Результат тестирования:            УДОВЛЕТВОРИТЕЛЬНО"));
    QCOMPARE(protocol->lines().value(21), QStringLiteral("            Количество вопросов:               3"));
    QCOMPARE(protocol->lines().value(22), QStringLiteral("            Количество правильных ответов:     2"));
    protocol->activateWindow();  // as the window manager does with a new window
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(protocol.data()));
    key(Qt::Key_Escape);
    // Deletion may wait for the event loop, hence the polling.
    QTRY_VERIFY(!protocol);
}

void TestRunStatesTest::learningFromTheKeyboard()
{
    TestDatabase db(4);
    TFTarvoIB window(db.directory());
    const TFTarvoIBForm ui = formOf(window);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    menuCommand(u'р', u'о');  // Режим работы → Обучение
    QCOMPARE(programState().workMode, WorkMode::Learning);
    key(Qt::Key_1, Qt::NoModifier, QStringLiteral("1"));
    QCOMPARE(answerBoxColour(ui, 1), aqua);
    // In learning the same shortcut judges the current question at once, without ending anything;
    // the counts then grow question by question.
    key(Qt::Key_Return, Qt::ControlModifier);
    QVERIFY(ui.correctnessPanel->isVisible());
    QCOMPARE(ui.correctCountBox->text(), QStringLiteral("1"));
    key(Qt::Key_PageDown);
    QCOMPARE(currentNumber(window), 2);
    QVERIFY(!ui.correctnessPanel->isVisible());
    key(Qt::Key_4, Qt::NoModifier, QStringLiteral("4"));
    key(Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(ui.answeredCountBox->text(), QStringLiteral("2"));
    // Question 1 was answered with 1 and question 2 with 4, which is wrong, so 2 are answered and
    // 1 is correct.
    QCOMPARE(ui.correctCountBox->text(), QStringLiteral("1"));

    // A digit typed into an edit stays there and chooses nothing.
    const QList<QColor> before = colours(window);
    // The focus decides who gets a digit: an edit keeps it as text, and the colours compared below
    // show that no answer was toggled.
    ui.searchBox->setFocus();
    key(Qt::Key_3, Qt::NoModifier, QStringLiteral("3"));
    QCOMPARE(ui.searchBox->text(), QStringLiteral("3"));
    QCOMPARE(colours(window), before);
}

void TestRunStatesTest::countAboveTheThemeAgreesEverywhere()
{
    TestDatabase db(4);
    TFTarvoIB window(db.directory());
    const TFTarvoIBForm ui = formOf(window);
    window.show();
    // The answerer has to exist before the trigger, since the message appears while the action is
    // still running.
    MessageBoxAnswerer answerer;
    registerWhenAsked(QStringLiteral("10"), QStringLiteral("10"), false);
    ui.actionTesting->trigger();
    QCOMPARE(answerer.texts(), QStringList{QStringLiteral("В теме 4 вопроса; будет задано 4.")});
    // The bounded 4, not the requested 10, must appear here, in the protocol and in the journal
    // alike.
    QCOMPARE(ui.answeredCountBox->text(), QStringLiteral("4"));
    QTest::mouseClick(ui.welcomePicture, Qt::LeftButton);
    press(window, RecordNavigator::First);
    for (int question = 1; question <= 4; ++question) {
        // Question 2 gets the wrong answer 2 and the others get answer 1, which gives the 3 of 4
        // expected below.
        clickAnswer(window, question == 2 ? 2 : 1);
        press(window, RecordNavigator::Next);
    }
    QTest::mouseClick(ui.resultButton, Qt::LeftButton);
    QCOMPARE(ui.gradeBox->text(), QStringLiteral("УДОВЛЕТВОРИТЕЛЬНО"));  // 3 of 4
    const QStringList lines = protocolOf(window);
    QCOMPARE(lines.value(21), QStringLiteral("            Количество вопросов:               4"));
    QCOMPARE(lines.value(22), QStringLiteral("            Количество правильных ответов:     3"));

    // The journal is read back from the database, so this checks what was saved and not what the
    // window still holds.
    const TestResult stored = storedResult(db.connection(), recordedTestId(db.connection()));
    QCOMPARE(stored.asked, 4);
    QCOMPARE(stored.right, 3);
    QCOMPARE(stored.countText, QStringLiteral("4"));
    QCOMPARE(stored.grade, QStringLiteral("УДОВЛЕТВОРИТЕЛЬНО"));
}

void TestRunStatesTest::escapeOnRegistrationRestoresTheMode_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("result");
    QTest::addColumn<bool>("welcome");
    // An empty name triggers no action, so the window stays in its starting mode with the welcome
    // panel up.
    QTest::newRow("start") << "" << int(WorkMode::Start) << "Обучение" << false << true;
    QTest::newRow("view") << "view" << int(WorkMode::View) << "Просмотр вопросов" << false << false;
    QTest::newRow("learning") << "learning" << int(WorkMode::Learning) << "Обучение" << true << false;
}

void TestRunStatesTest::escapeOnRegistrationRestoresTheMode()
{
    QFETCH(QString, before);
    QFETCH(int, mode);
    QFETCH(QString, caption);
    QFETCH(bool, result);
    QFETCH(bool, welcome);
    TestDatabase db(6);
    TFTarvoIB window(db.directory());
    const TFTarvoIBForm ui = formOf(window);
    window.show();
    if (before == QLatin1String("view"))
        ui.actionView->trigger();
    else if (before == QLatin1String("learning"))
        ui.actionLearning->trigger();
    // Other modal windows are left alone; only the registration is closed by Escape.
    whenModalOpens([](QWidget *modal) {
        if (qobject_cast<TFRegistr *>(modal))
            QTest::keyClick(modal, Qt::Key_Escape);
    });
    // The mode may change on the way into the registration. By the time trigger() returns the
    // dialog is closed, and everything below must be as it was before.
    ui.actionTesting->trigger();
    QCOMPARE(int(programState().workMode), mode);
    QCOMPARE(ui.modeCaption->text(), caption);
    QCOMPARE(ui.resultButton->isEnabled(), result);
    QCOMPARE(ui.welcomePanel->isVisible(), welcome);
    QVERIFY(!testRecord().isActive());
    QVERIFY(ui.themeList->isEnabled());
}

void TestRunStatesTest::themeChangeAfterProtocolClearsTheMarks()
{
    TestDatabase db(12);
    addSecondTheme(db, 12);
    TFTarvoIB window(db.directory());
    const TFTarvoIBForm ui = formOf(window);
    window.show();
    registerWhenAsked(QStringLiteral("12"), QStringLiteral("10"), false);
    ui.actionTesting->trigger();
    QTest::mouseClick(ui.welcomePicture, Qt::LeftButton);
    press(window, RecordNavigator::First);
    for (int row = 0; row < 12; ++row) {
        clickAnswer(window, 1);
        press(window, RecordNavigator::Next);
    }
    QTest::mouseClick(ui.resultButton, Qt::LeftButton);
    QCOMPARE(protocolOf(window).value(20), QStringLiteral("            Результат тестирования:            ОТЛИЧНО"));
    // The theme can be changed only when no run holds the list, so the result has to come first.
    QVERIFY(ui.themeList->isEnabled());

    // Typing the theme's full name is enough to switch to it; no item is picked from the list.
    ui.themeList->setEditText(QStringLiteral("Автоматика"));
    QCOMPARE(programState().currentQuestionTable, QStringLiteral("Z_AUTO"));
    QCOMPARE(colours(window), (QList<QColor>{white, white, white, white}));
    QCOMPARE(groupTitle(window), QStringLiteral("Вопросы и ответы:"));
    ui.themeList->setEditText(defaultTheme);  // and back: the run's review is over
    // All 12 rows are walked, because a choice left over from the run would show only on its own
    // question.
    for (int row = 0; row < 12; ++row) {
        QCOMPARE(colours(window), (QList<QColor>{white, white, white, white}));
        press(window, RecordNavigator::Next);
    }
    // The protocol keeps the finished run's result even though the choices behind it are no longer
    // shown.
    QCOMPARE(protocolOf(window).value(20), QStringLiteral("            Результат тестирования:            ОТЛИЧНО"));
}

void TestRunStatesTest::vanishedThemeIsRefused_data()
{
    QTest::addColumn<bool>("catalogueRowKept");
    QTest::addColumn<QString>("message");
    // The question table is dropped in both rows. Whether the catalogue row survives decides which
    // message appears and whether the theme stays in the list.
    QTest::newRow("deleted theme") << false << "Темы «Автоматика» больше нет в базе данных. Список тем обновлён.";
    QTest::newRow("table dropped") << true << "Таблицы вопросов темы «Автоматика» (Z_AUTO) нет в базе данных: тема недоступна.";
}

void TestRunStatesTest::vanishedThemeIsRefused()
{
    QFETCH(bool, catalogueRowKept);
    QFETCH(QString, message);
    TestDatabase db(6);
    addSecondTheme(db, 3);
    TFTarvoIB window(db.directory());
    const TFTarvoIBForm ui = formOf(window);
    window.show();
    // The window must have listed the theme before it is removed; otherwise there would be no
    // stale entry to choose.
    QVERIFY(ui.themeList->findText(QStringLiteral("Автоматика")) >= 0);

    // Another seat removes the theme meanwhile.
    if (!catalogueRowKept)
        Statement(db.connection(), "DELETE FROM TARVO_T WHERE FAIL = 'Z_AUTO'").execute();
    db.connection().commit();
    Statement(db.connection(), "DROP TABLE Z_AUTO").execute();
    db.connection().commit();

    MessageBoxAnswerer answerer;
    ui.themeList->setCurrentIndex(ui.themeList->findText(QStringLiteral("Автоматика")));
    QCOMPARE(answerer.texts(), QStringList{message});
    // A refused theme must leave the previous one fully in place: table, caption and its 6
    // questions.
    QCOMPARE(programState().currentQuestionTable, QStringLiteral("MEROVALIX1"));
    QCOMPARE(ui.themeList->currentText(), defaultTheme);
    QCOMPARE(window.questions()->recordCount(), 6);
    // Refreshing the list drops the theme only if its catalogue row is gone, so a theme without
    // its table is still listed.
    QCOMPARE(ui.themeList->findText(QStringLiteral("Автоматика")) >= 0, catalogueRowKept);
}

void TestRunStatesTest::examOptionsAreStoredAndOffByDefault()
{
    TestDatabase db;
    QCOMPARE(readExamOptions(db.connection()), ExamOptions());  // no table yet: the defaults
    {
        // Each dialog lives in its own block, so the second one can know the saved choice only
        // from the database.
        TFExamOptions dialog(db.connection());
        QVERIFY(!dialog.ShuffleBox->isChecked());
        QVERIFY(!dialog.SeveralBox->isChecked());
        dialog.ShuffleBox->setChecked(true);
        dialog.OkClick();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }
    QCOMPARE(readExamOptions(db.connection()), (ExamOptions{true, false}));
    {
        TFExamOptions dialog(db.connection());
        QVERIFY(dialog.ShuffleBox->isChecked());
        dialog.ShuffleBox->setChecked(false);
        dialog.SeveralBox->setChecked(true);
        dialog.OkClick();
    }
    QCOMPARE(readExamOptions(db.connection()), (ExamOptions{false, true}));
    // Two saves of two options leave 2 rows, not 4, so saving again replaces the earlier values.
    QCOMPARE(Statement(db.connection(), QStringLiteral("SELECT COUNT(*) FROM ") + ExamOptionsTable).scalar().toInt(), 2);
}

void TestRunStatesTest::shuffledAnswersKeepTheStoredNumbering()
{
    TestDatabase db(8);
    // The options are stored before the window and its run exist, so the run starts with shuffling
    // on.
    writeExamOptions(db.connection(), ExamOptions{true, false});
    TFTarvoIB window(db.directory());
    const TFTarvoIBForm ui = formOf(window);
    window.show();
    registerWhenAsked(QStringLiteral("8"), QStringLiteral("10"), false);
    ui.actionTesting->trigger();
    QTest::mouseClick(ui.welcomePicture, Qt::LeftButton);

    // Each question's right answer ("Ответ 1 вопроса N") is chosen in the box that shows it.
    QList<int> rightBoxes;
    press(window, RecordNavigator::First);
    for (int row = 0; row < 8; ++row) {
        // The answer texts carry the question's own number, which need not equal the row, so it is
        // read from the window.
        const int number = currentNumber(window);
        int shownIn = 0;
        for (int box = 1; box <= 4; ++box)
            if (ui.answerBoxes[size_t(box - 1)]->toPlainText() == QStringLiteral("Ответ 1 вопроса %1").arg(number))
                shownIn = box;
        // Zero means that no box showed the right answer's text.
        QVERIFY(shownIn > 0);
        rightBoxes << shownIn;
        clickAnswer(window, shownIn);
        QCOMPARE(answerBoxColour(ui, shownIn), aqua);
        // The choice is recorded as stored answer 0 whichever box was clicked. If the right answer
        // is shown in box 3, box 3 turns aqua and the sheet still holds 0.
        QVERIFY(testRecord().answerSheet.isSelected(number, 0));
        press(window, RecordNavigator::Next);
    }
    // With evenly drawn orders, all eight right answers land on top once in 4^8 = 65536 runs.
    QVERIFY2(rightBoxes.count(1) < 8, "eight questions, all with the right answer on top: not shuffled");
    QTest::mouseClick(ui.resultButton, Qt::LeftButton);
    QCOMPARE(ui.gradeBox->text(), QStringLiteral("ОТЛИЧНО"));

    // The review shows each choice where it was made; the journal keeps the stored numbering.
    press(window, RecordNavigator::First);
    QCOMPARE(answerBoxColour(ui, rightBoxes[0]), aqua);
    const TestResult stored = storedResult(db.connection(), recordedTestId(db.connection()));
    QCOMPARE(stored.right, 8);
    // Marks in the journal count from 1 in the stored order, so each question reads "1" although
    // the boxes differed.
    for (const AskedQuestion &asked : stored.questions)
        QCOMPARE(asked.marks, QStringLiteral("1"));

    // Browsing after the test shows the stored order again.
    ui.actionView->trigger();
    QCOMPARE(ui.answerBoxes[0]->toPlainText(), QStringLiteral("Ответ 1 вопроса 1"));
}

void TestRunStatesTest::severalRightAnswersAreAnnounced()
{
    TestDatabase db(3);
    // Question 2 now has two right answers, 1 and 3, while questions 1 and 3 keep one.
    Statement(db.connection(), "UPDATE MEROVALIX1 SET OT3 = 'Правильный ответ' WHERE NOM = '2'").execute();
    db.connection().commit();
    const QString line = QStringLiteral("Отметьте все правильные ответы");
    for (const bool announced : {false, true}) {
        // init() does not run between the two passes, so each stores its own setting and builds a
        // new window.
        writeExamOptions(db.connection(), ExamOptions{false, announced});
        TFTarvoIB window(db.directory());
        const TFTarvoIBForm ui = formOf(window);
        window.show();
        // A count of 0 asks the whole theme, so question 2 is sure to be among those asked.
        registerWhenAsked(QStringLiteral("0"), QStringLiteral("10"), false);
        ui.actionTesting->trigger();
        QTest::mouseClick(ui.welcomePicture, Qt::LeftButton);
        press(window, RecordNavigator::First);
        QVERIFY(!groupTitle(window).contains(line));
        press(window, RecordNavigator::Next);
        // The line appears only when the option is on and the question really has several right
        // answers; its neighbours never show it.
        QCOMPARE(groupTitle(window).contains(line), announced);
        press(window, RecordNavigator::Next);
        QVERIFY(!groupTitle(window).contains(line));
        // The result is asked for before the window is destroyed, so this pass does not leave its
        // run open for the next one.
        emit ui.resultButton->clicked();
    }
}

void TestRunStatesTest::questionNumberTakesDigitsOnly()
{
    TestDatabase db(2);
    TFTarvoIB window(db.directory());
    const TFTarvoIBForm ui = formOf(window);
    const QValidator *validator = ui.numberBox->validator();
    QVERIFY(validator);
    // Invalid, unlike Intermediate, makes a QLineEdit refuse the keystroke itself, so a letter
    // never appears in the box.
    for (const auto &[text, state] : {std::pair{QStringLiteral("12"), QValidator::Acceptable},
                                      std::pair{QStringLiteral("Релейная"), QValidator::Invalid},
                                      std::pair{QStringLiteral("1a"), QValidator::Invalid}}) {
        // validate() takes its text and position by non-const reference, so it needs variables of
        // its own.
        QString typed = text;
        int position = 0;
        QCOMPARE(validator->validate(typed, position), state);
    }
}

void TestRunStatesTest::everyMenuHasAcceleratorLetters()
{
    TestDatabase db;
    TFTarvoIB window(db.directory());
    // Returns the upper-case letter after the first &, or a null QChar when there is no & or
    // nothing follows it. "&Вид" gives В.
    const auto letterOf = [](const QString &text) {
        const qsizetype at = text.indexOf(u'&');
        return at >= 0 && at + 1 < text.size() ? text.at(at + 1).toUpper() : QChar();
    };
    QSet<QChar> topLetters;
    for (QAction *top : window.menuBar()->actions()) {
        const QChar letter = letterOf(top->text());
        // Two entries sharing a letter would make the key ambiguous, and Qt would then not run
        // either command directly. Case is already levelled by letterOf.
        QVERIFY2(!letter.isNull() && !topLetters.contains(letter), qPrintable(top->text()));
        topLetters.insert(letter);
        if (!top->menu())
            continue;
        // The set starts empty for each menu, because letters need to differ only within one menu.
        QSet<QChar> letters;
        for (QAction *command : top->menu()->actions()) {
            if (command->isSeparator())
                continue;
            const QChar commandLetter = letterOf(command->text());
            QVERIFY2(!commandLetter.isNull() && !letters.contains(commandLetter), qPrintable(command->text()));
            letters.insert(commandLetter);
        }
    }
}

QTEST_MAIN(TestRunStatesTest)
#include "test_test_run_states.moc"
