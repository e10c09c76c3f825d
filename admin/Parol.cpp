/*
 * Asks for the editing password and records the outcome in the shared programState(). FormCreate
 * locks editing and, where the password is kept in PSWRD, opens that table on the dialog's own
 * connection; a seat that edits through the server account opens nothing and has editorAccepts try
 * the password. OKBtnClick takes up to two presses: the first checks the password and unlocks, and
 * with the change box ticked a second stores the new one. m_confirmed marks the point between
 * them.
 */
#include "admin/Parol.h"

#include "admin/EditorAccount.h"
#include "admin/PasswordHash.h"
#include "data/Dataset.h"
#include "data/DatabaseError.h"
#include "data/OwnConnection.h"
#include "data/ProgramState.h"
#include "data/Settings.h"
#include "widgets/ErrorBox.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

QString wrongPasswordMessage()
{
    return QStringLiteral("    ПАРОЛЬ  ВВЕДЕН  НЕПРАВИЛЬНО   !    ");
}

TPasswordDlg::TPasswordDlg(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("PasswordDlg"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Пароль БД"));
    setFixedSize(355, 100);
    QFont font(QStringLiteral("System"));
    font.setPixelSize(13);
    font.setBold(true);
    setFont(font);
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, QColor(0, 0, 128));
    palette.setColor(QPalette::ButtonText, QColor(0, 0, 128));
    palette.setColor(QPalette::Text, QColor(0, 0, 128));
    setPalette(palette);

    Label1 = new QLabel(QStringLiteral("Введите пароль:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(10, 6, 240, 20);
    Password = new QLineEdit(this);
    Password->setObjectName(QStringLiteral("Password"));
    Password->setEchoMode(QLineEdit::Password);
    Password->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));  // "*"
    Password->setGeometry(10, 28, 245, 26);
    OKBtn = new QPushButton(QStringLiteral("Ввод"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setGeometry(266, 28, 80, 26);
    OKBtn->setDefault(true);
    OKBtn->setAutoDefault(true);
    CheckBox1 = new QCheckBox(QStringLiteral("Изменить пароль"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setGeometry(10, 66, 240, 24);
    CancelBtn = new QPushButton(QStringLiteral("Отмена"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setGeometry(266, 66, 80, 26);
    CancelBtn->setAutoDefault(false);

    connect(OKBtn, &QPushButton::clicked, this, &TPasswordDlg::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &TPasswordDlg::CancelBtnClick);

    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    FormCreate();
}

TPasswordDlg::~TPasswordDlg()
{
    // Finds nothing left to do after done, which has already cleared both pointers.
    releaseDatabase();
}

void TPasswordDlg::done(int result)
{
    releaseDatabase();
    QDialog::done(result);
}

void TPasswordDlg::releaseDatabase()
{
    // The table goes before the connection it was built on. Left as a child of the dialog, it
    // would be deleted only after m_connection, since members are destroyed before QObject
    // children.
    if (m_passwords) {
        m_passwords->close();
        delete m_passwords;
        m_passwords = nullptr;
    }
    if (m_connection) {
        runStep(parentWidget(), [this] { m_connection->close(); });
        m_connection.reset();
    }
}

bool TPasswordDlg::ask(QWidget *parent)
{
    auto *dialog = new TPasswordDlg(parent);
    dialog->exec();  // frees itself on closing
    // The dialog is gone by now, so the answer comes from the shared state.
    return programState().editingUnlocked;
}

void TPasswordDlg::FormCreate()
{
    const bool unlockedBefore = programState().editingUnlocked;
    programState().lockEditing();
    m_seat = Settings::current();
    // A classroom seat may not read the password table: the server judges the password instead.
    if (!m_seat.editsThroughServerAccount()) {
        runStep(parentWidget(), [this] {
            m_connection = openOwnConnection(Connection::TransactionKind::ServerDefault);
            m_passwords = new Dataset(*m_connection, this);
            m_passwords->setTableName(QStringLiteral("PSWRD"));
            m_passwords->open();
        });
    }
    CheckBox1->setChecked(false);
    if (!unlockedBefore)
        Label1->setText(QStringLiteral("Ведите пароль:"));
    Password->clear();
    Password->setFocus();
    m_confirmed = false;
}

QString TPasswordDlg::storedPassword() const
{
    // If opening failed in FormCreate, the table is null or inactive; throwing lets the caller
    // tell this from an empty PSWRD, which gives an empty text.
    if (!m_passwords || !m_passwords->isActive())
        throw DatabaseError(QStringLiteral("Таблица паролей PSWRD не открыта."));
    if (m_passwords->isEmpty())
        return {};
    m_passwords->first();
    return m_passwords->value(QStringLiteral("PSWRD")).toString();
}

void TPasswordDlg::storeNewPassword(const QString &candidate)
{
    if (!m_passwords || !m_passwords->isActive())
        throw DatabaseError(QStringLiteral("Таблица паролей PSWRD не открыта."));
    // Reached only once a non-empty stored value has matched, so there is a first row to edit.
    m_passwords->first();
    m_passwords->edit();
    m_passwords->setValue(QStringLiteral("PSWRD"), passwordStoredForm(candidate));
    m_passwords->post();
}

void TPasswordDlg::OKBtnClick()
{
    const QString typed = Password->text();
    const QString candidate = passwordCandidate(typed);
    if (CheckBox1->isChecked() && m_confirmed) {
        if (m_seat.editsThroughServerAccount()) {
            QString refusal;
            // The settings are read anew because m_seat was taken while editing was locked, and
            // the first press has since set the editor's password. The typed text goes in without
            // the suffix, which changeEditorPassword adds for PSWRD itself.
            if (!runStep(this, [&] { refusal = changeEditorPassword(Settings::current(), typed); }))
                return;
            if (!refusal.isEmpty()) {
                showMessage(this, refusal);
                return;
            }
            // The server now expects the new password, so the one kept in the program state must
            // follow.
            programState().editorPassword = typed;
            accept();
            return;
        }
        if (runStep(this, [&] { storeNewPassword(candidate); }))
            accept();
        return;
    }
    if (programState().editingUnlocked)
        return;
    bool accepted = false;
    if (m_seat.editsThroughServerAccount()) {
        if (!runStep(this, [&] { accepted = editorAccepts(m_seat, typed); }))
            return;
    } else {
        QString stored;
        if (!runStep(this, [&] { stored = storedPassword(); }))
            return;
        // An empty stored value is never accepted. After a match with a clear value, the
        // replacement below has to succeed before editing is unlocked: if the write fails, the
        // method returns with the dialog open and editing still locked.
        accepted = !stored.isEmpty() && passwordMatches(stored, candidate);
        // A clear value of an older version works once: it is replaced by its hash at once.
        if (accepted && !isPasswordHash(stored) && !runStep(this, [&] { storeNewPassword(candidate); }))
            return;
    }
    // One try per opening: a wrong password closes the dialog, and editing stays locked as
    // FormCreate left it.
    if (!accepted) {
        showMessage(this, wrongPasswordMessage());
        Password->clear();
        reject();
        return;
    }
    programState().editingUnlocked = true;
    if (m_seat.editsThroughServerAccount())
        programState().editorPassword = typed;
    m_confirmed = true;
    if (!CheckBox1->isChecked()) {
        accept();
        return;
    }
    Label1->setText(QStringLiteral("Ведите новый пароль:"));
    Password->clear();
    Password->setFocus();
}

void TPasswordDlg::CancelBtnClick()
{
    // Locks again even when the first press had succeeded, so cancelling the new password also
    // gives up the access just gained.
    programState().lockEditing();
    reject();
}

void TPasswordDlg::keyPressEvent(QKeyEvent *event)
{
    // Escape is the "Отмена" button, as on the dialogs this program always had.
    if (event->key() == Qt::Key_Escape) {
        // QDialog's own handling would only reject, leaving editing unlocked after a confirmed
        // first press.
        CancelBtnClick();
        return;
    }
    QDialog::keyPressEvent(event);
}
