/*
 * Runs a window on the TTOKA table that either edits current-transformer schemes or sets them as
 * exercises, a mode read once from programState() at construction. buildLayout() has to come
 * before FormCreate(), which opens the connection and binds the finished widgets to one dataset.
 * Moving to another record leads to resetScheme(), which clears the typed values and brings back
 * the scheme picture. The result button switches the large picture to the answer column and judges
 * the typed values. Closing settles an unposted change first, then closes the dataset and after it
 * the connection.
 */
#include "ctexercise/UTrToka.h"

#include "ctexercise/AnswerCheck.h"

#include "data/Connection.h"
#include "data/Dataset.h"
#include "data/OwnConnection.h"
#include "data/ProgramState.h"
#include "data/Statement.h"
#include "widgets/BmpPicture.h"
#include "widgets/DataControls.h"
#include "widgets/ErrorBox.h"
#include "widgets/FormStyle.h"
#include "widgets/HelpViewer.h"
#include "widgets/RecordNavigator.h"
#include "widgets/UnpostedChange.h"

#include <QCloseEvent>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The large picture shows CXEMA1 until the result button is pressed and CXEMA2 afterwards; the
// small picture stays bound to CXEMA2.
const QString schemeColumn = QStringLiteral("CXEMA1");
const QString answerColumn = QStringLiteral("CXEMA2");
// The position of a column here is also the index into m_entries and m_answers, so the order has
// to match the IA, IB, IC, IO captions in buildLayout().
const std::array<QString, 4> currentColumns = {
    QStringLiteral("IA"), QStringLiteral("IB"), QStringLiteral("IC"), QStringLiteral("IO")};

const QStringList navigatorHints = {
    QStringLiteral("Перейти к первой схеме"),
    QStringLiteral("Перейти к предыдущей схеме"),
    QStringLiteral("Перейти к следующей схеме"),
    QStringLiteral("Перейти к последней схеме"),
    QStringLiteral("Вставить новую запись"),
    QStringLiteral("Удалить текущую запись"),
    QStringLiteral("Редактировать текущую запись"),
    QStringLiteral("Утвердить результат изменения записи"),
    QStringLiteral("Отменить изменения в текущей записи"),
};

const QStringList primaryCurrents = {
    QStringLiteral("100"), QStringLiteral("200"), QStringLiteral("300"), QStringLiteral("400"),
    QStringLiteral("600"), QStringLiteral("750"), QStringLiteral("800"), QStringLiteral("1000"),
    QStringLiteral("1200"), QStringLiteral("1500"), QStringLiteral("2000"), QStringLiteral("3000"),
    QStringLiteral("4000"), QStringLiteral("5000"), QStringLiteral("6000"), QStringLiteral("8000"),
    QStringLiteral("10000")};
const QStringList secondaryCurrents = {QStringLiteral("5"), QStringLiteral("2"), QStringLiteral("1")};

QLabel *rowLabel(const QString &text, QWidget *parent, int y)
{
    auto *label = new QLabel(text, parent);
    label->setGeometry(10, y, 224, 22);
    return label;
}

} // namespace

TFTrToka::TFTrToka(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      m_editing(programState().editingUnlocked),
      m_largeColumn(schemeColumn)
{
    // An accepted close deletes the window, so it has to be created with new, and no pointer to it
    // may be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("FTrToka"));
    setWindowTitle(QStringLiteral("Трансформаторы тока"));
    buildLayout();
    FormCreate();
}

// Defined here because the unique_ptr members need the complete Connection and Dataset types,
// which the header only declares. Members are destroyed in reverse order, so the dataset goes
// before the connection it works on.
TFTrToka::~TFTrToka() = default;

void TFTrToka::buildLayout()
{
    applyFormStyle(this);
    setFixedSize(637, 500);
    centreOnScreen(this);

    auto *data = new QGroupBox(QStringLiteral("Токи расчетной схемы:"), this);
    data->setObjectName(QStringLiteral("GroupBox1"));
    data->setGeometry(8, 6, 382, 128);
    rowLabel(QStringLiteral("Номер схемы:"), data, 22);
    rowLabel(QStringLiteral("Номинальный ток ТТ (А/перв):"), data, 48);
    rowLabel(QStringLiteral("Номинальный ток ТТ (А/втор):"), data, 74);
    rowLabel(QStringLiteral("Первичный ток нагрузки (А):"), data, 100);
    m_number = new DbEdit(data);
    m_number->setObjectName(QStringLiteral("DBEdit1"));
    m_primary = new DbComboBox(data);
    m_primary->setObjectName(QStringLiteral("DBComboBox1"));
    m_primary->setFreeTyping(true);
    for (const QString &value : primaryCurrents)
        m_primary->addChoice(value, value);
    m_secondary = new DbComboBox(data);
    m_secondary->setObjectName(QStringLiteral("DBComboBox2"));
    m_secondary->setFreeTyping(true);
    for (const QString &value : secondaryCurrents)
        m_secondary->addChoice(value, value);
    m_load = new DbEdit(data);
    m_load->setObjectName(QStringLiteral("DBEdit2"));
    const std::array<QWidget *, 4> dataControls = {m_number, m_primary, m_secondary, m_load};
    // Rows are 26 pixels apart: the controls land at y 21, 47, 73 and 99, each one pixel above its
    // label.
    for (int i = 0; i < 4; ++i)
        dataControls[i]->setGeometry(238, 21 + 26 * i, 134, 23);

    auto *heading = new QLabel(QStringLiteral("Найди 3 ошибки      в ответах."), this);
    heading->setObjectName(QStringLiteral("Label5"));
    heading->setGeometry(404, 8, 220, 66);
    heading->setWordWrap(true);
    QFont headingFont(QStringLiteral("Times New Roman"));
    headingFont.setPixelSize(29);
    headingFont.setBold(true);
    headingFont.setItalic(true);
    heading->setFont(headingFont);
    QPalette red = heading->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    heading->setPalette(red);

    // Lies over the heading and is created after it, so it covers the heading once shown.
    // FormCreate() shows it in editing mode only.
    m_small = new DbImage(this);
    m_small->setObjectName(QStringLiteral("DBImage2"));
    m_small->setGeometry(398, 6, 231, 128);
    m_small->setToolTip(QStringLiteral("Правильный ответ"));
    m_small->hide();
    connect(m_small, &DbImage::doubleClicked, this, &TFTrToka::DBImage2DblClick);

    m_large = new DbImage(this);
    m_large->setObjectName(QStringLiteral("DBImage1"));
    m_large->setGeometry(8, 142, 442, 310);
    connect(m_large, &DbImage::doubleClicked, this, &TFTrToka::DBImage1DblClick);

    auto *relay = new QGroupBox(QStringLiteral("Введите ток в реле:"), this);
    relay->setObjectName(QStringLiteral("GroupBox2"));
    relay->setGeometry(458, 142, 171, 310);
    const char *const currents[] = {"IA", "IB", "IC", "IO"};
    // Each current takes a band 68 pixels high: for i = 2 the name is at y 153, and the entry and
    // the stored answer are side by side at y 172.
    for (int i = 0; i < 4; ++i) {
        auto *name = new QLabel(QString::fromLatin1(currents[i]), relay);
        name->setObjectName(QStringLiteral("EntryLabel%1").arg(i + 1));
        name->setGeometry(10, 17 + 68 * i, 70, 18);
        auto *entry = new QLineEdit(relay);
        name->setBuddy(entry);
        entry->setObjectName(QStringLiteral("Edit%1").arg(i + 1));
        entry->setGeometry(10, 36 + 68 * i, 70, 24);
        m_entries[i] = entry;
        auto *answer = new DbEdit(relay);
        // DBEdit1 and DBEdit2 are the scheme number and the load current, so the answers are
        // numbered DBEdit3 to DBEdit6.
        answer->setObjectName(QStringLiteral("DBEdit%1").arg(i + 3));
        answer->setGeometry(88, 36 + 68 * i, 72, 24);
        answer->setAlwaysReadOnly(!m_editing);
        QPalette tip = answer->palette();
        tip.setColor(QPalette::Base, tip.color(QPalette::ToolTipBase));
        answer->setPalette(tip);
        answer->hide();
        m_answers[i] = answer;
        // textEdited comes from the user's typing and not from clear() or setText(), so a mark
        // disappears as soon as the judged value is changed by hand.
        connect(entry, &QLineEdit::textEdited, this, [this, i] { clearCheckMark(i); });
    }
    m_checkCaption = new QLabel(relay);
    m_checkCaption->setObjectName(QStringLiteral("CheckCaption"));
    m_checkCaption->setGeometry(10, 276, 151, 28);
    m_checkCaption->setWordWrap(true);
    m_checkCaption->hide();

    auto *help = new QPushButton(QStringLiteral("Справка"), this);
    help->setObjectName(QStringLiteral("BitBtn1"));
    help->setGeometry(8, 464, 82, 28);
    connect(help, &QPushButton::clicked, this, &TFTrToka::BitBtn1Click);
    bindHelpKey(this, [this] { BitBtn1Click(); });

    m_count = new QLineEdit(this);
    m_count->setObjectName(QStringLiteral("Edit5"));
    m_count->setReadOnly(true);
    m_count->setGeometry(96, 467, 44, 22);
    QPalette light = m_count->palette();
    light.setColor(QPalette::Base, QColor(0xF0, 0xF8, 0xFF));
    m_count->setPalette(light);

    m_navigator = new RecordNavigator(this);
    m_navigator->setObjectName(QStringLiteral("DBNavigator1"));
    m_navigator->setHints(navigatorHints);
    m_navigator->setGeometry(146, 464, 236, 28);
    connect(m_navigator, &RecordNavigator::pressed, this,
            [this](RecordNavigator::Button which) { DBNavigator1Click(which); });

    auto *result = new QPushButton(QStringLiteral("Результат"), this);
    result->setObjectName(QStringLiteral("BitBtn2"));
    result->setGeometry(390, 464, 112, 28);
    QPalette maroon = result->palette();
    maroon.setColor(QPalette::ButtonText, QColor(0x80, 0x00, 0x00));
    result->setPalette(maroon);
    connect(result, &QPushButton::clicked, this, &TFTrToka::BitBtn2Click);

    auto *closeButton = new QPushButton(QStringLiteral("Закрыть"), this);
    closeButton->setObjectName(QStringLiteral("BitBtn3"));
    closeButton->setGeometry(510, 464, 119, 28);
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
}

void TFTrToka::FormCreate()
{
    runStep(this, [this] {
        m_connection = openOwnConnection(Connection::TransactionKind::ServerDefault);
        // Ends a transaction that has not been asked for during this interval, so a window left
        // open does not hold one on the server.
        m_connection->setCommitWhenIdle(IdleTransactionMs);
        m_schemes = std::make_unique<Dataset>(*m_connection);
        m_schemes->setTableName(QStringLiteral("TTOKA"));
        // Outside editing mode this also turns off picture loading, because loadPicture() checks
        // the dataset's read-only state.
        m_schemes->setReadOnly(!m_editing);
        m_number->bind(m_schemes.get(), QStringLiteral("N"));
        m_primary->bind(m_schemes.get(), QStringLiteral("TT1"));
        m_secondary->bind(m_schemes.get(), QStringLiteral("TT2"));
        m_load->bind(m_schemes.get(), QStringLiteral("INAG"));
        m_large->bind(m_schemes.get(), schemeColumn);
        m_small->bind(m_schemes.get(), answerColumn);
        for (int i = 0; i < 4; ++i)
            m_answers[i]->bind(m_schemes.get(), currentColumns[i]);
        m_navigator->setDataset(m_schemes.get());
        m_schemes->open();
        m_count->setText(countRows(*m_connection, QStringLiteral("TTOKA")).text);
        m_small->setVisible(m_editing);
        for (DbEdit *answer : m_answers)
            answer->setVisible(m_editing);
    });
}

// Tells whether the current record stores a value for this element. NULL and an empty text both
// count as absent, as does a dataset that is closed or has no rows; the element's entry and answer
// boxes are then kept off the screen.
bool TFTrToka::currentPresent(int element) const
{
    if (!m_schemes || !m_schemes->isActive() || m_schemes->isEmpty())
        return false;
    return !m_schemes->value(currentColumns[element]).toString().isEmpty();
}

// Puts the window back to an unsolved exercise. It has to run after the navigator has moved,
// because currentPresent() reads the record that is current now and so decides which entry boxes
// the new scheme gets.
void TFTrToka::resetScheme()
{
    m_largeColumn = schemeColumn;
    m_large->bind(m_schemes.get(), m_largeColumn);
    m_checkCaption->hide();
    for (int i = 0; i < 4; ++i) {
        clearCheckMark(i);
        m_answers[i]->hide();
        m_entries[i]->clear();
        m_entries[i]->setVisible(currentPresent(i));
    }
}

void TFTrToka::DBNavigator1Click(int button)
{
    // Only the four moves start a fresh exercise; the buttons that insert, delete, edit, post or
    // cancel leave the typed values and the chosen picture as they are.
    switch (button) {
    case RecordNavigator::First:
    case RecordNavigator::Prior:
    case RecordNavigator::Next:
    case RecordNavigator::Last:
        resetScheme();
        break;
    default:
        break;
    }
}

// Can be pressed repeatedly on one scheme: typed values stay in their boxes, and each press judges
// them again.
void TFTrToka::BitBtn2Click()
{
    m_largeColumn = answerColumn;
    m_large->bind(m_schemes.get(), m_largeColumn);
    for (int i = 0; i < 4; ++i)
        m_answers[i]->setVisible(currentPresent(i));
    checkTypedCurrents();
}

// Judges the entries whose current is stored and whose box is on screen, leaving the others out of
// both counts. With IA and IB stored as numbers, IA typed correctly and IB left empty, right is 1
// and judged is 2, so the caption reads "Правильно: 1 из 2".
void TFTrToka::checkTypedCurrents()
{
    int right = 0, judged = 0;
    for (int i = 0; i < 4; ++i) {
        // Comes before the skip and the verdict, so that a red mark from an earlier press does not
        // remain on a value that is right now.
        clearCheckMark(i);
        // isVisible() is also false while the window itself is not shown; nothing is judged then
        // and the caption stays hidden.
        if (!currentPresent(i) || !m_entries[i]->isVisible())
            continue;
        ++judged;
        const QString stored = m_schemes->value(currentColumns[i]).toString();
        if (typedCurrentIsRight(m_entries[i]->text(), stored)) {
            ++right;
            continue;
        }
        QPalette wrong = m_entries[i]->palette();
        wrong.setColor(QPalette::Base, QColor(255, 205, 205));
        wrong.setColor(QPalette::Text, Qt::red);
        m_entries[i]->setPalette(wrong);
        m_entries[i]->setToolTip(QStringLiteral("Правильный ответ: %1").arg(stored));
    }
    m_checkCaption->setText(QStringLiteral("Правильно: %1 из %2").arg(right).arg(judged));
    m_checkCaption->setVisible(judged > 0);
}

void TFTrToka::clearCheckMark(int element)
{
    QLineEdit *entry = m_entries[element];
    // A default-constructed palette drops the widget's own colours, so the box takes the inherited
    // ones again.
    entry->setPalette(QPalette());
    entry->setToolTip({});
}

void TFTrToka::DBImage1DblClick()
{
    loadPicture(m_large);
}

void TFTrToka::DBImage2DblClick()
{
    loadPicture(m_small);
}

// Replaces one picture of the current record and posts it at once, without waiting for the
// navigator's post button. A cancelled choice ends quietly, and a file that cannot be loaded is
// reported and nothing is posted.
void TFTrToka::loadPicture(DbImage *picture)
{
    if (!m_schemes || !m_schemes->isActive() || m_schemes->isReadOnly())
        return;
    const QString file = chooseFile();
    if (file.isEmpty())
        return;
    QString error;
    if (!picture->loadPictureFile(file, &error)) {
        showMessage(this, error);
        return;
    }
    runStep(this, [this] { m_schemes->post(); });
}

QString TFTrToka::chooseFile()
{
    // A chooser that has been set replaces the dialog entirely; like the dialog, it returns an
    // empty name for "no file".
    if (m_chooseFile)
        return m_chooseFile();
    return QFileDialog::getOpenFileName(this, QStringLiteral("Открыть рисунок"), QString(),
                                        pictureFileFilter());
}

void TFTrToka::BitBtn1Click()
{
    showHelpTopic(150);
}

void TFTrToka::closeEvent(QCloseEvent *event)
{
    // When the change is not settled the close is refused, and the window stays with its dataset
    // and connection open.
    if (!settleUnpostedChange(this, m_schemes.get(),
                              QStringLiteral("Изменения схемы не записаны. Записать их?"))) {
        event->ignore();
        return;
    }
    // The dataset goes first because it reads through the connection. Either pointer can still be
    // null if FormCreate() stopped before making it.
    runStep(this, [this] {
        if (m_schemes)
            m_schemes->close();
        if (m_connection)
            m_connection->close();  // commits what was posted
    });
    event->accept();
}
