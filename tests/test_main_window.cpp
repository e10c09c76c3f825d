#include "app/Artwork.h"
#include "app/UTarvo_IB.h"
#include "data/Connection.h"
#include "data/Dataset.h"
#include "data/ProgramState.h"
#include "domain/TestRecord.h"
#include "data/Schema.h"
#include "data/Statement.h"
#include "support/MainWindowControls.h"
#include "support/MessageBoxAnswerer.h"
#include "support/ModalDialogs.h"
#include "support/TestDatabase.h"
#include "support/TestEnvironment.h"
#include "phasing/UFasa.h"
#include "domain/UOthtot.h"
#include "tools/PasswordPrompt.h"
#include "widgets/DataControls.h"
#include "widgets/RecordNavigator.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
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

namespace {

const QString defaultTheme = QStringLiteral("Релейная защита и автоматика (Простые устройства)");

void run(Connection &connection, const QString &sql, const QVariantList &parameters = {})
{
    Statement statement(connection, sql);
    statement.execute(parameters);
}

// Two more themes beside the default one; the catalogue in FAIL order is
// A_RELAY "Релейная защита трансформаторов" (3), MEROVALIX1 (default), Z_AUTO "Автоматика" (2).
void addThemes(TestDatabase &db)
{
    run(db.connection(), questionTableCreateStatement(QStringLiteral("A_RELAY")));
    run(db.connection(), questionTableCreateStatement(QStringLiteral("Z_AUTO")));
    db.connection().commit();
    TestDatabase::addQuestions(db.connection(), QStringLiteral("A_RELAY"), 3);
    TestDatabase::addQuestions(db.connection(), QStringLiteral("Z_AUTO"), 2);
    const QString insert = QStringLiteral("insert into TARVO_T (FAIL, TEMA, ID) values (?, ?, ?)");
    run(db.connection(), insert, {QStringLiteral("Z_AUTO"), QStringLiteral("Автоматика"), QStringLiteral("1")});
    run(db.connection(), insert, {QStringLiteral("A_RELAY"), QStringLiteral("Релейная защита трансформаторов"), QStringLiteral("2")});
    db.connection().commit();
}

QStringList numbersInIdOrder(Connection &connection, const QString &table = QStringLiteral("MEROVALIX1"))
{
    connection.commit();
    Statement select(connection, QStringLiteral("select NOM from ") + table + QStringLiteral(" order by ID"));
    select.execute();
    QStringList numbers;
    for (const QVariantList &row : select.rows())
        numbers << row.value(0).toString();
    return numbers;
}

QVariant columnOf(Connection &connection, const QString &column, const QString &nom)
{
    connection.commit();
    Statement select(connection, QStringLiteral("select ") + column + QStringLiteral(" from MEROVALIX1 where NOM = ?"));
    select.execute({nom});
    return select.rows().isEmpty() ? QVariant() : select.rows().first().value(0);
}

void resetProgramState()
{
    programState() = ProgramState();
    testRecord() = TestRecord();
}

// Question editing without the dialog: the flag as a right password leaves it.
void startEditing(TFTarvoIB &window)
{
    programState().editingUnlocked = true;
    formOf(window).actionEditQuestions->trigger();
}

// A double click on the question picture, and the file chosen in the dialog it opens.
void choosePicture(const TFTarvoIBForm &ui, const QString &path)
{
    whenModalOpens([path](QWidget *modal) {
        if (auto *dialog = qobject_cast<QFileDialog *>(modal)) {
            dialog->selectFile(path);
            QMetaObject::invokeMethod(dialog, "accept");
        }
    });
    QTest::mouseDClick(ui.questionPicture, Qt::LeftButton);
}

} // namespace

class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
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
            QPainter p(&clean);
            paintPhasorPicture(p, area);
        }
        {
            QPainter p(&inherited);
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
        QCOMPARE(ui.themeList->currentText(), defaultTheme);
        QStringList items;
        for (int i = 0; i < ui.themeList->count(); ++i)
            items << ui.themeList->itemText(i);
        QCOMPARE(items, (QStringList{QStringLiteral("Релейная защита трансформаторов"), defaultTheme,
                                     QStringLiteral("Автоматика")}));
        QCOMPARE(ui.questionCountBox->text(), QStringLiteral("5"));
        QCOMPARE(programState().questionCount, 5);
        QCOMPARE(programState().currentQuestionTable, QStringLiteral("MEROVALIX1"));
        QCOMPARE(programState().workMode, WorkMode::Start);
        QVERIFY(!programState().startDate.isEmpty());
        QCOMPARE(QDir(QDir::currentPath()), QDir(db.directory()));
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
        QVERIFY(!ui.navigator->button(RecordNavigator::Insert)->isVisibleTo(&window));
        QCOMPARE(ui.navigator->button(RecordNavigator::Delete)->toolTip(), QStringLiteral("Удалить выбранный вопрос"));
    }

    void startUpOnTheDemoDatabase()
    {
        QTemporaryDir dir;
        const QString database = dir.filePath(QStringLiteral("TARVO_IB.GDB"));
        qputenv(EditingPasswordVariable, "rza");
        QCOMPARE(QProcess::execute(binaryDirectory() + QStringLiteral("/merovalix-createdb"),
                                   {database}), 0);
        TFTarvoIB window(dir.path());
        const TFTarvoIBForm ui = formOf(window);
        Statement themes(window.mainConnection(), QStringLiteral("select TEMA from TARVO_T order by FAIL"));
        themes.execute();
        QStringList expected;
        for (const QVariantList &row : themes.rows())
            expected << row.value(0).toString();
        QStringList items;
        for (int i = 0; i < ui.themeList->count(); ++i)
            items << ui.themeList->itemText(i);
        QCOMPARE(items, expected);
        QVERIFY(items.contains(defaultTheme));
        QCOMPARE(ui.themeList->currentText(), defaultTheme);
        QCOMPARE(window.windowTitle(), QStringLiteral("Обучающая программа"));
        QCOMPARE(ui.modeCaption->text(), QStringLiteral("Обучение"));
        QCOMPARE(ui.questionCountBox->text(), countRows(window.mainConnection(), QStringLiteral("MEROVALIX1")).text);
        QVERIFY(ui.questionCountBox->text().toInt() >= 30);
    }

    void startUpWithoutDatabaseStillOpens()
    {
        QTemporaryDir empty;
        MessageBoxAnswerer answerer;
        TFTarvoIB window(empty.path());
        const TFTarvoIBForm ui = formOf(window);
        QCOMPARE(answerer.texts().size(), 1);
        QCOMPARE(ui.themeList->count(), 0);
        QVERIFY(ui.questionCountBox->text().isEmpty());
        QVERIFY(!window.questions()->isActive());
        QCOMPARE(ui.modeCaption->text(), QStringLiteral("Обучение"));
    }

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
        QTest::newRow("chosen from the list")
            << QStringList{QStringLiteral("Автоматика"), defaultTheme} << "MEROVALIX1" << defaultTheme << "6";
        QTest::newRow("no match keeps the table but recounts")
            << QStringList{QStringLiteral("x"), QStringLiteral("xy")} << "MEROVALIX1" << defaultTheme << "6";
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
            QVERIFY(ui.answerBoxes[i - 1]->isEnabled());
            QCOMPARE(answerBoxColour(ui, i), QColor(Qt::white));
        }
        QVERIFY(ui.themeList->isEnabled());
        QVERIFY(!programState().editingUnlocked);
        QVERIFY(window.questions()->isReadOnly());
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
        ui.actionEditQuestions->trigger();
        QVERIFY(!window.questions()->isReadOnly());

        ui.actionPhasing->trigger();
        QVERIFY(window.findChild<TFFasa *>());
    }

    void deletingRenumbersOnlyLaterRows()
    {
        TestDatabase db(5);
        run(db.connection(), QStringLiteral("create table WRITTEN (ID varchar(16))"));
        db.connection().commit();
        run(db.connection(), QStringLiteral("create trigger MEROVALIX1_WRITTEN for MEROVALIX1 after update as "
                                            "begin insert into WRITTEN (ID) values (old.ID); end"));
        db.connection().commit();
        TFTarvoIB window(db.directory());
        const TFTarvoIBForm ui = formOf(window);
        startEditing(window);
        window.questions()->moveTo(2);
        QCOMPARE(ui.numberBox->text(), QStringLiteral("3"));
        MessageBoxAnswerer answerer(QMessageBox::Yes);
        QVERIFY(ui.navigator->press(RecordNavigator::Delete));
        QCOMPARE(answerer.texts().size(), 1);
        QCOMPARE(ui.questionCountBox->text(), QStringLiteral("4"));
        QCOMPARE(programState().questionCount, 4);
        QCOMPARE(window.questions()->currentRow(), 0);
        QCOMPARE(numbersInIdOrder(window.mainConnection()), (QStringList{"1", "2", "3", "4"}));
        Statement written(window.mainConnection(), QStringLiteral("select ID from WRITTEN order by ID"));
        written.execute();
        QStringList ids;
        for (const QVariantList &row : written.rows())
            ids << row.value(0).toString();
        QCOMPARE(ids, (QStringList{"26121600004", "26121600005"}));
    }

    // A question inserted and posted takes its place in ID order (last); deleting question 3 then
    // numbers 1..N in ID order and writes only the rows after it.
    void deletingAfterInsertKeepsIdOrder()
    {
        TestDatabase db(5);
        run(db.connection(), QStringLiteral("create table WRITTEN (ID varchar(16))"));
        db.connection().commit();
        run(db.connection(), QStringLiteral("create trigger MEROVALIX1_WRITTEN for MEROVALIX1 after update as "
                                            "begin insert into WRITTEN (ID) values (old.ID); end"));
        db.connection().commit();
        TFTarvoIB window(db.directory());
        const TFTarvoIBForm ui = formOf(window);
        startEditing(window);
        QVERIFY(ui.navigator->press(RecordNavigator::Insert));
        QCOMPARE(window.questions()->currentRow(), 0);
        window.questions()->setValue(QStringLiteral("ID"), QStringLiteral("26121699999"));  // the clock's, fixed
        ui.questionText->setPlainText(QStringLiteral("Новый вопрос"));
        QVERIFY(ui.navigator->press(RecordNavigator::Post));
        QCOMPARE(window.questions()->currentRow(), 5);
        QCOMPARE(ui.numberBox->text(), QStringLiteral("6"));

        window.questions()->moveTo(2);
        QCOMPARE(ui.numberBox->text(), QStringLiteral("3"));
        MessageBoxAnswerer answerer(QMessageBox::Yes);
        QVERIFY(ui.navigator->press(RecordNavigator::Delete));
        QCOMPARE(numbersInIdOrder(window.mainConnection()), (QStringList{"1", "2", "3", "4", "5"}));
        QCOMPARE(columnOf(window.mainConnection(), QStringLiteral("VOPROS"), QStringLiteral("5")).toString(),
                 QStringLiteral("Новый вопрос"));
        QStringList shown;
        for (int row = 0; row < window.questions()->rowCount(); ++row)
            shown << window.questions()->data(window.questions()->index(row, window.questions()->fieldIndex("NOM"))).toString();
        QCOMPARE(shown, (QStringList{"1", "2", "3", "4", "5"}));
        Statement written(window.mainConnection(), QStringLiteral("select ID from WRITTEN order by ID"));
        written.execute();
        QStringList ids;
        for (const QVariantList &row : written.rows())
            ids << row.value(0).toString();
        QCOMPARE(ids, (QStringList{"26121600004", "26121600005", "26121699999"}));
    }

    // A question typed but not posted is posted before a command reopens the question view.
    void pendingEditIsPostedBeforeReopening_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("theme switch") << "theme";
        QTest::newRow("view (lock step)") << "view";
        QTest::newRow("learning (lock step)") << "learning";
        QTest::newRow("protocol") << "protocol";
        QTest::newRow("tips") << "tips";
        QTest::newRow("current transformers") << "ct";
    }
    void pendingEditIsPostedBeforeReopening()
    {
        QFETCH(QString, command);
        TestDatabase db(3);
        addThemes(db);
        TFTarvoIB window(db.directory());
        const TFTarvoIBForm ui = formOf(window);
        startEditing(window);
        window.questions()->moveTo(1);
        ui.authorBox->insert(QStringLiteral(" и соавторы"));
        QCOMPARE(window.questions()->state(), Dataset::State::Edit);
        if (command == "theme")
            ui.themeList->setEditText(QStringLiteral("Автоматика"));
        else if (command == "view")
            ui.actionView->trigger();
        else if (command == "learning")
            ui.actionLearning->trigger();
        else if (command == "protocol")
            ui.actionProtocol->trigger();
        else if (command == "tips")
            ui.actionTips->trigger();
        else
            ui.actionCurrentTransformers->trigger();
        QCOMPARE(columnOf(db.connection(), QStringLiteral("AUTOR"), QStringLiteral("2")).toString(),
                 QStringLiteral("Автор 2 и соавторы"));
    }

    // When that post fails (another seat holds the row), the message is shown, the command is not
    // carried out and the edit stays.
    void failedPendingPostStopsTheCommand_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("theme switch") << "theme";
        QTest::newRow("view") << "view";
    }
    void failedPendingPostStopsTheCommand()
    {
        QFETCH(QString, command);
        TestDatabase db(3);
        addThemes(db);
        TFTarvoIB window(db.directory());
        const TFTarvoIBForm ui = formOf(window);
        startEditing(window);
        ui.authorBox->insert(QStringLiteral(" и соавторы"));
        std::unique_ptr<Connection> other = db.openConnection();
        run(*other, QStringLiteral("update MEROVALIX1 set VOPROS = VOPROS where NOM = '1'"));
        MessageBoxAnswerer answerer;
        if (command == "theme")
            ui.themeList->setEditText(QStringLiteral("Автоматика"));
        else
            ui.actionView->trigger();
        QCOMPARE(answerer.texts().size(), 1);
        QVERIFY2(answerer.texts().first().contains(QStringLiteral("другое рабочее место")), qPrintable(answerer.texts().first()));
        QCOMPARE(programState().currentQuestionTable, QStringLiteral("MEROVALIX1"));
        QCOMPARE(ui.themeList->currentText(), defaultTheme);
        QCOMPARE(ui.modeCaption->text(), QStringLiteral("Редактирование"));
        QCOMPARE(window.questions()->state(), Dataset::State::Edit);
        QVERIFY(!window.questions()->isReadOnly());
        other->commit();
        ui.actionView->trigger();
        QCOMPARE(columnOf(db.connection(), QStringLiteral("AUTOR"), QStringLiteral("1")).toString(),
                 QStringLiteral("Автор 1 и соавторы"));
    }

    // A catalogue row whose table name cannot be a table is refused; the current theme stays open.
    void invalidTableNameLeavesTheWindowUsable()
    {
        TestDatabase db(3);
        addThemes(db);
        run(db.connection(), QStringLiteral("insert into TARVO_T (FAIL, TEMA, ID) values ('BAD NAME', 'Испорченная', '3')"));
        db.connection().commit();
        TFTarvoIB window(db.directory());
        const TFTarvoIBForm ui = formOf(window);
        MessageBoxAnswerer answerer;
        ui.themeList->setEditText(QStringLiteral("Испорченная"));
        QCOMPARE(answerer.texts().size(), 1);
        QCOMPARE(programState().currentQuestionTable, QStringLiteral("MEROVALIX1"));
        QVERIFY(window.mainConnection().isOpen());
        QVERIFY(window.questions()->isActive());
        ui.themeList->setEditText(QStringLiteral("Автоматика"));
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
        run(db.connection(), QStringLiteral("insert into TTOKA (N, TT1, TT2, INAG) values ('1', '600', '5', '300')"));
        db.connection().commit();
        auto window = std::make_unique<TFTarvoIB>(db.directory());
        const TFTarvoIBForm ui = formOf(*window);
        window->show();
        startEditing(*window);
        ui.actionEditCtSchemes->trigger();
        QWidget *exercise = window->findChild<QWidget *>(QStringLiteral("FTrToka"));
        QVERIFY(exercise && exercise->isVisible());
        auto *load = exercise->findChild<QLineEdit *>(QStringLiteral("DBEdit2"));
        load->setText(QString());
        load->insert(QStringLiteral("123"));
        MessageBoxAnswerer answerer{QMessageBox::StandardButton(answer)};
        window->close();
        QCOMPARE(answerer.texts().size(), 1);
        QCOMPARE(window->isVisible(), !closed);
        if (!closed) {
            QVERIFY(exercise->isVisible());
            return;
        }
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
        const QImage enabled = ui.resultButton->grab().toImage();
        ui.resultButton->setEnabled(false);
        const QImage disabled = ui.resultButton->grab().toImage();
        QVERIFY(enabled != disabled);
        QVERIFY(ui.resultButton->palette().color(QPalette::Disabled, QPalette::ButtonText)
                != ui.resultButton->palette().color(QPalette::Active, QPalette::ButtonText));
    }

    void deletingCanBeDeclined()
    {
        TestDatabase db(3);
        TFTarvoIB window(db.directory());
        const TFTarvoIBForm ui = formOf(window);
        startEditing(window);
        MessageBoxAnswerer answerer(QMessageBox::No);
        QVERIFY(!ui.navigator->press(RecordNavigator::Delete));
        QCOMPARE(numbersInIdOrder(window.mainConnection()), (QStringList{"1", "2", "3"}));
    }

    void insertingNumbersTheNewQuestion()
    {
        TestDatabase db(7);
        TFTarvoIB window(db.directory());
        const TFTarvoIBForm ui = formOf(window);
        startEditing(window);
        QVERIFY(ui.navigator->press(RecordNavigator::Insert));
        QCOMPARE(ui.numberBox->text(), QStringLiteral("8"));
        QCOMPARE(ui.questionCountBox->text(), QStringLiteral("8"));
        QCOMPARE(programState().questionCount, 7);
        QVERIFY(ui.graphicMode->isEnabled());
        const QString id = window.questions()->value(QStringLiteral("ID")).toString();
        QCOMPARE(id, programState().lastGeneratedId);
        QVERIFY(id.size() >= 9 && id.size() <= 12);
        ui.questionText->setPlainText(QStringLiteral("Что такое ТЗНП?"));
        QVERIFY(ui.navigator->press(RecordNavigator::Post));
        QCOMPARE(columnOf(window.mainConnection(), QStringLiteral("VOPROS"), QStringLiteral("8")).toString(),
                 QStringLiteral("Что такое ТЗНП?"));
        QCOMPARE(columnOf(window.mainConnection(), QStringLiteral("ID"), QStringLiteral("8")).toString(), id);
    }

    void searchByNumber_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("current");
        // ID order holds the numbers 10, 2, 3, ..., 9, 1, 11, 12.
        QTest::newRow("1 finds 10, first in ID order") << "1" << "10";
        QTest::newRow("11") << "11" << "11";
        QTest::newRow("one digit") << "5" << "5";
        QTest::newRow("no match stays") << "77" << "3";
    }
    void searchByNumber()
    {
        QFETCH(QString, typed);
        QFETCH(QString, current);
        TestDatabase db(12);
        run(db.connection(), QStringLiteral("update MEROVALIX1 set NOM = '0' where NOM = '1'"));
        run(db.connection(), QStringLiteral("update MEROVALIX1 set NOM = '1' where NOM = '10'"));
        run(db.connection(), QStringLiteral("update MEROVALIX1 set NOM = '10' where NOM = '0'"));
        db.connection().commit();
        TFTarvoIB window(db.directory());
        const TFTarvoIBForm ui = formOf(window);
        ui.actionView->trigger();
        window.questions()->moveTo(2);
        ui.searchBox->setText(typed);
        QCOMPARE(ui.numberBox->text(), current);
    }

    void correctnessPickers()
    {
        TestDatabase db(2);
        TFTarvoIB window(db.directory());
        const TFTarvoIBForm ui = formOf(window);
        startEditing(window);
        DbComboBox *first = ui.correctnessPickers[0];
        DbComboBox *second = ui.correctnessPickers[1];
        QCOMPARE(first->currentText(), QStringLiteral("Правильный ответ"));
        QCOMPARE(first->itemText(0), QString(37, u' '));
        QCOMPARE(second->itemText(0), QString(6, u' '));
        QCOMPARE(ui.correctnessPickers[2]->itemText(0), QString(15, u' '));
        QCOMPARE(ui.correctnessPickers[3]->itemText(0), QString(14, u' '));
        first->setCurrentIndex(0);
        emit first->activated(0);
        second->setCurrentIndex(1);
        emit second->activated(1);
        QCOMPARE(window.questions()->state(), Dataset::State::Edit);
        QVERIFY(ui.navigator->press(RecordNavigator::Post));
        QCOMPARE(columnOf(window.mainConnection(), QStringLiteral("OT1"), QStringLiteral("1")).toString(), QString());
        const QString marked = columnOf(window.mainConnection(), QStringLiteral("OT2"), QStringLiteral("1")).toString();
        QCOMPARE(marked, QStringLiteral("Правильный ответ"));
        QCOMPARE(marked.size(), 16);
    }

    void questionPictureIsStoredAsBmp_data()
    {
        QTest::addColumn<QByteArray>("format");
        QTest::newRow("png") << QByteArray("PNG");
        QTest::newRow("jpeg") << QByteArray("JPEG");
        QTest::newRow("bmp") << QByteArray("BMP");
    }
    void questionPictureIsStoredAsBmp()
    {
        QFETCH(QByteArray, format);
        TestDatabase db(2);
        QImage picture(64, 40, QImage::Format_RGB32);
        picture.fill(QColor(200, 30, 30));
        const QString path = db.directory() + QStringLiteral("/scheme.") + QString::fromLatin1(format).toLower();
        QVERIFY(picture.save(path, format));
        TFTarvoIB window(db.directory());
        const TFTarvoIBForm ui = formOf(window);
        startEditing(window);
        QVERIFY(ui.navigator->press(RecordNavigator::Insert));
        ui.graphicMode->click();  // stores the new question at once
        QVERIFY(!ui.questionPicture->isHidden());
        QCOMPARE(window.questions()->state(), Dataset::State::Browse);
        QCOMPARE(columnOf(window.mainConnection(), QStringLiteral("BOOLG"), QStringLiteral("3")).toString(), QStringLiteral("T"));
        {
            MessageBoxAnswerer answerer;
            choosePicture(ui, path);
            QCOMPARE(answerer.texts(), QStringList());
        }
        const QByteArray stored = columnOf(window.mainConnection(), QStringLiteral("IMAG"), QStringLiteral("3")).toByteArray();
        QVERIFY(stored.startsWith("BM"));
        const QImage decoded = QImage::fromData(stored, "BMP");
        QCOMPARE(decoded.size(), picture.size());
        QVERIFY(qAbs(QColor(decoded.pixel(10, 10)).red() - 200) < 8);

        // Something that is no picture leaves the stored one as it was.
        QFile junk(db.directory() + QStringLiteral("/notes.png"));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write("not a picture");
        junk.close();
        MessageBoxAnswerer answerer;
        choosePicture(ui, junk.fileName());
        QCOMPARE(answerer.texts().size(), 1);
        QCOMPARE(columnOf(window.mainConnection(), QStringLiteral("IMAG"), QStringLiteral("3")).toByteArray(), stored);
    }

    void graphicModeOffShowsText()
    {
        TestDatabase db(2);
        TFTarvoIB window(db.directory());
        const TFTarvoIBForm ui = formOf(window);
        startEditing(window);
        QVERIFY(!ui.graphicMode->isEnabled());
        QVERIFY(ui.navigator->press(RecordNavigator::Insert));
        ui.graphicMode->click();
        QCOMPARE(columnOf(window.mainConnection(), QStringLiteral("BOOLG"), QStringLiteral("3")).toString(), QStringLiteral("T"));
        ui.graphicMode->click();
        QVERIFY(ui.questionPicture->isHidden());
        QCOMPARE(columnOf(window.mainConnection(), QStringLiteral("BOOLG"), QStringLiteral("3")).toString(), QStringLiteral("F"));
    }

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
        ui.authorBox->setText(QString());
        ui.authorBox->insert(QStringLiteral("Иванов И. И."));  // typed: the row enters edit state
        QCOMPARE(window->questions()->state(), Dataset::State::Edit);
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
        programState().workMode = WorkMode(mode);
        QCOMPARE(helpTopicShown(ui), context);
    }

    void menuItemsInOrder()
    {
        TestDatabase db(1);
        TFTarvoIB window(db.directory());
        QStringList texts;
        for (QAction *top : window.menuBar()->actions()) {
            // The accelerator marks have a test of their own.
            texts << QString(top->text()).remove(QLatin1Char('&'));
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
