#pragma once

#include "data/StartupConnections.h"
#include "data/ProgramState.h"
#include "domain/AnswerSheet.h"

#include <QMainWindow>
#include <QPointer>
#include <memory>

class Connection;
class Dataset;
class MainDatabase;
class BackgroundRecorder;
class TFOthtot;
class QLabel;
struct ImportTarget;
struct TFTarvoIBForm;

// The main window: the theme list, one question at a time with its answers, the work modes and
// the menu from which every other window is opened. It owns the main connection, the question
// view (the current question table, ordered by ID) and the catalogue view (TARVO_T by FAIL).
class TFTarvoIB : public QMainWindow {
    Q_OBJECT
public:
    // programDirectory: where the database and the settings lie; empty means the program's own.
    explicit TFTarvoIB(const QString &programDirectory = {}, QWidget *parent = nullptr);
    // In the program's own folder, taking the connections start-up attached ahead.
    explicit TFTarvoIB(StartupConnections &connections, QWidget *parent = nullptr);
    // The job of the idle connection once attached: the journal's tables are made or brought up to
    // date, which at start-up runs on another core while the window is shown.
    static void prepareEngineKeeper(Connection &keeper);
    ~TFTarvoIB() override;

    MainDatabase &database() const { return *m_db; }
    // Whether the database was opened when the window was made; when not, the window has shown why.
    bool databaseOpened() const { return m_databaseOpened; }
    Connection &mainConnection() const;
    Dataset *questions() const { return m_questions; }
    Dataset *catalogue() const { return m_catalogue; }

    // Question banks in Moodle XML (app/BankCommands.cpp): the steps after the menu commands have
    // asked for the password, the file and the target; they run the work, follow it in the views
    // and report.
    void importQuestions(const QString &filePath, const ImportTarget &target);
    void exportTheme(const QString &filePath);
    // Automatic copies: before a theme deletion or an import into a theme, and once the newest copy
    // is older than the settings allow (called after start-up).
    void installAutomaticCopies();
    void dailyCopyStep();

    // A termination signal: every window posts what is being edited, the main connection
    // disconnects (committing) and the program ends with status 0, without asking anything.
    Q_INVOKABLE void closeOrderly();

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    TFTarvoIB(const QString &programDirectory, StartupConnections *connections, QWidget *parent);
    // Start-up and the theme list (app/UTarvo_IB.cpp).
    void connectControls();
    void FormCreate(const QString &programDirectory, StartupConnections *connections);
    void openMainConnection(const std::exception_ptr &attachFailure);
    void takeEngineKeeperFrom(StartupConnections &connections);
    void takeEngineKeeper(StartupConnections::Keeper keeper);
    void fillThemeList();
    void themeSelection(const QString &text);
    void countStep();  // count the current question table into the count box

    // Menus and their commands (app/MainWindowMenu.cpp).
    void connectMenu();
    void viewCommand();
    void learningCommand();
    void tipsCommand();
    void phasingCommand();
    void currentTransformerCommand();
    void protocolCommand();
    void testingCommand();  // the test set-up: registration and the draw (app/TestRunCommands.cpp)
    void exitCommand();
    void databaseAccessCommand();
    void examOptionsCommand();  // "Параметры тестирования", while editing is unlocked
    void editTipsCommand();
    void editCtSchemesCommand();
    void themesCommand();
    void questionEditingCommand();
    void journalCommand();  // the results journal, only while editing is unlocked
    void aboutCommand();
    void helpCommand();
    void calculatorCommand();
    int helpContext() const;  // by work mode: start 100, view 110, learning 120, testing 130
    // Steps shared by the commands.
    void lockStep();       // editing unlocked: reopen both views read-only and clear the flag
    void editingDisplay();
    bool passwordCheck();  // asks for the password while editing is locked; returns the flag
    void askPassword();    // the password dialog, then the views on the account it leaves

    // Question banks (app/BankCommands.cpp): the password, the file and the target.
    void importQuestionsCommand();
    void exportThemeCommand();

    // Backups (app/BackupCommands.cpp), only while editing is unlocked; the plain steps run the
    // work with a progress bar and report, and answer whether it was done.
    void backupCommand();
    void restoreCommand();
    void checkDatabaseCommand();
    bool backupTo(const QString &file);
    bool restoreFrom(const QString &file);  // the window works on the database in place afterwards
    QString checkDatabaseReport();         // empty when cancelled
    void automaticCopy(const QString &what);

    // Mode presets (app/ModePresets.cpp).
    struct ModePreset {
        WorkMode mode;
        bool emptyCounters;
        QString caption;
        bool showCorrectness;
        bool resultEnabled;
    };
    void applyViewPreset();
    void applyLearningPreset();
    void applyModePreset(const ModePreset &preset);
    void setViewsReadOnly(bool readOnly);
    void removeQuestionSelection();
    // Posts a pending question edit (as a move would) before a command reopens the question view;
    // false, with the message shown, when the post failed and the command must not go on.
    bool postPendingQuestion();
    // Answer boxes: white when not selected, aqua when selected.
    void setAnswerBoxColour(int answer, const QColor &colour);  // answer 1 .. 4
    void setAnswerBoxesColour(const QColor &colour);

    // Question browsing and editing (app/QuestionEditing.cpp).
    void afterMove();
    void afterInsert();
    void afterDelete();
    void searchByNumber(const QString &text);
    void graphicModeClick(bool checked);
    void pictureDoubleClick();
    bool loadQuestionPicture(const QString &path);  // shows a refusal in a message box
    void applyPictureRule();

    // Learning and the test run (app/TestRunCommands.cpp).
    void startClick();             // a click on the welcome picture
    void answerClick(int answer);  // answer 1 .. 4
    void resultClick();            // "Результат", also at the end of the time limit
    void clockTick();              // one second of the clock
    // The one place where a run ends (by "Результат" or the time limit) and is graded.
    void finishTestRun();
    // The one place where a registered or running test is given up; no grade is recorded.
    void abandonTestRun();
    // Before a command that would reopen the question view during a test: asks whether to
    // abandon the test. True when the command may go on.
    bool mayLeaveTest();
    void applyQuestionSelection();  // the drawn questions of the registered test
    AnswerMarks currentAnswerMarks() const;
    int currentQuestionNumber() const;  // NOM of the current question, or ConversionError
    void restoreAnswerColours();        // white, or the selections of a test from the answer sheet
    void restoreModeAfterRegistration(WorkMode shownBefore);  // the registration closed with Esc
    void showClock();             // time taken, or time left of a run with a time limit
    void showQuestionPosition();  // "Вопрос N из M" during a test and its review
    void showAnswerOrder();  // binds the answer boxes in the order the current question is shown in
    AnswerSelection m_learningMarks{};  // answers selected in the learning mode
    AnswerOrder m_shownOrder = StoredAnswerOrder;

    // The keyboard (app/MainWindowKeys.cpp): answers, moves and "Результат".
    void bindKeys();

    // Journal recording (app/JournalRecording.cpp).
    void startRecorder();
    void recordRun(const QString &status);  // the run kept on this computer and recorded in the background
    QString recordingNote() const;          // the protocol's line while its test waits; empty once recorded
    void showRecordingState();
    QLabel *journalStateLabel = nullptr;
    // A lost connection (app/ConnectionNotice.cpp).
    void watchConnection();
    QLabel *connectionStateLabel = nullptr;

    // Shutdown (app/MainWindowShutdown.cpp).
    bool closeOtherWindows();  // false when one of them stays open

    const std::unique_ptr<TFTarvoIBForm> ui;
    std::unique_ptr<MainDatabase> m_db;
    // An idle attachment that keeps the database open in the embedded engine, which otherwise
    // closes the file with its last attachment: the theme selection reconnects on every keystroke.
    std::unique_ptr<Connection> m_engineKeeper;
    StartupConnections *m_keeperAhead = nullptr;  // the idle connection still to take
    std::unique_ptr<BackgroundRecorder> m_recorder;  // writes every test into the results journal
    QPointer<TFOthtot> m_protocolWindow;  // the latest protocol window, told when its test is recorded
    Dataset *m_questions = nullptr;
    Dataset *m_catalogue = nullptr;
    bool m_closingBySignal = false;
    bool m_databaseOpened = false;
};
