/*
 * Holds pointers to the main window's controls and menu actions, all null until setupUi has run.
 * The window's other code reaches them through ui: the mode presets show, hide and enable them,
 * connectMenu ties the actions to commands, and bindKeys attaches shortcuts that check a control's
 * state before acting.
 */
#pragma once

#include <QColor>
#include <array>

class DbComboBox;
class DbEdit;
class DbImage;
class DbMemo;
class RecordNavigator;
class WelcomePicture;
class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMainWindow;
class QProgressBar;
class QPushButton;
class QTimer;

// The background of an answer box: white, or this colour while the answer is selected.
inline const QColor selectedAnswerColour(0, 255, 255);
void setAnswerBackground(DbMemo *box, const QColor &colour);
QColor answerBackground(const DbMemo *box);

// The main window's controls and menu, built in code; each control is named by its objectName.
// The window wires them to its handlers.
struct TFTarvoIBForm {
    // Must run before connectMenu and bindKeys, which use these pointers without a null check.
    void setupUi(QMainWindow *window);

    QComboBox *themeList = nullptr;
    QLabel *modeCaption = nullptr;
    QLabel *registrationCaption = nullptr;
    QLabel *clockLabel = nullptr;
    QLineEdit *questionCountBox = nullptr;
    QGroupBox *questionGroup = nullptr;
    DbMemo *questionText = nullptr;
    DbImage *questionPicture = nullptr;
    // Answers are numbered from 1 and the array from 0, so answer n is at index n - 1: answer 4 is
    // answerBoxes[3].
    std::array<DbMemo *, 4> answerBoxes{};
    DbEdit *authorBox = nullptr;
    QFrame *counterPanel = nullptr;
    DbEdit *numberBox = nullptr;
    // The mode presets disable it; afterInsert enables it for a new question.
    QCheckBox *graphicMode = nullptr;
    QLineEdit *answeredCountBox = nullptr;
    QLineEdit *correctCountBox = nullptr;
    QLineEdit *gradeBox = nullptr;
    QProgressBar *timeGauge = nullptr;
    QFrame *correctnessPanel = nullptr;
    std::array<DbComboBox *, 4> correctnessPickers{};
    QFrame *welcomePanel = nullptr;
    WelcomePicture *welcomePicture = nullptr;
    QPushButton *helpButton = nullptr;
    QLineEdit *searchBox = nullptr;
    RecordNavigator *navigator = nullptr;
    // Its enabled state also governs Ctrl+Enter, so disabling the button turns the key off too.
    QPushButton *resultButton = nullptr;
    QPushButton *closeButton = nullptr;
    QTimer *clock = nullptr;  // the one-second clock of the runs

    // connectMenu has one row for each of these; a new action needs its own row there to reach a
    // command.
    QAction *actionView = nullptr, *actionLearning = nullptr, *actionTesting = nullptr, *actionTips = nullptr,
            *actionPhasing = nullptr, *actionCurrentTransformers = nullptr, *actionProtocol = nullptr,
            *actionExit = nullptr, *actionDatabaseAccess = nullptr, *actionEditTips = nullptr,
            *actionEditCtSchemes = nullptr, *actionThemes = nullptr, *actionEditQuestions = nullptr,
            *actionImportQuestions = nullptr, *actionExportTheme = nullptr, *actionExamOptions = nullptr,
            *actionJournal = nullptr, *actionBackup = nullptr, *actionRestore = nullptr,
            *actionCheckDatabase = nullptr, *actionAbout = nullptr, *actionHelp = nullptr,
            *actionCalculator = nullptr;

private:
    void buildLayout(QMainWindow *window);
    void buildMenu(QMainWindow *window);
};
