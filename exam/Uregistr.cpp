/*
 * Collects a participant's particulars and the test parameters, then prepares the test. The
 * particulars are copied into the shared test record as they are typed, while the count and the
 * time are read from their edits only in ContinueClick. That method runs its checks, switches the
 * program to testing mode and hands the record to prepareTest. The constructor builds the widgets,
 * connects them and then calls FormShow, which starts a fresh registration in the same record.
 */
#include "exam/Uregistr.h"

#include "data/IdRoutine.h"
#include "data/ProgramState.h"
#include "domain/Particulars.h"
#include "exam/TestRun.h"
#include "exam/TestSettings.h"
#include "widgets/ErrorBox.h"
#include "widgets/HelpViewer.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QVBoxLayout>

namespace {

QLineEdit *namedEdit(const char *name, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    return edit;
}

} // namespace

// buildLayout must come first: the widget pointers have no value until it assigns them, and the
// connections below use them.
TFRegistr::TFRegistr(const QString &themeText, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("FRegistr"));
    setWindowTitle(QStringLiteral("Регистрация "));
    buildLayout();

    TestRecord &record = testRecord();
    const std::pair<QLineEdit *, QString TestRecord::*> particulars[] = {
        {surnameEdit, &TestRecord::surname},         {givenNameEdit, &TestRecord::givenName},
        {patronymicEdit, &TestRecord::patronymic},   {placeOfWorkEdit, &TestRecord::placeOfWork},
        {positionEdit, &TestRecord::position},
    };
    // One handler serves all five edits through member pointers. The field is captured by value,
    // so each connection keeps its own target after the local array is gone.
    for (const auto &[edit, field] : particulars) {
        connect(edit, &QLineEdit::textChanged, this, [&record, field](const QString &text) { record.*field = text; });
    }
    // The clicked signal comes from a user's action and not from setChecked, so FormShow's call
    // does not run this handler.
    connect(timeLimitBox, &QCheckBox::clicked, this, [&record](bool checked) { record.timeLimitApplies = checked; });
    connect(helpButton, &QPushButton::clicked, this, &TFRegistr::HelpClick);
    bindHelpKey(this, [this] { HelpClick(); });
    connect(continueButton, &QPushButton::clicked, this, &TFRegistr::ContinueClick);
    connect(cancelButton, &QPushButton::clicked, this, &TFRegistr::CancelClick);

    FormShow(themeText);
}

void TFRegistr::buildLayout()
{
    auto *participant = new QGroupBox(QStringLiteral("Участник:"), this);
    auto *participantForm = new QFormLayout(participant);
    surnameEdit = namedEdit("surnameEdit", participant);
    givenNameEdit = namedEdit("givenNameEdit", participant);
    patronymicEdit = namedEdit("patronymicEdit", participant);
    placeOfWorkEdit = namedEdit("placeOfWorkEdit", participant);
    positionEdit = namedEdit("positionEdit", participant);
    participantForm->addRow(QStringLiteral("Фамилия:"), surnameEdit);
    participantForm->addRow(QStringLiteral("Имя:"), givenNameEdit);
    participantForm->addRow(QStringLiteral("Отчество:"), patronymicEdit);
    participantForm->addRow(QStringLiteral("Место работы:"), placeOfWorkEdit);
    participantForm->addRow(QStringLiteral("Должность:"), positionEdit);
    // Usable only once the five edits above exist. The limit stops overlong typing, and
    // ContinueClick later checks the same pairs with particularRefusal.
    for (const auto &[edit, limit] : particularLimits())
        edit->setMaxLength(limit->width);

    auto *mode = new QGroupBox(QStringLiteral("Режим тестирования:"), this);
    auto *modeForm = new QFormLayout(mode);
    themeBox = namedEdit("themeBox", mode);
    themeBox->setEnabled(false);
    // Leaves room for about 64 average characters; at 7 pixels each that is 448 pixels. It has to
    // be set before the size hint below is taken, because the dialog cannot be resized afterwards.
    themeBox->setMinimumWidth(themeBox->fontMetrics().averageCharWidth() * 64);
    countEdit = namedEdit("countEdit", mode);
    countEdit->setText(QStringLiteral("10"));
    timeEdit = namedEdit("timeEdit", mode);
    timeEdit->setText(QStringLiteral("10"));
    timeLimitBox = new QCheckBox(QStringLiteral("Использовать время тестирования"), mode);
    timeLimitBox->setObjectName(QStringLiteral("timeLimitBox"));
    registrationNumberBox = namedEdit("registrationNumberBox", mode);
    registrationNumberBox->setReadOnly(true);
    modeForm->addRow(QStringLiteral("Тема тестирования:"), themeBox);
    modeForm->addRow(QStringLiteral("Количество вопросов:"), countEdit);
    modeForm->addRow(QStringLiteral("Время тестирования (мин):"), timeEdit);
    modeForm->addRow(QString(), timeLimitBox);
    modeForm->addRow(QStringLiteral("Регистрационный номер:"), registrationNumberBox);

    helpButton = new QPushButton(QStringLiteral("Справка"), this);
    helpButton->setObjectName(QStringLiteral("helpButton"));
    continueButton = new QPushButton(QStringLiteral("Продолжить"), this);
    continueButton->setObjectName(QStringLiteral("continueButton"));
    continueButton->setDefault(true);
    cancelButton = new QPushButton(QStringLiteral("Отменить"), this);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(helpButton);
    buttons->addStretch();
    buttons->addWidget(continueButton);
    buttons->addWidget(cancelButton);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(participant);
    layout->addWidget(mode);
    layout->addLayout(buttons);
    setFixedSize(sizeHint());
}

// Runs once per dialog, from the constructor, so each opening gets a new registration number even
// if it is then cancelled.
void TFRegistr::FormShow(const QString &themeText)
{
    TestRecord &record = testRecord();
    timeLimitBox->setChecked(false);
    themeBox->setText(themeText);
    // Shows the beginning of a title too long for the box, not its end.
    themeBox->setCursorPosition(0);
    record.registrationNumber = makeIdentifier();
    registrationNumberBox->setText(record.registrationNumber);
    // The new edits are already empty and send no textChanged, so the record is cleared directly.
    // Otherwise a field the user leaves untouched would keep the previous participant's value.
    record.surname.clear();
    record.givenName.clear();
    record.patronymic.clear();
    record.placeOfWork.clear();
    record.position.clear();
}

void TFRegistr::HelpClick()
{
    showHelpTopic(140);
}

// Only the cancel button comes here. Escape and the title bar's close button go straight to
// reject, which leaves the outcome at Closed and the work mode as it was.
void TFRegistr::CancelClick()
{
    programState().workMode = WorkMode::View;
    m_outcome = Outcome::Cancelled;
    reject();
}

// The order here is the order in which ContinueClick checks the fields, so it decides which
// refusal is shown first.
QList<std::pair<QLineEdit *, const ParticularLimit *>> TFRegistr::particularLimits() const
{
    return {{surnameEdit, &SurnameLimit},
            {givenNameEdit, &GivenNameLimit},
            {patronymicEdit, &PatronymicLimit},
            {placeOfWorkEdit, &PlaceOfWorkLimit},
            {positionEdit, &PositionLimit}};
}

// Each refusal returns before the work mode changes or the test is prepared, so the window stays
// open with the typed values for correction.
void TFRegistr::ContinueClick()
{
    ProgramState &state = programState();
    // A particular the journal cannot keep is refused now, before the test, not after it.
    for (const auto &[edit, limit] : particularLimits()) {
        const QString refusal = particularRefusal(*limit, edit->text());
        if (!refusal.isEmpty()) {
            showMessage(this, refusal);
            edit->setFocus();
            return;
        }
    }
    TestSettingsCheck check = checkTestSettings({countEdit->text(), timeEdit->text(), timeLimitBox->isChecked()});
    if (!check.settings) {
        showMessage(this, check.message);
        return;
    }
    // Stands before the bounding below so that boundQuestionCount receives a positive table size.
    if (state.questionCount <= 0) {
        showMessage(this, QStringLiteral("В таблице текущей темы нет вопросов: тестирование по ней невозможно."));
        return;
    }
    // The protocol, the grade and the journal all count the questions actually asked.
    const QuestionCountBound bound = boundQuestionCount(check.settings->questionCount, state.questionCount);
    // A bounded count is reported but does not stop the registration. Both the edit and the
    // settings take the new value because prepareTest receives both: if 50 was typed and the bound
    // is 30, each must say 30.
    if (!bound.message.isEmpty()) {
        showMessage(this, bound.message);
        countEdit->setText(QString::number(bound.count));
        check.settings->questionCount = bound.count;
    }
    state.workMode = WorkMode::Testing;
    // The particulars are not gathered here because the textChanged handlers have already put them
    // in the record. The global generator is seeded by Qt itself and needs no seeding here.
    prepareTest(testRecord(), *check.settings, countEdit->text(), state.questionCount, state.currentThemeTitle,
                state.currentQuestionTable, *QRandomGenerator::global());
    m_outcome = Outcome::Continued;
    accept();
}
