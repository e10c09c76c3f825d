/*
 * Lists the themes of the catalogue and lets them be added or deleted while editing is unlocked.
 * The grid reads the shared catalogue dataset through a proxy that changes titles and alignment
 * and removes editing, so grid rows and dataset rows have the same numbers. Signals in both
 * directions keep the current row equal on the two sides. The buttons pass the work to createTheme
 * and deleteCurrentTheme: a failure makes runStep return false, while a refusal comes back as text
 * and is shown.
 */
#include "admin/UNevTable.h"

#include "admin/Parol.h"
#include "domain/ThemeCatalogue.h"
#include "data/Dataset.h"
#include "data/IdRoutine.h"
#include "data/ProgramState.h"
#include "widgets/ErrorBox.h"
#include "widgets/FormStyle.h"
#include "widgets/HelpViewer.h"
#include "widgets/NewThemeFields.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace {

// The catalogue as the grid shows it: the table name and the theme title with their own titles.
class CatalogueColumns : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
            // The source header gives the field name, which is matched here; fields other than
            // these two keep it as their title.
            const QString field = sourceModel()->headerData(section, orientation, role).toString();
            if (field == QLatin1String("FAIL"))
                return QStringLiteral("Таблица");
            if (field == QLatin1String("TEMA"))
                return QStringLiteral("Тема вопросов");
        }
        if (orientation == Qt::Horizontal && role == Qt::TextAlignmentRole)
            return int(Qt::AlignCenter);
        return QIdentityProxyModel::headerData(section, orientation, role);
    }
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        return QIdentityProxyModel::flags(index) & ~Qt::ItemIsEditable;
    }
};

} // namespace

TFNevTable::TFNevTable(Connection &mainConnection, Dataset &catalogue, Dataset *questionView,
                       QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint),
      m_connection(mainConnection), m_catalogue(catalogue), m_questionView(questionView)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("FNevTable"));
    setWindowTitle(QStringLiteral("Работа с темами вопросов"));
    // The order matters: FormCreate enables or disables the buttons that buildLayout creates.
    buildLayout();
    FormCreate();
}

void TFNevTable::buildLayout()
{
    applyFormStyle(this);
    setFixedSize(584, 314);
    centreOnScreen(this);

    auto *baseLabel = new QLabel(QStringLiteral("Наименование базы данных:"), this);
    baseLabel->setGeometry(10, 10, 190, 22);
    auto *base = new QLineEdit(QStringLiteral("Tarvo_ib.gdb"), this);
    base->setObjectName(QStringLiteral("Edit3"));
    base->setReadOnly(true);
    base->setGeometry(204, 9, 150, 23);

    auto *themes = new QGroupBox(QStringLiteral("Темы вопросов:"), this);
    themes->setObjectName(QStringLiteral("GroupBox1"));
    themes->setGeometry(8, 38, 568, 230);
    auto *nameLabel = new QLabel(QStringLiteral("Добавить таблицу:"), themes);
    nameLabel->setGeometry(10, 20, 130, 22);
    m_tableName = new QLineEdit(themes);
    m_tableName->setObjectName(QStringLiteral("Edit1"));
    m_tableName->setGeometry(144, 19, 170, 23);
    auto *titleLabel = new QLabel(QStringLiteral("Тема вопросов:"), themes);
    titleLabel->setGeometry(10, 46, 200, 20);
    m_title = new QLineEdit(themes);
    m_title->setObjectName(QStringLiteral("Edit2"));
    m_title->setGeometry(10, 66, 548, 23);
    setUpNewThemeFields(m_tableName, m_title);

    m_grid = new QTableView(themes);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_grid->setGeometry(10, 96, 548, 124);
    auto *columns = new CatalogueColumns(m_grid);
    columns->setSourceModel(&m_catalogue);
    m_grid->setModel(columns);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->verticalHeader()->setDefaultSectionSize(20);
    m_grid->verticalHeader()->setFixedWidth(14);
    m_grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    // setModel gives the grid a new selection model, so this connection has to come after it. The
    // row test stops an echo: when the catalogue moves from row 2 to 4, followCatalogue selects
    // row 4, this handler sees the same number and doesn't move the dataset again.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                if (current.isValid() && current.row() != m_catalogue.currentRow())
                    runStep(this, [&] { m_catalogue.moveTo(current.row()); });
            });
    connect(&m_catalogue, &Dataset::afterScroll, this, &TFNevTable::followCatalogue);
    connect(&m_catalogue, &Dataset::afterOpen, this, &TFNevTable::followCatalogue);
    // A reset drops the grid's current cell, so it is set again. The grid connected itself to the
    // proxy in setModel and so handles the reset before followCatalogue does.
    connect(columns, &QAbstractItemModel::modelReset, this, &TFNevTable::followCatalogue);
    // The catalogue may be open already, in which case no signal would bring the grid to its row.
    followCatalogue();

    // Buttons 108 wide at a step of 115: 8, 123, 238, 353, 468, the last ending at 576, 8 short of
    // the window's 584. A null handler stands for closing the window.
    const struct {
        const char *name;
        QString text;
        void (TFNevTable::*handler)();
        int x;
    } buttons[] = {
        {"BitBtn1", QStringLiteral("Справка"), &TFNevTable::BitBtn1Click, 8},
        {"BitBtn2", QStringLiteral("Допуск"), &TFNevTable::BitBtn2Click, 123},
        {"BitBtn3", QStringLiteral("Создать"), &TFNevTable::BitBtn3Click, 238},
        {"BitBtn4", QStringLiteral("Удалить"), &TFNevTable::BitBtn4Click, 353},
        {"BitBtn5", QStringLiteral("Закрыть"), nullptr, 468},
    };
    for (const auto &b : buttons) {
        auto *button = new QPushButton(b.text, this);
        button->setObjectName(QLatin1String(b.name));
        button->setGeometry(b.x, 276, 108, 30);
        if (b.handler)
            connect(button, &QPushButton::clicked, this, b.handler);
        else
            connect(button, &QPushButton::clicked, this, &QWidget::close);
    }
    bindHelpKey(this, [this] { BitBtn1Click(); });
    // Found by the object names in the table above; a name changed there has to be changed here
    // too, or the pointer is null when setToolTip and enableEditing use it.
    m_create = findChild<QPushButton *>(QStringLiteral("BitBtn3"));
    m_create->setToolTip(QStringLiteral("Добавить новую тему вопросов"));
    m_delete = findChild<QPushButton *>(QStringLiteral("BitBtn4"));
    m_delete->setToolTip(QStringLiteral("Удалить выбранную тему вопросов"));
}

void TFNevTable::followCatalogue()
{
    const int row = m_catalogue.currentRow();
    QAbstractItemModel *model = m_grid->model();
    // A negative row means no current record, and the invalid index then clears the grid's current
    // cell.
    const QModelIndex index = row >= 0 ? model->index(row, 0) : QModelIndex();
    if (index != m_grid->currentIndex())
        m_grid->setCurrentIndex(index);
    const int idColumn = m_catalogue.fieldIndex(QStringLiteral("ID"));
    // Set for each column, hidden or not, so a column hidden earlier shows again if the field
    // order has changed.
    for (int column = 0; column < model->columnCount(); ++column)
        m_grid->setColumnHidden(column, column == idColumn);
    const int failColumn = m_catalogue.fieldIndex(QStringLiteral("FAIL"));
    if (failColumn >= 0)
        m_grid->setColumnWidth(failColumn, 130);
}

void TFNevTable::FormCreate()
{
    enableEditing();
    // A deletion cut short by a crash may have left a table that the catalogue no longer lists.
    if (programState().editingUnlocked) {
        // The name comes from the question view only while it is open; without a view, or with a
        // closed one, the program's current question table is used.
        const QString shown = m_questionView && m_questionView->isActive() ? m_questionView->tableName()
                                                                          : programState().currentQuestionTable;
        runStep(this, [&] { dropUnlistedQuestionTables(m_connection, shown); });
    }
}

void TFNevTable::enableEditing()
{
    const bool unlocked = programState().editingUnlocked;
    m_create->setEnabled(unlocked);
    m_delete->setEnabled(unlocked);
}

void TFNevTable::BitBtn1Click()
{
    showHelpTopic(160);
}

void TFNevTable::BitBtn2Click()
{
    // The result isn't needed: the dialog locks editing on opening, so access can change even when
    // it is cancelled. The signal therefore goes out in either case, and enableEditing reads the
    // state afresh.
    TPasswordDlg::ask(this);
    emit accessChanged();
    enableEditing();
}

void TFNevTable::BitBtn3Click()
{
    QString refusal;
    const bool ran = runStep(this, [&] {
        refusal = createTheme(m_connection, m_catalogue, m_tableName->text(), m_title->text(),
                              &makeIdentifier);
    });
    // Both a failure and a refusal leave the typed name and title in place for another attempt.
    if (!ran)
        return;
    if (!refusal.isEmpty()) {
        showMessage(this, refusal);
        return;
    }
    // Cleared before the refresh, because the theme exists by now: should the refresh fail, the
    // window stays open without the used name.
    m_tableName->clear();
    m_title->clear();
    if (!runStep(this, [this] { m_catalogue.refresh(); }))
        return;
    showMessage(this, QStringLiteral("Созданную таблицу увидите после перезапуска программы!"));
    close();
}

void TFNevTable::BitBtn4Click()
{
    if (!askYesNo(this, QStringLiteral("Вы действительно хотите удалить данные вопрсы ?")))
        return;
    QString refusal;
    // The theme isn't passed by name: it is the catalogue's current record, which selecting a grid
    // row has set.
    if (!runStep(this, [&] { refusal = deleteCurrentTheme(m_connection, m_catalogue, m_questionView); }))
        return;
    if (!refusal.isEmpty()) {
        showMessage(this, refusal);
        return;
    }
    m_tableName->clear();
    m_title->clear();
}
