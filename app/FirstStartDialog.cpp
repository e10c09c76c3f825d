/*
 * Lets the user pick a demo, an empty or an existing database and carries the pick out before
 * closing. The widgets hold the entries, and choice() turns them into a FirstStartChoice whenever
 * one is needed. ContinueClick has firstStartProblem check it, then runs carryOutFirstStart on a
 * worker thread, which may change m_location. The dialog is accepted only after that, so the
 * caller should read location() once exec has returned Accepted.
 */
#include "app/FirstStartDialog.h"

#include "data/DatabaseError.h"
#include "widgets/ErrorBox.h"
#include "widgets/HelpViewer.h"
#include "widgets/WorkerProgress.h"

#include <QButtonGroup>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
const int HelpContext = 170;
// Both letter cases are listed because a file dialog may match name patterns by case on some
// platforms.
const QString DatabaseFilter = QStringLiteral("База данных (*.GDB *.gdb *.FDB *.fdb);;Все файлы (*)");

// Makes a widget from the given arguments and sets its object name in one step. The calls below
// pass no parent: the widgets get one when their layout is installed, and the dialog then deletes
// them.
template <typename Widget, typename... Args>
Widget *named(const char *name, Args &&...args)
{
    auto *widget = new Widget(std::forward<Args>(args)...);
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}
} // namespace

// Keeps its own copy of the location, so the caller's stays unchanged whatever happens in the
// dialog. The explicit window flags give a title bar with a close button and leave out the context
// help button.
FirstStartDialog::FirstStartDialog(const DataLocation &location, const QString &proposedPath, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_location(location)
    , m_proposedPath(proposedPath)
{
    setObjectName(QStringLiteral("FirstStartDialog"));
    setWindowTitle(QStringLiteral("Первый запуск: база данных"));

    // The label shows rich text, so the paths are escaped: a folder named A&B would otherwise be
    // read as markup. Both paths go into one arg call, which fills the places in a single pass;
    // with two calls, a %2 inside the first path would be replaced by the second.
    intro = new QLabel(QStringLiteral(
        "<b>База данных не найдена.</b><br>Программа искала её здесь: %1<br><br>"
        "Выберите, с чем начать работу. Выбор будет записан в файл настроек %2.")
        .arg(QDir::toNativeSeparators(proposedPath).toHtmlEscaped(),
             QDir::toNativeSeparators(location.settingsFile).toHtmlEscaped()));
    intro->setObjectName(QStringLiteral("intro"));
    intro->setWordWrap(true);
    intro->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto *choices = new QGroupBox(QStringLiteral("Что сделать:"));
    demoChoice = named<QRadioButton>("demoChoice", QStringLiteral("Создать демонстрационную базу данных "
                                                                   "(темы вопросов, советы, схемы ТТ)"));
    emptyChoice = named<QRadioButton>("emptyChoice", QStringLiteral("Создать пустую базу данных"));
    existingChoice = named<QRadioButton>("existingChoice", QStringLiteral("Открыть существующий файл базы данных"));
    // Checked before the group is connected below, so this sets off no choiceChanged; the
    // constructor calls it by hand at its end.
    demoChoice->setChecked(true);
    // The group keeps the three buttons exclusive and gives one signal for all of them.
    auto *group = new QButtonGroup(this);
    auto *choiceLayout = new QVBoxLayout(choices);
    for (QRadioButton *button : {demoChoice, emptyChoice, existingChoice}) {
        group->addButton(button);
        choiceLayout->addWidget(button);
    }

    pathEdit = named<QLineEdit>("pathEdit", QDir::toNativeSeparators(proposedPath));
    pathEdit->setMinimumWidth(380);
    browseButton = named<QPushButton>("browseButton", QStringLiteral("Обзор…"));
    auto *pathRow = new QHBoxLayout;
    pathRow->addWidget(pathEdit);
    pathRow->addWidget(browseButton);
    passwordEdit = named<QLineEdit>("passwordEdit");
    passwordEdit->setEchoMode(QLineEdit::Password);
    passwordAgainEdit = named<QLineEdit>("passwordAgainEdit");
    passwordAgainEdit->setEchoMode(QLineEdit::Password);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Файл базы данных:"), pathRow);
    form->addRow(QStringLiteral("Пароль редактирования:"), passwordEdit);
    form->addRow(QStringLiteral("Повторите пароль:"), passwordAgainEdit);

    helpButton = named<QPushButton>("helpButton", QStringLiteral("Справка"));
    continueButton = named<QPushButton>("continueButton", QStringLiteral("Продолжить"));
    // Enter in one of the fields presses this button.
    continueButton->setDefault(true);
    quitButton = named<QPushButton>("quitButton", QStringLiteral("Выход"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(helpButton);
    buttons->addStretch();
    buttons->addWidget(continueButton);
    buttons->addWidget(quitButton);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addWidget(choices);
    layout->addLayout(form);
    layout->addSpacing(6);
    layout->addLayout(buttons);

    // A switch from one button to another sends this signal twice, for the button released and the
    // one pressed. choiceChanged reads only the present state, so the second call changes nothing.
    connect(group, &QButtonGroup::buttonToggled, this, &FirstStartDialog::choiceChanged);
    connect(browseButton, &QPushButton::clicked, this, &FirstStartDialog::BrowseClick);
    connect(helpButton, &QPushButton::clicked, this, &FirstStartDialog::HelpClick);
    connect(continueButton, &QPushButton::clicked, this, &FirstStartDialog::ContinueClick);
    connect(quitButton, &QPushButton::clicked, this, &QDialog::reject);
    bindHelpKey(this, [this] { HelpClick(); });
    // Brings the password fields and the path in line with the button checked above.
    choiceChanged();
}

// Changes the introduction only; the choices, the proposed path and m_location stay as the
// constructor set them. Call it before exec, so that the user never sees the "not found" text.
void FirstStartDialog::setRefusedDatabase(const QString &database)
{
    intro->setText(QStringLiteral("<b>Базу данных «%1» открыть не удалось.</b><br><br>"
                                  "Выберите, с чем начать работу. Выбор будет записан в файл настроек %2.")
                       .arg(QDir::toNativeSeparators(database).toHtmlEscaped(),
                            QDir::toNativeSeparators(m_location.settingsFile).toHtmlEscaped()));
}

// Reads the widgets afresh on each call and checks nothing; that is left to firstStartProblem.
FirstStartChoice FirstStartDialog::choice() const
{
    FirstStartChoice choice;
    choice.kind = demoChoice->isChecked() ? FirstStartKind::Demo
        : emptyChoice->isChecked()        ? FirstStartKind::Empty
                                          : FirstStartKind::Existing;
    // The field shows native separators while the rest of the code works with forward slashes: on
    // Windows C:\Data\A.GDB becomes C:/Data/A.GDB.
    choice.path = QDir::fromNativeSeparators(pathEdit->text().trimmed());
    // Passwords are not trimmed, unlike the path, so a space at either end is part of the
    // password.
    choice.password = passwordEdit->text();
    choice.passwordAgain = passwordAgainEdit->text();
    return choice;
}

void FirstStartDialog::choiceChanged()
{
    const bool creating = !existingChoice->isChecked();
    // Disabling keeps the text, so passwords already typed are still there when the user goes back
    // to a new database.
    passwordEdit->setEnabled(creating);
    passwordAgainEdit->setEnabled(creating);
    // Creating proposes the usual place; opening starts from an empty field unless a path was typed.
    if (!creating && pathEdit->text() == QDir::toNativeSeparators(m_proposedPath))
        pathEdit->clear();
    else if (creating && pathEdit->text().trimmed().isEmpty())
        pathEdit->setText(QDir::toNativeSeparators(m_proposedPath));
}

void FirstStartDialog::BrowseClick()
{
    // A blank field is normal after switching to an existing file; the browsing then starts from
    // the proposed place.
    const QString start = browseStartPath(pathEdit->text().trimmed().isEmpty() ? m_proposedPath : choice().path);
    // The file dialog's own overwrite question is turned off because its "yes" would mean nothing:
    // ContinueClick refuses a new database whose file exists.
    const QString chosen = existingChoice->isChecked()
        ? QFileDialog::getOpenFileName(this, QStringLiteral("Открыть базу данных"), start, DatabaseFilter)
        : QFileDialog::getSaveFileName(this, QStringLiteral("Новая база данных"), start, DatabaseFilter, nullptr,
                                       QFileDialog::DontConfirmOverwrite);
    // Cancelling gives an empty name, and the path in the field stays.
    if (!chosen.isEmpty())
        pathEdit->setText(QDir::toNativeSeparators(chosen));
}

void FirstStartDialog::HelpClick()
{
    showHelpTopic(HelpContext);
}

// Checks, carries out, then closes. A refused choice or a DatabaseError returns early and leaves
// the dialog open with the entries in place for another try.
void FirstStartDialog::ContinueClick()
{
    // Taken once, before the work starts, so the worker thread reads this copy and never the
    // widgets.
    const FirstStartChoice chosen = choice();
    const QString problem = firstStartProblem(chosen);
    if (!problem.isEmpty()) {
        showMessage(this, problem);
        return;
    }
    bool saved = false;
    try {
        // Building the demo database takes seconds: a worker thread does it while a busy bar shows.
        WorkerProgress progress(this, chosen.kind == FirstStartKind::Existing ? QStringLiteral("Открытие базы данных…")
                                                                               : QStringLiteral("Создание базы данных…"),
                                QStringLiteral("FirstStartProgress"), 0, 0);
        // carryOutFirstStart has no way to be stopped midway, so no cancel button is offered.
        progress.dialog().setCancelButton(nullptr);
        progress.dialog().setMinimumWidth(360);
        // The lambda writes to locals and to m_location by reference, so run must not return
        // before the work has ended. The catch below likewise counts on run passing a
        // DatabaseError on to this thread.
        progress.run([&] { saved = carryOutFirstStart(chosen, m_location); });
    } catch (const DatabaseError &error) {
        // The progress window went out of scope with the try block, so it does not cover the error
        // box. m_location is still unchanged, because carryOutFirstStart touches it only after the
        // database is made.
        showErrorBox(this, error.message());
        return;
    }
    // Not a failure of the choice: the database is there and m_location now carries it as an
    // override, so the dialog still ends as accepted.
    if (!saved)
        showMessage(this, QStringLiteral("Не удалось записать выбор в файл настроек «%1». База данных будет открыта "
                                         "сейчас, а при следующем запуске программа спросит снова.")
                              .arg(QDir::toNativeSeparators(m_location.settingsFile)));
    accept();
}
