/*
 * Drives the main window as a user would, on a temporary database, and compares its controls, the
 * global program state and the stored rows with what is expected. A typical test fills a
 * TestDatabase, builds TFTarvoIB on its directory, gets at the controls through formOf, triggers
 * an action or types a text, and then checks. Where a message box is expected, a
 * MessageBoxAnswerer has to exist before the step that opens it, because the box blocks that step.
 * Tests that check what is stored after closing destroy the window first.
 */
#include "app/Artwork.h"
#include "app/UTarvo_IB.h"
#include "data/Connection.h"
#include "data/Dataset.h"
#include "data/ProgramState.h"
#include "data/Schema.h"
#include "data/Statement.h"
#include "support/FreshProgramState.h"
#include "support/MainWindowControls.h"
#include "support/MainWindowFixture.h"
#include "support/MessageBoxAnswerer.h"
#include "support/TestDatabase.h"
#include "support/TestEnvironment.h"
#include "phasing/UFasa.h"
#include "tools/PasswordPrompt.h"
#include "domain/UOthtot.h"
#include "widgets/DataControls.h"
#include "widgets/RecordNavigator.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QProgressBar>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>
#include <memory>

// The controls returned by formOf belong to the window and must not be used once it is gone. Tests
// that end the window early therefore hold it in a unique_ptr and reset it only after the last
// look at its controls.
class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    // The program state is global, so without this reset the theme, work mode or unlocked flag of
    // one test would carry over into the next.
    void init() { resetProgramState(); }

    // The phasor picture comes out the same whatever the caller's painter holds: the welcome picture
    // draws it inside its own drawing, with a brush set.
    void phasorPictureIgnoresThePaintersState()
    {
        QImage clean(200, 160, QImage::Format_RGB32), inherited(200, 160, QImage::Format_RGB32);
        clean.fill(Qt::white);
        inherited.fill(Qt::white);
        const QRectF area(10, 10, 180, 140);
        {
            // The painter has its own block because it must finish before the image is compared.
            QPainter p(&clean);
            paintPhasorPicture(p, area);
        }
        {
            QPainter p(&inherited);
            // A filled brush and a thick green pen would show in the picture wherever the drawing
            // relied on the painter's defaults.
            p.setBrush(QColor(64, 66, 72));
            p.setPen(QPen(Qt::green, 5));
            paintPhasorPicture(p, area);
        }
        QCOMPARE(inherited, clean);
    }

    void startUpShowsTheDefaultThemeAndCount()
    {
        TestDatabase db(5);
        addThemes(db);
        TFTarvoIB window(db.directory());
        const TFTarvoIBForm ui = formOf(window);
        QCOMPARE(window.windowTitle(), QStringLiteral("Обучающая программа"));
        QCOMPARE(ui.modeCaption->text(), QStringLiteral("Обучение"));
        QCOMPARE(ui.themeList->currentText(), DefaultThemeTitle);
        QStringList items;
        for (int i = 0; i < ui.themeList->count(); ++i)
            items << ui.themeList->itemText(i);
        // The list follows the table names, not the titles: A_RELAY, MEROVALIX1, Z_AUTO. The
        // default theme is therefore the second item, yet it is the one selected.
        QCOMPARE(items, (QStringList{QStringLiteral("Релейная защита трансформаторов"), DefaultThemeTitle,
                                     QStringLiteral("Автоматика")}));
        QCOMPARE(ui.questionCountBox->text(), QStringLiteral("5"));
        QCOMPARE(programState().questionCount, 5);
        QCOMPARE(programState().currentQuestionTable, QStringLiteral("MEROVALIX1"));
        QCOMPARE(programState().workMode, WorkMode::Start);
        QVERIFY(!programState().startDate.isEmpty());
        // Start-up makes the database directory the current one. QDir objects are compared rather
        // than strings, so a different spelling of the same path does not matter.
        QCOMPARE(QDir(QDir::currentPath()), QDir(db.directory()));
        // The window is not shown in this test, so isVisible() would be false for every control;
        // isHidden() tells whether the control itself has been hidden.
        QVERIFY(!ui.welcomePanel->isHidden());
        QVERIFY(ui.counterPanel->isHidden());
        QVERIFY(ui.correctnessPanel->isHidden());
        QVERIFY(ui.questionPicture->isHidden());
        QVERIFY(!ui.searchBox->isEnabled());
        QVERIFY(!ui.graphicMode->isEnabled());
        QVERIFY(window.questions()->isReadOnly());
        QVERIFY(!window.catalogue()->isReadOnly());
        QCOMPARE(window.catalogue()->currentRow(), 0);
        QCOMPARE(ui.questionText->toPlainText(), QStringLiteral("Вопрос 1"));
        // Only the moving buttons while the view is read-only.
        QVERIFY(ui.navigator->button(RecordNavigator::Next)->isVisibleTo(&window));
        // isVisibleTo asks whether the button would be visible if the window were shown, which
        // works without showing it.
        QVERIFY(!ui.navigator->button(RecordNavigator::Insert)->isVisibleTo(&window));
        QCOMPARE(ui.navigator->button(RecordNavigator::Delete)->toolTip(), QStringLiteral("Удалить выбранный вопрос"));
    }

    void startUpOnTheDemoDatabase()
    {
        QTemporaryDir dir;
        const QString database = dir.filePath(QStringLiteral("TARVO_IB.GDB"));
        // Set before the tool starts, because a child process takes over the environment as it is
        // at that moment.
        qputenv(EditingPasswordVariable, "rza");
        // execute() waits for the tool to end and returns its exit code, with negative values if
        // it could not start or crashed, so 0 means the database has been built.
        QCOMPARE(QProcess::execute(binaryDirectory() + QStringLiteral("/merovalix-createdb"),
                                   {database}), 0);
        TFTarvoIB window(dir.path());
        const TFTarvoIBForm ui = formOf(window);
        // The expected titles come from the database itself, read in FAIL order through the
        // window's connection, so a changed set of demo themes does not break the test.
        Statement themes(window.mainConnection(), QStringLiteral("select TEMA from TARVO_T order by FAIL"));
        themes.execute();
        QStringList expected;
        for (const QVariantList &row : themes.rows())
            expected << row.value(0).toString();
        QStringList items;
        for (int i = 0; i < ui.themeList->count(); ++i)
            items << ui.themeList->itemText(i);
        QCOMPARE(items, expected);
        QVERIFY(items.contains(DefaultThemeTitle));
        QCOMPARE(ui.themeList->currentText(), DefaultThemeTitle);
        QCOMPARE(window.windowTitle(), QStringLiteral("Обучающая программа"));
        QCOMPARE(ui.modeCaption->text(), QStringLiteral("Обучение"));
        QCOMPARE(ui.questionCountBox->text(), countRows(window.mainConnection(), QStringLiteral("MEROVALIX1")).text);
        // A lower bound only, so questions may be added to the demo theme without touching this
        // test.
        QVERIFY(ui.questionCountBox->text().toInt() >= 30);
    }

    void startUpWithoutDatabaseStillOpens()
    {
        QTemporaryDir empty;
        // Created before the window, since the failure to open the database is reported from
        // within its constructor.
        MessageBoxAnswerer answerer;
        TFTarvoIB window(empty.path());
        const TFTarvoIBForm ui = formOf(window);
        // One message for the whole failure; the window still comes up, with an empty theme list
        // and no open question view.
        QCOMPARE(answerer.texts().size(), 1);
        QCOMPARE(ui.themeList->count(), 0);
        QVERIFY(ui.questionCountBox->text().isEmpty());
        QVERIFY(!window.questions()->isActive());
        QCOMPARE(ui.modeCaption->text(), QStringLiteral("Обучение"));
    }

    // Each row lists the successive texts of the edit field, as if typed letter by letter, and the
    // theme that must be open after the last of them.
    void themeListTextSelectsTheme_data()
    {
        QTest::addColumn<QStringList>("keystrokes");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("count");
        QTest::newRow("lower case prefix, first in FAIL order")
            << QStringList{QStringLiteral("р"), QStringLiteral("ре"), QStringLiteral("рел")}
            << "A_RELAY" << "Релейная защита трансформаторов" << "3";
        QTest::newRow("other theme") << QStringList{QStringLiteral("А"), QStringLiteral("Ав")}
                                     << "Z_AUTO" << "Автоматика" << "2";
        // Goes to another theme and back, so the default table really is reopened. It started with
        // 5 questions and one was added later, hence 6.
        QTest::newRow("chosen from the list")
            << QStringList{QStringLiteral("Автоматика"), DefaultThemeTitle} << "MEROVALIX1" << DefaultThemeTitle << "6";
        // A text that fits no theme leaves the table and title alone, but the count is still taken
        // again and gives 6 instead of 5.
        QTest::newRow("no match keeps the table but recounts")
            << QStringList{QStringLiteral("x"), QStringLiteral("xy")} << "MEROVALIX1" << DefaultThemeTitle << "6";
    }
    void themeListTextSelectsTheme()
    {
        QFETCH(QStringList, keystrokes);
        QFETCH(QString, table);
        QFETCH(QString, title);
        QFETCH(QString, count);
        TestDatabase db(5);
        addThemes(db);
        TFTarvoIB window(db.directory());
        const TFTarvoIBForm ui = formOf(window);
        // Added by someone else after start-up: a reselection must count it.
        TestDatabase::addQuestions(db.connection(), QStringLiteral("MEROVALIX1"), 1);
        // setEditText changes the text as typing would, and the window reacts to each step, not
        // just to the final text.
        for (const QString &text : keystrokes)
            ui.themeList->setEditText(text);
        QCOMPARE(programState().currentQuestionTable, table);
        QCOMPARE(programState().currentThemeTitle, title);
        QCOMPARE(window.questions()->tableName(), table);
        QVERIFY(window.questions()->isActive());
        QVERIFY(window.catalogue()->isActive());
        QCOMPARE(ui.questionCountBox->text(), count);
        QCOMPARE(programState().questionCount, count.toInt());
    }

    // The rows differ in the mode and in three flags. Viewing shows the correctness panel,
    // disables the result button and leaves the old results standing; the other three commands all
    // lead to learning and clear them. The mode is stored as int to keep the data column a plain
    // type.
    void presets_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("correctnessShown");
        QTest::addColumn<bool>("resultEnabled");
        QTest::addColumn<bool>("boxesEmptied");
        QTest::newRow("view") << "view" << "Просмотр вопросов" << int(WorkMode::View) << true << false << false;
        QTest::newRow("learning") << "learning" << "Обучение" << int(WorkMode::Learning) << false << true << true;
        QTest::newRow("tips") << "tips" << "Обучение" << int(WorkMode::Learning) << false << true << true;
        QTest::newRow("current transformers") << "ct" << "Обучение" << int(WorkMode::Learning) << false << true << true;
    }
    // First puts the window into a state in which nearly everything the commands should reset is
    // wrong, then triggers one command and checks each item. A new item that a command resets
    // should be spoilt here first, or its check proves nothing.
    void presets()
    {
        QFETCH(QString, command);
        QFETCH(QString, caption);
        QFETCH(int, mode);
        QFETCH(bool, correctnessShown);
        QFETCH(bool, resultEnabled);
        QFETCH(bool, boxesEmptied);
        TestDatabase db(4);
        TFTarvoIB window(db.directory());
        const TFTarvoIBForm ui = formOf(window);
        startEditing(window);
        // Moves off the first question so that the final check for row 0 means something.
        window.questions()->last();
        ui.registrationCaption->show();
        ui.timeGauge->show();
        ui.gradeBox->setText(QStringLiteral("ХОРОШО"));
        ui.answeredCountBox->setText(QStringLiteral("10"));
        ui.correctCountBox->setText(QStringLiteral("7"));
        setAnswerBackground(ui.answerBoxes[1], selectedAnswerColour);
        ui.graphicMode->setEnabled(true);
        for (DbMemo *box : ui.answerBoxes)
            box->setEnabled(false);
        // The view is closed while the filter is set and then reopened with it. NOM=2 leaves one
        // question of four, so the record count of 4 below shows that the filter is gone and the
        // view was read again.
        window.questions()->close();
        window.questions()->setFilter(QStringLiteral("NOM=2"));
        window.questions()->open();

        if (command == QLatin1String("view"))
            ui.actionView->trigger();
        else if (command == QLatin1String("learning"))
            ui.actionLearning->trigger();
        else if (command == QLatin1String("tips"))
            ui.actionTips->trigger();
        else
            ui.actionCurrentTransformers->trigger();

        QCOMPARE(int(programState().workMode), mode);
        QVERIFY(ui.registrationCaption->isHidden());
        QVERIFY(ui.timeGauge->isHidden());
        // For viewing the three boxes must keep the values set above, so the check runs both ways.
        QCOMPARE(ui.gradeBox->text().isEmpty(), boxesEmptied);
        QCOMPARE(ui.answeredCountBox->text().isEmpty(), boxesEmptied);
        QCOMPARE(ui.correctCountBox->text().isEmpty(), boxesEmptied);
        QVERIFY(window.questions()->filter().isEmpty());
        QCOMPARE(window.questions()->recordCount(), 4);
        QVERIFY(ui.clock->isActive());
        QVERIFY(!ui.clockLabel->isHidden());
        QCOMPARE(ui.modeCaption->text(), caption);
        QVERIFY(ui.welcomePanel->isHidden());
        QCOMPARE(!ui.correctnessPanel->isHidden(), correctnessShown);
        QVERIFY(!ui.counterPanel->isHidden());
        QCOMPARE(ui.resultButton->isEnabled(), resultEnabled);
        for (int i = 1; i <= 4; ++i) {
            // The array counts from 0, while answerBoxColour takes the answer's number from 1.
            QVERIFY(ui.answerBoxes[i - 1]->isEnabled());
            QCOMPARE(answerBoxColour(ui, i), QColor(Qt::white));
        }
        QVERIFY(ui.themeList->isEnabled());
        QVERIFY(!programState().editingUnlocked);
        QVERIFY(window.questions()->isReadOnly());
        // Unlike at start-up, where the catalogue can be written to, a command leaves both views
        // read-only.
        QVERIFY(window.catalogue()->isReadOnly());
        QVERIFY(!ui.graphicMode->isEnabled());
        QVERIFY(ui.searchBox->isEnabled());
        QCOMPARE(window.questions()->currentRow(), 0);
    }

    void questionEditingAndProtocolCommands()
    {
        TestDatabase db(3);
        TFTarvoIB window(db.directory());
        const TFTarvoIBForm ui = formOf(window);
        startEditing(window);
        // Editing is not a work mode of its own: the mode stays Start, and so does help topic 100,
        // although the caption changes.
        QCOMPARE(programState().workMode, WorkMode::Start);
        QCOMPARE(ui.modeCaption->text(), QStringLiteral("Редактирование"));
        QVERIFY(ui.clockLabel->isHidden());
        QVERIFY(ui.welcomePanel->isHidden());
        QVERIFY(!ui.correctnessPanel->isHidden());
        QVERIFY(!ui.counterPanel->isHidden());
        QVERIFY(!ui.resultButton->isEnabled());
        QVERIFY(!window.questions()->isReadOnly());
        QVERIFY(!window.catalogue()->isReadOnly());
        QVERIFY(ui.navigator->button(RecordNavigator::Insert)->isVisibleTo(&window));
        QCOMPARE(helpTopicShown(ui), 100);

        // The protocol makes the views read-only but leaves the flag, so editing comes back without a password.
        ui.actionProtocol->trigger();
        QVERIFY(programState().editingUnlocked);
        QVERIFY(window.questions()->isReadOnly());
        QVERIFY(window.findChild<TFOthtot *>());
        // No answerer is set up for a password here, because the flag left standing by the
        // protocol has to be enough.
        ui.actionEditQuestions->trigger();
        QVERIFY(!window.questions()->isReadOnly());

        ui.actionPhasing->trigger();
        QVERIFY(window.findChild<TFFasa *>());
    }

    // A catalogue row whose table name cannot be a table is refused; the current theme stays open.
    void invalidTableNameLeavesTheWindowUsable()
    {
        TestDatabase db(3);
        addThemes(db);
        // The space makes this name unusable as a table name, while the title is an ordinary one
        // that the list can match.
        runStatement(db.connection(), QStringLiteral("insert into TARVO_T (FAIL, TEMA, ID) values ('BAD NAME', 'Испорченная', '3')"));
        db.connection().commit();
        TFTarvoIB window(db.directory());
        const TFTarvoIBForm ui = formOf(window);
        MessageBoxAnswerer answerer;
        ui.themeList->setEditText(QStringLiteral("Испорченная"));
        // Exactly one message, and the table, the connection and the question view stay as they
        // were.
        QCOMPARE(answerer.texts().size(), 1);
        QCOMPARE(programState().currentQuestionTable, QStringLiteral("MEROVALIX1"));
        QVERIFY(window.mainConnection().isOpen());
        QVERIFY(window.questions()->isActive());
        ui.themeList->setEditText(QStringLiteral("Автоматика"));
        // Still 1: the next good theme opens without another message, so the refusal left nothing
        // behind.
        QCOMPARE(answerer.texts().size(), 1);
        QCOMPARE(programState().currentQuestionTable, QStringLiteral("Z_AUTO"));
        QCOMPARE(ui.questionCountBox->text(), QStringLiteral("2"));
    }

    // The main window closes the other windows first; one that keeps itself open keeps it open too.
    void closingAsksTheOtherWindowsFirst_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closed");
        QTest::newRow("Отмена keeps both") << int(QMessageBox::Cancel) << false;
        QTest::newRow("Да posts and closes") << int(QMessageBox::Yes) << true;
    }
    void closingAsksTheOtherWindowsFirst()
    {
        QFETCH(int, answer);
        QFETCH(bool, closed);
        TestDatabase db(3);
        // Gives the exercise window a record to edit; the changed load is later looked up by its
        // value.
        runStatement(db.connection(), QStringLiteral("insert into TTOKA (N, TT1, TT2, INAG) values ('1', '600', '5', '300')"));
        db.connection().commit();
        auto window = std::make_unique<TFTarvoIB>(db.directory());
        const TFTarvoIBForm ui = formOf(*window);
        window->show();
        startEditing(*window);
        ui.actionEditCtSchemes->trigger();
        QWidget *exercise = window->findChild<QWidget *>(QStringLiteral("FTrToka"));
        QVERIFY(exercise && exercise->isVisible());
        auto *load = exercise->findChild<QLineEdit *>(QStringLiteral("DBEdit2"));
        // Emptied first so that the field ends up as 123 and not as the old value with 123 added.
        // insert() then counts as typing, which leaves the record with an unposted edit and makes
        // the window ask before closing.
        load->setText(QString());
        load->insert(QStringLiteral("123"));
        MessageBoxAnswerer answerer{QMessageBox::StandardButton(answer)};
        // One question for the whole close. It belongs to the exercise window, and its Cancel must
        // stop the main window as well.
        window->close();
        QCOMPARE(answerer.texts().size(), 1);
        QCOMPARE(window->isVisible(), !closed);
        if (!closed) {
            QVERIFY(exercise->isVisible());
            return;
        }
        // Destroys the main window before the row is read through the test's own connection, so
        // the value found is one that has been committed.
        window.reset();
        Statement stored(db.connection(), QStringLiteral("select count(*) from TTOKA where INAG = '123'"));
        QCOMPARE(stored.scalar().toInt(), 1);
    }

    // A disabled control of the main window looks disabled: "Результат" is drawn differently.
    void disabledControlsLookDisabled()
    {
        TestDatabase db(2);
        TFTarvoIB window(db.directory());
        const TFTarvoIBForm ui = formOf(window);
        window.show();
        ui.resultButton->setEnabled(true);
        // grab() draws the button into a picture. The pixel comparison alone could be satisfied by
        // a changed frame, so the palette check adds that the text colour differs too.
        const QImage enabled = ui.resultButton->grab().toImage();
        ui.resultButton->setEnabled(false);
        const QImage disabled = ui.resultButton->grab().toImage();
        QVERIFY(enabled != disabled);
        QVERIFY(ui.resultButton->palette().color(QPalette::Disabled, QPalette::ButtonText)
                != ui.resultButton->palette().color(QPalette::Active, QPalette::ButtonText));
    }

    // The close box asks nothing, while the button and the menu item ask once. The two rows that
    // close must also keep the author typed into the open record.
    void closing_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("boxes");
        QTest::addColumn<bool>("closed");
        QTest::newRow("close box asks nothing") << "closeBox" << 0 << true;
        QTest::newRow("Закрыть, yes") << "closeYes" << 1 << true;
        QTest::newRow("Выход, no") << "exitNo" << 1 << false;
    }
    void closing()
    {
        QFETCH(QString, how);
        QFETCH(int, boxes);
        QFETCH(bool, closed);
        TestDatabase db(2);
        auto window = std::make_unique<TFTarvoIB>(db.directory());
        const TFTarvoIBForm ui = formOf(*window);
        window->show();
        startEditing(*window);
        // Emptied first, so the stored value is exactly the typed name without remains of the old
        // one.
        ui.authorBox->setText(QString());
        ui.authorBox->insert(QStringLiteral("Иванов И. И."));  // typed: the row enters edit state
        QCOMPARE(window->questions()->state(), Dataset::State::Edit);
        // Also in place for the close box, where it should have nothing to do: its list of texts
        // must then be empty.
        MessageBoxAnswerer answerer(how == QLatin1String("exitNo") ? QMessageBox::No : QMessageBox::Yes);
        if (how == QLatin1String("closeBox"))
            window->close();
        else if (how == QLatin1String("closeYes"))
            ui.closeButton->click();
        else
            ui.actionExit->trigger();
        QCOMPARE(answerer.texts().size(), boxes);
        if (boxes)
            QCOMPARE(answerer.texts().first(), QStringLiteral("Вы действительно хотите закрыть программу ?"));
        QCOMPARE(window->isHidden(), closed);
        if (!closed)
            return;
        // There has been no explicit post, so finding the name afterwards shows that closing
        // posted and committed the open edit.
        window.reset();
        QCOMPARE(columnOf(db.connection(), QStringLiteral("AUTOR"), QStringLiteral("1")).toString(), QStringLiteral("Иванов И. И."));
    }

    void helpContextFollowsTheMode_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("context");
        QTest::newRow("start") << int(WorkMode::Start) << 100;
        QTest::newRow("view") << int(WorkMode::View) << 110;
        QTest::newRow("learning") << int(WorkMode::Learning) << 120;
        QTest::newRow("testing") << int(WorkMode::Testing) << 130;
    }
    void helpContextFollowsTheMode()
    {
        QFETCH(int, mode);
        QFETCH(int, context);
        TestDatabase db(1);
        TFTarvoIB window(db.directory());
        const TFTarvoIBForm ui = formOf(window);
        // Sets the mode without going through a command. The topic must therefore be worked out
        // from the program state when help is asked for, not remembered from the last command.
        programState().workMode = WorkMode(mode);
        QCOMPARE(helpTopicShown(ui), context);
    }

    // Flattens the menu bar into one list: a top title as it is, its items with two leading spaces
    // and separators as "-". The comparison therefore fixes the order, the grouping and the exact
    // wording at once, and any change to the menu has to be repeated in the expected list.
    void menuItemsInOrder()
    {
        TestDatabase db(1);
        TFTarvoIB window(db.directory());
        QStringList texts;
        for (QAction *top : window.menuBar()->actions()) {
            // The accelerator marks have a test of their own.
            texts << QString(top->text()).remove(QLatin1Char('&'));
            // A top entry without a menu, such as "Калькулятор" at the end, adds its title alone.
            if (top->menu())
                for (QAction *item : top->menu()->actions())
                    texts << (item->isSeparator() ? QStringLiteral("-")
                                                  : QStringLiteral("  ") + QString(item->text()).remove(QLatin1Char('&')));
        }
        QCOMPARE(texts, (QStringList{
            "Режим работы", "  Просмотр вопросов", "  Обучение", "  Тестирование", "  неВредные советы",
            "  Фазировка реле защиты", "  Трансформаторы тока", "-", "  Протокол тестирования", "-", "  Выход",
            "База данных", "  Допуск к базе данных", "-", "  Редактирование советов", "  Редактирование схем ТТ", "-",
            "  Создание таблицы базы данных", "  Редактирование вопросов таблицы БД", "-",
            "  Импорт вопросов (Moodle XML)…", "  Экспорт темы (Moodle XML)…", "  Параметры тестирования…", "-", "  Журнал результатов",
            "-", "  Резервная копия…", "  Восстановить из копии…", "  Проверка базы данных",
            "Справка", "  О программе", "  Справка", "Калькулятор"}));
    }
};

QTEST_MAIN(MainWindowTest)
#include "test_main_window.moc"
