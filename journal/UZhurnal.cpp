/*
 * Shows the journal of tests in a window with a filtered grid of results and a page of question
 * statistics, and exports or reprints what it lists. The controls are built first; then the
 * session and the model are made and connected, and the session is asked to open the journal.
 * Requests go to the session or through the model, and the answers come back as signals that fill
 * the widgets. The flag m_opened is shared by nearly all of this: until journalOpened sets it,
 * filters, refreshing, exports and statistics do nothing, and a failure is shown as a refusal
 * instead of a message box.
 */
#include "journal/UZhurnal.h"

#include "data/OwnConnection.h"
#include "data/Settings.h"
#include "journal/JournalExport.h"
#include "journal/JournalModel.h"
#include "domain/UOthtot.h"
#include "widgets/CloseKey.h"
#include "widgets/ErrorBox.h"
#include "widgets/FormStyle.h"
#include "widgets/HelpViewer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QScreen>
#include <QShortcut>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// How much of a question's text the statistics show.
constexpr int questionTextLength = 60;

// Typing in the participant filter is applied once the typist pauses.
constexpr int typingPauseMs = 300;

QPushButton *button(const QString &text, const char *name, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

// Two decimals with a decimal comma, so 0.456 gives «0,46». A missing value gives a dash, which
// keeps it apart from a true «0,00».
QString discriminationText(const std::optional<double> &value)
{
    return value ? QString::number(*value, 'f', 2).replace(u'.', u',') : QStringLiteral("—");
}

} // namespace

TFZhurnal::TFZhurnal(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                          | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("FZhurnal"));
    // Closing destroys the window, so it must be made with new, and a plain pointer kept to it is
    // no longer valid after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Журнал результатов"));
    buildLayout();
    bindCloseKey(this);
    // Comes after buildLayout, because it connects the session and the model to the widgets made
    // there.
    FormCreate();
}

// The model is a child of the window, and Qt deletes children in the base class destructor, after
// the members are gone. Left to that, the model would outlive m_session, to which it was given a
// reference.
TFZhurnal::~TFZhurnal()
{
    // The model is fed by the session; it goes first.
    delete m_model;
    m_model = nullptr;
}

// Makes the two pages and the row of buttons, then connects the controls. At this point neither
// the session nor the model exists, so a handler that can run early has to check m_opened before
// it uses them.
void TFZhurnal::buildLayout()
{
    applyFormStyle(this);
    resize(1000, 600);
    centreOnScreen(this);

    Pages = new QTabWidget(this);
    Pages->setObjectName(QStringLiteral("Pages"));

    // Results.
    auto *results = new QWidget(Pages);
    auto *filters = new QHBoxLayout;
    filters->addWidget(new QLabel(QStringLiteral("Участник:"), results));
    ParticipantEdit = new QLineEdit(results);
    ParticipantEdit->setObjectName(QStringLiteral("ParticipantEdit"));
    ParticipantEdit->setPlaceholderText(QStringLiteral("фамилия, имя, место работы, должность"));
    ParticipantEdit->setClearButtonEnabled(true);
    filters->addWidget(ParticipantEdit, 2);
    filters->addWidget(new QLabel(QStringLiteral("Тема:"), results));
    ThemeBox = new QComboBox(results);
    ThemeBox->setObjectName(QStringLiteral("ThemeBox"));
    ThemeBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    ThemeBox->setMinimumContentsLength(24);
    filters->addWidget(ThemeBox, 2);
    PeriodBox = new QCheckBox(QStringLiteral("Период с"), results);
    PeriodBox->setObjectName(QStringLiteral("PeriodBox"));
    filters->addWidget(PeriodBox);
    FromDate = new QDateEdit(QDate::currentDate().addMonths(-1), results);
    FromDate->setObjectName(QStringLiteral("FromDate"));
    ToDate = new QDateEdit(QDate::currentDate(), results);
    ToDate->setObjectName(QStringLiteral("ToDate"));
    // Both dates start disabled to match the unticked period box; its toggled handler below keeps
    // them in step. While the box is unticked, currentFilter leaves the dates out.
    for (QDateEdit *date : {FromDate, ToDate}) {
        date->setCalendarPopup(true);
        date->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
        date->setEnabled(false);
    }
    filters->addWidget(FromDate);
    filters->addWidget(new QLabel(QStringLiteral("по"), results));
    filters->addWidget(ToDate);

    JournalGrid = new QTableView(results);
    JournalGrid->setObjectName(QStringLiteral("JournalGrid"));
    JournalGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    JournalGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    JournalGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    JournalGrid->verticalHeader()->hide();
    JournalGrid->verticalHeader()->setDefaultSectionSize(20);
    JournalGrid->horizontalHeader()->setStretchLastSection(true);
    JournalGrid->setToolTip(QStringLiteral("Двойной щелчок открывает протокол тестирования"));
    TotalsLabel = new QLabel(results);
    TotalsLabel->setObjectName(QStringLiteral("TotalsLabel"));

    auto *resultButtons = new QHBoxLayout;
    QPushButton *protocol = button(QStringLiteral("Протокол"), "ProtocolButton", results);
    QPushButton *csv = button(QStringLiteral("Экспорт в CSV"), "CsvButton", results);
    QPushButton *pdf = button(QStringLiteral("Экспорт в PDF"), "PdfButton", results);
    resultButtons->addWidget(protocol);
    resultButtons->addStretch();
    resultButtons->addWidget(csv);
    resultButtons->addWidget(pdf);
    auto *resultsLayout = new QVBoxLayout(results);
    resultsLayout->addLayout(filters);
    resultsLayout->addWidget(JournalGrid, 1);
    resultsLayout->addWidget(TotalsLabel);
    resultsLayout->addLayout(resultButtons);
    Pages->addTab(results, QStringLiteral("Результаты"));

    // Question statistics.
    auto *statistics = new QWidget(Pages);
    auto *statTop = new QHBoxLayout;
    statTop->addWidget(new QLabel(QStringLiteral("Тема:"), statistics));
    StatThemeBox = new QComboBox(statistics);
    StatThemeBox->setObjectName(QStringLiteral("StatThemeBox"));
    statTop->addWidget(StatThemeBox, 1);
    // The seven columns are filled by position in statisticsRead, so a column added or moved here
    // must be added or moved there too, along with the column numbers it uses for alignment.
    StatGrid = new QTableWidget(0, 7, statistics);
    StatGrid->setObjectName(QStringLiteral("StatGrid"));
    StatGrid->setHorizontalHeaderLabels({QStringLiteral("№ вопроса"), QStringLiteral("ID вопроса"),
                                         QStringLiteral("Задан раз"), QStringLiteral("Доля верных"),
                                         QStringLiteral("Дискриминация"), QStringLiteral("Ключ"), QStringLiteral("Вопрос")});
    StatGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StatGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    StatGrid->verticalHeader()->hide();
    StatGrid->verticalHeader()->setDefaultSectionSize(20);
    StatGrid->horizontalHeader()->setStretchLastSection(true);
    auto *note = new QLabel(QStringLiteral("Учитываются завершённые тесты темы. Дискриминация — доля верных ответов "
                                           "у лучших 27% тестов минус доля у худших 27%. «проверьте ключ» — лучшая "
                                           "треть участников в большинстве выбрала один и тот же другой ответ."),
                            statistics);
    note->setWordWrap(true);
    StatEmptyLabel = new QLabel(statistics);
    StatEmptyLabel->setObjectName(QStringLiteral("StatEmptyLabel"));
    StatEmptyLabel->setWordWrap(true);
    StatEmptyLabel->hide();
    auto *statLayout = new QVBoxLayout(statistics);
    statLayout->addLayout(statTop);
    statLayout->addWidget(StatEmptyLabel);
    statLayout->addWidget(StatGrid, 1);
    statLayout->addWidget(note);
    Pages->addTab(statistics, QStringLiteral("Статистика вопросов"));

    RefusalLabel = new QLabel(this);
    RefusalLabel->setObjectName(QStringLiteral("RefusalLabel"));
    RefusalLabel->setWordWrap(true);
    RefusalLabel->setStyleSheet(QStringLiteral("color: #800000"));
    RefusalLabel->hide();

    auto *bottom = new QHBoxLayout;
    QPushButton *help = button(QStringLiteral("Справка"), "HelpButton", this);
    QPushButton *refreshButton = button(QStringLiteral("Обновить"), "RefreshButton", this);
    refreshButton->setToolTip(QStringLiteral("Прочитать журнал заново с теми же условиями отбора (F5)"));
    QPushButton *close = button(QStringLiteral("Закрыть"), "CloseButton", this);
    bottom->addWidget(help);
    bottom->addWidget(refreshButton);
    bottom->addStretch();
    bottom->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(RefusalLabel);
    layout->addWidget(Pages, 1);
    layout->addLayout(bottom);

    // Each change of the text starts the timer again, so a name typed quickly is applied once, 300
    // ms after its last letter. The start without an argument is chosen because it uses the
    // interval set here.
    m_typing = new QTimer(this);
    m_typing->setSingleShot(true);
    m_typing->setInterval(typingPauseMs);
    connect(m_typing, &QTimer::timeout, this, &TFZhurnal::applyFilter);
    connect(ParticipantEdit, &QLineEdit::textChanged, m_typing, qOverload<>(&QTimer::start));
    connect(ThemeBox, &QComboBox::currentIndexChanged, this, &TFZhurnal::applyFilter);
    connect(PeriodBox, &QCheckBox::toggled, this, [this](bool on) {
        FromDate->setEnabled(on);
        ToDate->setEnabled(on);
        applyFilter();
    });
    connect(FromDate, &QDateEdit::dateChanged, this, &TFZhurnal::applyFilter);
    connect(ToDate, &QDateEdit::dateChanged, this, &TFZhurnal::applyFilter);
    connect(JournalGrid, &QTableView::doubleClicked, this, [this](const QModelIndex &index) {
        reprintProtocol(index.row());
    });
    connect(protocol, &QPushButton::clicked, this, [this] {
        const QModelIndex current = JournalGrid->currentIndex();
        if (current.isValid())
            reprintProtocol(current.row());
        else
            showMessage(this, QStringLiteral("Выберите строку журнала."));
    });
    connect(csv, &QPushButton::clicked, this, &TFZhurnal::CsvButtonClick);
    connect(pdf, &QPushButton::clicked, this, &TFZhurnal::PdfButtonClick);
    connect(help, &QPushButton::clicked, this, &TFZhurnal::HelpButtonClick);
    connect(refreshButton, &QPushButton::clicked, this, &TFZhurnal::refresh);
    auto *refreshKey = new QShortcut(QKeySequence(Qt::Key_F5), this);
    refreshKey->setContext(Qt::WindowShortcut);
    connect(refreshKey, &QShortcut::activated, this, &TFZhurnal::refresh);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    connect(StatThemeBox, &QComboBox::currentIndexChanged, this, [this] {
        showStatistics(StatThemeBox->currentData().toString());
    });
    bindHelpKey(this, [this] { HelpButtonClick(); });
}

// Makes the session and the model and connects them to the window. Opening the journal is the last
// step, so that every handler is in place before the first answer can arrive.
void TFZhurnal::FormCreate()
{
    const Settings settings = Settings::current();
    // The settings are captured by value, so the session can call this function after FormCreate
    // has returned.
    m_session = std::make_unique<JournalSession>([settings] {
        return openOwnConnection(settings, Connection::TransactionKind::ReadCommittedNowait);
    });
    m_model = new JournalModel(*m_session, this);
    connect(m_session.get(), &JournalSession::opened, this, &TFZhurnal::journalOpened);
    connect(m_session.get(), &JournalSession::themesRead, this, &TFZhurnal::fillThemes);
    // The same signal serves two cases. Before the journal is open there is nothing to work with,
    // so the whole window is refused; afterwards a message is enough and the rows stay usable. The
    // export buttons are enabled in both, so that a failure during an export does not leave them
    // disabled.
    connect(m_session.get(), &JournalSession::failed, this, [this](const QString &message) {
        setExportsEnabled(true);
        if (m_opened)
            showErrorBox(this, message);
        else
            refuse(message);
    });
    connect(m_session.get(), &JournalSession::statisticsRead, this,
            [this](int, bool complete, const QList<QuestionStatistic> &statistics, const QHash<QString, QString> &texts) {
                statisticsRead(complete, statistics, texts);
            });
    connect(m_session.get(), &JournalSession::exported, this,
            [this](int, const QString &failure) {
                setExportsEnabled(true);
                if (!failure.isEmpty())
                    showErrorBox(this, failure);
                // Passed on for success and failure alike: an empty text means that the export
                // ended without an error.
                emit exported(failure);
            });
    connect(m_session.get(), &JournalSession::testRead, this, &TFZhurnal::protocolRead);
    connect(m_model, &JournalModel::totalsChanged, this, &TFZhurnal::showTotals);
    connect(m_model, &JournalModel::readingChanged, this, &TFZhurnal::showReading);
    // Qt calls slots in the order they were connected. setModel connects the view to the model's
    // reset first, so pageShown below runs on a view that is already reset; the other way round,
    // the reset would clear the current row that pageShown restores.
    JournalGrid->setModel(m_model);
    // After the view's own handling of the new rows.
    connect(m_model, &JournalModel::modelReset, this, &TFZhurnal::pageShown);
    // The arrow is set before its signal is connected, so showing the starting order, latest start
    // first, does not ask the model to sort.
    JournalGrid->horizontalHeader()->setSortIndicator(int(JournalColumn::Start), Qt::DescendingOrder);
    JournalGrid->horizontalHeader()->setSortIndicatorShown(true);
    JournalGrid->horizontalHeader()->setSectionsClickable(true);
    connect(JournalGrid->horizontalHeader(), &QHeaderView::sortIndicatorChanged, m_model,
            [this](int column, Qt::SortOrder order) {
                if (m_opened)
                    m_model->sort(column, order);
            });
    showReading(true);
    m_session->open();
}

// Ends the opening; an empty refusal means that the journal can be read. A problem with the
// counters does not stop it: the text is kept for statisticsRead, which shows it if the statistics
// turn out incomplete.
void TFZhurnal::journalOpened(const QString &refusal, const QString &countersProblem)
{
    if (!refusal.isEmpty()) {
        refuse(refusal);
        return;
    }
    // Set before the first filter, so that signals the model sends during setFilter already find
    // the journal open. The filter is read from the controls at this moment, so what was typed or
    // ticked during the opening, and passed over by applyFilter, now takes effect.
    m_opened = true;
    m_countersProblem = countersProblem;
    m_model->setFilter(currentFilter());
    emit opened();
}

// The table stays usable while a filter is read; only its cursor and the totals line say so.
void TFZhurnal::showReading(bool reading)
{
    if (reading) {
        JournalGrid->viewport()->setCursor(Qt::BusyCursor);
        TotalsLabel->setText(QStringLiteral("Журнал читается…"));
    } else {
        JournalGrid->viewport()->unsetCursor();
        // The rows can be there before the totals are; showTotals then says that the totals are
        // being counted.
        showTotals();
    }
}

// Runs after each reset of the model. The columns are fitted on the first one only, so widths the
// user sets later are kept.
void TFZhurnal::pageShown()
{
    if (!m_columnsFitted) {
        m_columnsFitted = true;
        fitColumns();
    }
    // A column of 0 or more is the request left by refresh to go back to the test that was
    // current. It is cleared even when that test is not found, so that a later change of filter
    // does not jump to it.
    if (m_keptColumn >= 0) {
        const int row = m_model->rowOfKept();
        if (row >= 0) {
            const QModelIndex index = m_model->index(row, m_keptColumn);
            JournalGrid->setCurrentIndex(index);
            JournalGrid->scrollTo(index);
        }
        m_keptColumn = -1;
    }
}

// Every column is seen at the window's size: each as wide as its title and the rows on show, the
// long texts up to a bound, and the participant's name takes what is left.
void TFZhurnal::fitColumns()
{
    QHeaderView *header = JournalGrid->horizontalHeader();
    // The stretching of the last column, set in buildLayout, is turned off because the spare width
    // now goes to the participant.
    header->setStretchLastSection(false);
    JournalGrid->resizeColumnsToContents();
    const int characters = JournalGrid->fontMetrics().averageCharWidth();
    int others = 0;
    for (int column = 0; column < int(JournalColumn::Count); ++column) {
        const auto which = JournalColumn(column);
        if (which == JournalColumn::Participant)
            continue;
        const bool longText = which == JournalColumn::Theme || which == JournalColumn::PlaceOfWork
            || which == JournalColumn::Position;
        // With an average character of 7 pixels the bound is 126: a theme column of 300 pixels is
        // cut to 126, and one of 90 stays as it is.
        if (longText)
            header->resizeSection(column, std::min(header->sectionSize(column), characters * 18));
        others += header->sectionSize(column);
    }
    header->setSectionResizeMode(int(JournalColumn::Participant), QHeaderView::Stretch);
    header->setMinimumSectionSize(std::min(header->minimumSectionSize(), characters * 4));
    // The window grows, as far as the screen allows, until the participant keeps a name's width.
    constexpr int marginsAndScrollBar = 64;
    // With 7 pixels a character and 900 for the other columns, 900 + 154 + 64 = 1118 is wanted, so
    // a window 1000 wide grows to 1118 or to the screen's width if that is less. With 700 for the
    // others, 918 is wanted and the size stays.
    const int wanted = others + characters * 22 + marginsAndScrollBar;
    if (wanted > width()) {
        resize(std::min(wanted, screen() ? screen()->availableGeometry().width() : wanted), height());
        centreOnScreen(this);
    }
}

// The state after a refusal: the reason stands above the disabled pages, while the buttons at the
// bottom still work.
void TFZhurnal::refuse(const QString &reason)
{
    m_opened = false;
    m_refusal = reason;
    RefusalLabel->setText(reason);
    RefusalLabel->show();
    Pages->setEnabled(false);
    // Gives the grid its normal cursor back, but may also write to the totals line through
    // showTotals; that is why the line is cleared after this call and not before.
    showReading(false);
    TotalsLabel->clear();
    // Sent here as well as by journalOpened, so this signal means that the opening has ended, not
    // that it succeeded.
    emit opened();
}

// Both lists keep the theme chosen in them while the catalogue still has it.
void TFZhurnal::fillThemes(const JournalSession::Themes &themes)
{
    // Clearing and refilling the lists changes their current index, which would start a filter
    // reading and a statistics request on the way. The blockers hold these signals back until the
    // function returns.
    const QSignalBlocker blockJournal(ThemeBox);
    const QSignalBlocker blockStatistics(StatThemeBox);
    const QString journalTheme = ThemeBox->currentData().toString();
    const QString statisticsTheme = StatThemeBox->currentData().toString();
    ThemeBox->clear();
    StatThemeBox->clear();
    // The first entry of each list carries no table. currentFilter takes that as no choice of
    // theme, and showStatistics as nothing to read.
    ThemeBox->addItem(QStringLiteral("Все темы"), QString());
    StatThemeBox->addItem(QStringLiteral("(выберите тему)"), QString());
    for (const auto &[table, title] : themes) {
        ThemeBox->addItem(title, table);
        StatThemeBox->addItem(title, table);
    }
    // findData gives -1 for a theme that has left the catalogue, and max turns that into 0, the
    // first entry.
    ThemeBox->setCurrentIndex(std::max(0, ThemeBox->findData(journalTheme)));
    StatThemeBox->setCurrentIndex(std::max(0, StatThemeBox->findData(statisticsTheme)));
}

JournalFilter TFZhurnal::currentFilter() const
{
    JournalFilter filter;
    filter.participant = ParticipantEdit->text();
    filter.table = ThemeBox->currentData().toString();
    // The title is filled in only for a real theme, so the words «Все темы» do not get into the
    // filter as if they were a title.
    if (!filter.table.isEmpty())
        filter.themeTitle = ThemeBox->currentText();
    if (PeriodBox->isChecked()) {
        filter.from = FromDate->date();
        filter.to = ToDate->date();
    }
    return filter;
}

void TFZhurnal::applyFilter()
{
    // The filter below already takes in the text typed so far, so a pending pause is cancelled.
    // Typing a letter and ticking the period box within 300 ms thus sets the filter once, not
    // twice.
    m_typing->stop();
    if (m_opened)
        m_model->setFilter(currentFilter());
}

// Reads the themes, the rows and the statistics again under the same conditions, and leaves a note
// for pageShown to return to the current cell.
void TFZhurnal::refresh()
{
    m_typing->stop();
    if (!m_opened)
        return;
    // Pages are read on as far as they were before, not through the whole journal, to find the row.
    const QModelIndex current = JournalGrid->currentIndex();
    // The test is remembered by its ID and not by its row, because tests recorded since the last
    // reading can shift the rows. An ID of 0 means that no row was current.
    const qint64 id = current.isValid() ? m_model->result(current.row()).id : 0;
    // Set before setFilter, since the reset that follows it leads to pageShown, which reads this
    // column.
    m_keptColumn = id != 0 ? current.column() : -1;
    m_session->readThemes();
    m_model->setFilter(currentFilter(), id, m_model->rowCount());
    showStatistics(StatThemeBox->currentData().toString());
}

// Chooses between finished totals, rows still being read and totals still being counted. When the
// journal is not open and no totals are current, the line keeps its text, so the reading message
// set in FormCreate stays during the opening.
void TFZhurnal::showTotals()
{
    if (m_model->totalsAreCurrent())
        TotalsLabel->setText(m_model->totals().text());
    else if (m_opened)
        TotalsLabel->setText(m_model->isReading() ? QStringLiteral("Журнал читается…")
                                                  : QStringLiteral("Итоги подсчитываются…"));
}

// Asks the session for the test by its ID instead of using the row in the grid; the answer comes
// to protocolRead. A row outside the model is ignored.
void TFZhurnal::reprintProtocol(int row)
{
    if (m_opened && row >= 0 && row < m_model->rowCount())
        m_session->readTest(m_model->result(row).id);
}

// Shows the protocol of the test that was asked for; an ID of 0 is the sign that it was not found.
// The protocol window is given this window's parent if there is one, because a child of the
// journal window would be destroyed when the journal is closed.
void TFZhurnal::protocolRead(const TestResult &result)
{
    if (result.id == 0) {
        showMessage(this, QStringLiteral("Этого результата больше нет в журнале."));
        return;
    }
    (new TFOthtot(protocolLinesOf(result), parentWidget() ? parentWidget() : this))->show();
}

// Returns whether an export was started, not how it ended; the outcome comes later with the
// exported signal.
bool TFZhurnal::startExport(const JournalSession::Writer &write)
{
    if (!m_opened)
        return false;
    setExportsEnabled(false);
    // The filter and the order come from the model, not from the controls, so the file follows
    // what the grid was last asked to show. Text still waiting for the typing pause has no effect
    // on it.
    m_session->exportRows(m_model->filter(), m_model->order(), write);
    return true;
}

// One export at a time: the buttons wait for the file under way.
void TFZhurnal::setExportsEnabled(bool enabled)
{
    // These names must match the ones given to the buttons in buildLayout, since findChild returns
    // null for a name it does not find.
    for (const char *name : {"CsvButton", "PdfButton"})
        findChild<QPushButton *>(QLatin1String(name))->setEnabled(enabled);
}

bool TFZhurnal::exportCsv(const QString &fileName)
{
    // The file name is captured by value, because the session may call the writer after this
    // function has returned.
    return startExport([fileName](const QList<TestResult> &rows, const JournalTotals &) {
        return writeJournalCsv(fileName, rows);
    });
}

bool TFZhurnal::exportPdf(const QString &fileName)
{
    // The filter is copied when the export starts, so the PDF is given the conditions its rows
    // were asked for, even if the user changes the filter in the meantime.
    return startExport([fileName, filter = m_model->filter()](const QList<TestResult> &rows, const JournalTotals &totals) {
        return writeJournalPdf(fileName, rows, filter, totals);
    });
}

// Returns the chosen path, or an empty string when the dialog is cancelled, which the callers take
// as no export.
QString TFZhurnal::chosenFile(const QString &title, const QString &suffix, const QString &filterText)
{
    QFileDialog dialog(this, title);
    dialog.setObjectName(QStringLiteral("SaveDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setNameFilter(filterText);
    // Added by the dialog to a name typed without an extension, so «итоги» becomes «итоги.csv» in
    // the CSV export.
    dialog.setDefaultSuffix(suffix);
    dialog.selectFile(QStringLiteral("журнал_результатов.") + suffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

void TFZhurnal::CsvButtonClick()
{
    const QString fileName = chosenFile(QStringLiteral("Экспорт журнала в CSV"), QStringLiteral("csv"),
                                        QStringLiteral("Файлы CSV (*.csv)"));
    if (!fileName.isEmpty())
        exportCsv(fileName);
}

void TFZhurnal::PdfButtonClick()
{
    const QString fileName = chosenFile(QStringLiteral("Экспорт журнала в PDF"), QStringLiteral("pdf"),
                                        QStringLiteral("Документы PDF (*.pdf)"));
    if (!fileName.isEmpty())
        exportPdf(fileName);
}

void TFZhurnal::HelpButtonClick()
{
    showHelpTopic(HelpContext);
}

// Clears the old figures before anything else, so that those of one theme do not stand under the
// name of another while the new ones are read. With no theme chosen the page is left empty;
// otherwise the answer comes to statisticsRead.
void TFZhurnal::showStatistics(const QString &table)
{
    m_statistics.clear();
    StatGrid->setRowCount(0);
    StatEmptyLabel->hide();
    if (!m_opened || table.isEmpty())
        return;
    StatEmptyLabel->setText(QStringLiteral("Статистика читается…"));
    StatEmptyLabel->show();
    m_session->statistics(table, questionTextLength);
}

// Fills the grid from the answer to showStatistics, or explains why there is nothing to fill it
// with.
void TFZhurnal::statisticsRead(bool complete, const QList<QuestionStatistic> &statistics,
                               const QHash<QString, QString> &texts)
{
    m_statistics = statistics;
    // Counters cut short by an interrupted counting would show too few tests, or none.
    if (!complete)
        StatEmptyLabel->setText(m_countersProblem.isEmpty()
                                    ? QStringLiteral("Статистика вопросов недоступна: её счётчики могут быть неполны (их подсчёт был "
                                                     "прерван). Закройте журнал и откройте его снова, чтобы программа их пересчитала.")
                                    : m_countersProblem);
    else
        StatEmptyLabel->setText(QStringLiteral("По этой теме ещё нет завершённых тестов."));
    // A text was chosen above in either case, but it is seen only when no statistics came; with
    // rows to show, the label is hidden.
    StatEmptyLabel->setVisible(m_statistics.isEmpty());
    StatGrid->setRowCount(int(m_statistics.size()));
    for (int row = 0; row < m_statistics.size(); ++row) {
        const QuestionStatistic &s = m_statistics.at(row);
        // The cells stand in the order of the headings set in buildLayout. A question whose text
        // was not delivered gets an empty last cell.
        const QStringList cells = {QString::number(s.number), s.questionId, QString::number(s.asked),
                                   percentText(s.shareRight), discriminationText(s.discrimination), keyMarkText(s),
                                   texts.value(s.questionId)};
        for (int column = 0; column < cells.size(); ++column) {
            auto *item = new QTableWidgetItem(cells.at(column));
            // Columns 0, 2, 3 and 4 hold figures and are aligned to the right; the ID in column 1
            // and the texts in 5 and 6 keep the default alignment.
            if (column != 1 && column < 5)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // Applied to each cell, so the whole row of a question whose key needs checking stands
            // out in dark red.
            if (s.checkKey)
                item->setForeground(QColor(0x80, 0, 0));
            // The grid takes ownership of the item and deletes it when setRowCount(0) empties the
            // grid for the next theme.
            StatGrid->setItem(row, column, item);
        }
    }
    StatGrid->resizeColumnsToContents();
}
