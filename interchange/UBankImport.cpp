/*
 * Asks where the questions of an import file should go and hands the answer back as an
 * ImportTarget. The constructor builds the window, proposes a theme title taken from the file and
 * selects the new-theme choice. followChoice then keeps the two entry fields in step with the
 * radio buttons. ImportBtnClick checks the entries and accepts the dialog, after which target()
 * gives the result. The questions themselves are not stored here; that is left to whoever opened
 * the dialog.
 */
#include "interchange/UBankImport.h"

#include "domain/ThemeCatalogue.h"
#include "data/Schema.h"
#include "interchange/MoodleReader.h"
#include "widgets/ErrorBox.h"
#include "widgets/FormStyle.h"
#include "widgets/HelpViewer.h"
#include "widgets/NewThemeFields.h"

#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

TFBankImport::TFBankImport(const QString &filePath, const QString &currentTable, const QString &currentTitle,
                           QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_currentTable(currentTable), m_currentTitle(currentTitle)
{
    setObjectName(QStringLiteral("FBankImport"));
    setWindowTitle(QStringLiteral("Импорт вопросов (Moodle XML)"));
    applyFormStyle(this);
    // The children are placed by fixed pixel coordinates without a layout, so the size is fixed
    // too. A new row means moving the buttons at y = 230 and changing this height.
    setFixedSize(560, 268);

    auto *fileLabel = new QLabel(QStringLiteral("Файл:"), this);
    fileLabel->setGeometry(10, 12, 60, 22);
    FileEdit = new QLineEdit(QDir::toNativeSeparators(filePath), this);
    FileEdit->setObjectName(QStringLiteral("FileEdit"));
    FileEdit->setReadOnly(true);
    FileEdit->setGeometry(70, 11, 480, 23);

    auto *group = new QGroupBox(QStringLiteral("Куда поместить вопросы:"), this);
    group->setGeometry(8, 42, 544, 180);
    // Both radio buttons are children of the group box, and Qt makes sibling radio buttons
    // exclusive, so checking one clears the other.
    NewThemeRadio = new QRadioButton(QStringLiteral("В новую тему"), group);
    NewThemeRadio->setObjectName(QStringLiteral("NewThemeRadio"));
    NewThemeRadio->setGeometry(10, 22, 300, 22);
    auto *tableLabel = new QLabel(QStringLiteral("Добавить таблицу:"), group);
    tableLabel->setGeometry(30, 48, 130, 22);
    TableEdit = new QLineEdit(group);
    TableEdit->setObjectName(QStringLiteral("TableEdit"));
    TableEdit->setGeometry(164, 47, 170, 23);
    auto *titleLabel = new QLabel(QStringLiteral("Тема вопросов:"), group);
    titleLabel->setGeometry(30, 74, 200, 20);
    TitleEdit = new QLineEdit(group);
    TitleEdit->setObjectName(QStringLiteral("TitleEdit"));
    TitleEdit->setGeometry(30, 94, 504, 23);
    setUpNewThemeFields(TableEdit, TitleEdit);
    AppendRadio = new QRadioButton(QStringLiteral("В конец текущей темы: «%1»").arg(currentTitle), group);
    AppendRadio->setObjectName(QStringLiteral("AppendRadio"));
    AppendRadio->setGeometry(10, 128, 524, 22);
    // The button is 524 pixels wide, so a long title may be cut off; the tooltip shows it whole.
    AppendRadio->setToolTip(currentTitle);
    auto *appendNote = new QLabel(QStringLiteral("(новые вопросы получат номера после последнего)"), group);
    appendNote->setGeometry(30, 150, 480, 20);

    const struct {
        const char *name;
        QString text;
        int x;
    } buttons[] = {
        {"HelpBtn", QStringLiteral("Справка"), 8},
        {"ImportBtn", QStringLiteral("Импорт"), 328},
        {"CancelBtn", QStringLiteral("Отмена"), 444},
    };
    // Collects the buttons in the order of the table above. The indexes 0, 1 and 2 below rely on
    // that order.
    QList<QPushButton *> made;
    for (const auto &b : buttons) {
        auto *button = new QPushButton(b.text, this);
        button->setObjectName(QLatin1String(b.name));
        button->setGeometry(b.x, 230, 108, 30);
        made << button;
    }
    HelpBtn = made[0];
    ImportBtn = made[1];
    CancelBtn = made[2];
    ImportBtn->setDefault(true);
    connect(HelpBtn, &QPushButton::clicked, this, &TFBankImport::HelpBtnClick);
    connect(ImportBtn, &QPushButton::clicked, this, &TFBankImport::ImportBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    // One connection is enough: choosing the other button unchecks this one, which also emits
    // toggled.
    connect(NewThemeRadio, &QRadioButton::toggled, this, &TFBankImport::followChoice);
    bindHelpKey(this, [this] { HelpBtnClick(); });

    QString proposed = MoodleReader::titleOfCategoryPath(lastCategoryPathOfFile(filePath));
    // A file that yields no category title is proposed under its own name without the last suffix:
    // "physics.v2.xml" gives "physics.v2".
    if (proposed.isEmpty())
        proposed = QFileInfo(filePath).completeBaseName();
    // Cut to the width of a theme title, since text set from code may be longer than what the user
    // is meant to enter.
    TitleEdit->setText(proposed.left(ThemeTitleWidth));
    NewThemeRadio->setChecked(true);
    followChoice();
    centreOnScreen(this);
}

void TFBankImport::followChoice()
{
    const bool newTheme = NewThemeRadio->isChecked();
    TableEdit->setEnabled(newTheme);
    TitleEdit->setEnabled(newTheme);
    // Comes after setEnabled, because a disabled field cannot take the focus.
    if (newTheme)
        TableEdit->setFocus();
}

// Reads the widgets at the moment of the call, so it stays usable after the dialog is accepted, as
// long as the object exists. Blanks around a new table name and title are dropped.
ImportTarget TFBankImport::target() const
{
    if (NewThemeRadio->isChecked())
        return {true, TableEdit->text().trimmed(), TitleEdit->text().trimmed()};
    return {false, m_currentTable, m_currentTitle};
}

void TFBankImport::ImportBtnClick()
{
    // The check works on the same trimmed values that the caller will get. Appending to the
    // current theme needs no check, as its table and title were given to the constructor. After a
    // refusal the dialog stays open with the entries as typed.
    const ImportTarget chosen = target();
    if (chosen.newTheme) {
        const QString refusal = newThemeRefusal(chosen.tableName, chosen.title);
        if (!refusal.isEmpty()) {
            showMessage(this, refusal);
            return;
        }
    }
    accept();
}

void TFBankImport::HelpBtnClick()
{
    showHelpTopic(BankImportHelpTopic);
}
