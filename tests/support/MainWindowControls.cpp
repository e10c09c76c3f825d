/*
 * Gives tests access to the main window through object names alone, taking the window as a plain
 * QWidget. formOf() collects the controls into a TFTarvoIBForm, and the other functions read or
 * drive the window through that form. The form holds plain pointers to objects the window owns, so
 * it can be used only while they exist. A control that cannot be found ends the test program at
 * once.
 */
#include "support/MainWindowControls.h"

#include "app/WelcomePanel.h"
#include "data/Dataset.h"
#include "widgets/DataControls.h"
#include "widgets/HelpViewer.h"
#include "widgets/RecordNavigator.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QtGlobal>

namespace {

// The class to look for is deduced from the pointer being filled, so name and type must both
// match: a control of the right name but another class is also reported as missing. The search
// covers children at every depth. qFatal() aborts, so after a return the pointer is not null.
template <class Control>
void find(const QWidget &window, Control *&control, const QString &name)
{
    control = window.findChild<Control *>(name);
    if (!control)
        qFatal("The main window has no control named %s", qPrintable(name));
}

} // namespace

// Each name has to equal the objectName set in the window; renaming a control there breaks the
// tests at run time, not when compiling. The form is filled anew on each call and is not kept.
TFTarvoIBForm formOf(const QWidget &window)
{
    TFTarvoIBForm ui;
    find(window, ui.themeList, QStringLiteral("themeList"));
    find(window, ui.modeCaption, QStringLiteral("modeCaption"));
    find(window, ui.registrationCaption, QStringLiteral("registrationCaption"));
    find(window, ui.clockLabel, QStringLiteral("clockLabel"));
    find(window, ui.questionCountBox, QStringLiteral("questionCountBox"));
    find(window, ui.questionGroup, QStringLiteral("questionGroup"));
    find(window, ui.questionText, QStringLiteral("questionText"));
    find(window, ui.questionPicture, QStringLiteral("questionPicture"));
    // Object names count from 1 and array indexes from 0: answerBox1 goes to answerBoxes[0] and
    // answerBox4 to answerBoxes[3].
    for (int i = 0; i < 4; ++i) {
        find(window, ui.answerBoxes[size_t(i)], QStringLiteral("answerBox%1").arg(i + 1));
        find(window, ui.correctnessPickers[size_t(i)], QStringLiteral("correctnessPicker%1").arg(i + 1));
    }
    find(window, ui.authorBox, QStringLiteral("authorBox"));
    find(window, ui.counterPanel, QStringLiteral("counterPanel"));
    find(window, ui.numberBox, QStringLiteral("numberBox"));
    find(window, ui.graphicMode, QStringLiteral("graphicMode"));
    find(window, ui.answeredCountBox, QStringLiteral("answeredCountBox"));
    find(window, ui.correctCountBox, QStringLiteral("correctCountBox"));
    find(window, ui.gradeBox, QStringLiteral("gradeBox"));
    find(window, ui.timeGauge, QStringLiteral("timeGauge"));
    find(window, ui.correctnessPanel, QStringLiteral("correctnessPanel"));
    find(window, ui.welcomePanel, QStringLiteral("welcomePanel"));
    find(window, ui.welcomePicture, QStringLiteral("welcomePicture"));
    find(window, ui.helpButton, QStringLiteral("helpButton"));
    find(window, ui.searchBox, QStringLiteral("searchBox"));
    find(window, ui.navigator, QStringLiteral("navigator"));
    find(window, ui.resultButton, QStringLiteral("resultButton"));
    find(window, ui.closeButton, QStringLiteral("closeButton"));
    find(window, ui.clock, QStringLiteral("clock"));
    // Pointers to members pair each action field with its object name, so that one loop can fill
    // them all. A new action needs a line here, or its field is not filled by this function.
    const std::pair<QAction *TFTarvoIBForm::*, const char *> actions[] = {
        {&TFTarvoIBForm::actionView, "actionView"},
        {&TFTarvoIBForm::actionLearning, "actionLearning"},
        {&TFTarvoIBForm::actionTesting, "actionTesting"},
        {&TFTarvoIBForm::actionTips, "actionTips"},
        {&TFTarvoIBForm::actionPhasing, "actionPhasing"},
        {&TFTarvoIBForm::actionCurrentTransformers, "actionCurrentTransformers"},
        {&TFTarvoIBForm::actionProtocol, "actionProtocol"},
        {&TFTarvoIBForm::actionExit, "actionExit"},
        {&TFTarvoIBForm::actionDatabaseAccess, "actionDatabaseAccess"},
        {&TFTarvoIBForm::actionEditTips, "actionEditTips"},
        {&TFTarvoIBForm::actionEditCtSchemes, "actionEditCtSchemes"},
        {&TFTarvoIBForm::actionThemes, "actionThemes"},
        {&TFTarvoIBForm::actionEditQuestions, "actionEditQuestions"},
        {&TFTarvoIBForm::actionImportQuestions, "actionImportQuestions"},
        {&TFTarvoIBForm::actionExportTheme, "actionExportTheme"},
        {&TFTarvoIBForm::actionExamOptions, "actionExamOptions"},
        {&TFTarvoIBForm::actionJournal, "actionJournal"},
        {&TFTarvoIBForm::actionBackup, "actionBackup"},
        {&TFTarvoIBForm::actionRestore, "actionRestore"},
        {&TFTarvoIBForm::actionCheckDatabase, "actionCheckDatabase"},
        {&TFTarvoIBForm::actionAbout, "actionAbout"},
        {&TFTarvoIBForm::actionHelp, "actionHelp"},
        {&TFTarvoIBForm::actionCalculator, "actionCalculator"},
    };
    for (const auto &[member, name] : actions)
        find(window, ui.*member, QString::fromLatin1(name));
    return ui;
}

// Answers are numbered from 1 to 4, as on the screen; answer 1 reads answerBoxes[0]. The number is
// not checked.
QColor answerBoxColour(const TFTarvoIBForm &ui, int answer)
{
    return answerBackground(ui.answerBoxes[size_t(answer - 1)]);
}

// Makes the clock tick without waiting for its interval. Slots connected directly have finished
// when this returns, so a test can look at their effect at once.
void clockTick(const TFTarvoIBForm &ui)
{
    // The timer's own signal, which only the timer may emit directly.
    if (!QMetaObject::invokeMethod(ui.clock, "timeout", Qt::DirectConnection))
        qFatal("The clock did not tick");
}

// Presses the help button and returns the topic of the window that opens, or 0 if none does. No
// help window is left behind for the next check.
int helpTopicShown(const TFTarvoIBForm &ui)
{
    // A window left from before could be mistaken for the one this click opens. Deleting a null
    // pointer does nothing, so it need not exist.
    delete helpWindow();
    ui.helpButton->click();
    // helpWindow() is asked again after the click, since the window it gave before has been
    // deleted. The topic is copied out before this window is deleted too.
    const int topic = helpWindow() ? helpWindow()->topic() : 0;
    delete helpWindow();
    return topic;
}
