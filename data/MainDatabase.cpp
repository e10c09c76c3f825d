/*
 * Runs the main window's two views over one shared connection. Opening attaches first, checks that
 * the database belongs to the program, and only then opens the views. Any later change of table,
 * access or account follows one order: post pending edits, close, change the setting, open again.
 * Because the views share the connection, disconnecting affects both of them.
 */
#include "data/MainDatabase.h"

#include "data/DatabaseError.h"
#include "data/DatabaseFileProblem.h"
#include "data/Identifier.h"
#include "data/ProgramDatabase.h"
#include "data/Settings.h"

MainDatabase::MainDatabase(QObject *parent)
    : QObject(parent)
{
    m_connection.setTransactionKind(Connection::TransactionKind::ReadCommittedNowait);
    m_connection.setCommitWhenLastDatasetCloses(true);
    m_connection.setCommitWhenIdle(IdleTransactionMs);
    m_questions.setOrderBy(QStringLiteral("ID"));
    m_questions.setReadOnly(true);
    m_catalogue.setTableName(QStringLiteral("TARVO_T"));
    m_catalogue.setOrderBy(QStringLiteral("FAIL"));
}

void MainDatabase::open(const Settings &settings, const QString &questionTable)
{
    m_questions.setTableName(questionTable);  // a name that cannot be a table is refused before connecting
    attach(settings);
    openViews(questionTable);
}

void MainDatabase::attach(const Settings &settings)
{
    m_connection.close();
    setLocationAndAccount(m_connection, settings);
    attachToRunDatabase(m_connection);
    // A refused database must not stay attached, so the connection is closed before the error goes
    // on to the caller.
    try {
        requireProgramDatabase(m_connection);
    } catch (const DatabaseError &) {
        m_connection.close();
        throw;
    }
}

void MainDatabase::openViews(const QString &questionTable)
{
    // Repeated from open() because this half can also be called on its own after attach().
    m_questions.setTableName(questionTable);
    m_questions.open();
    m_catalogue.open();
}

void MainDatabase::postPendingEdits()
{
    // If the first view's post throws, the second is not tried and the error reaches the caller,
    // so nothing is closed over unsaved input.
    for (Dataset *view : {&m_questions, &m_catalogue}) {
        if (view->state() == Dataset::State::Edit || view->state() == Dataset::State::Insert)
            view->post();
    }
}

void MainDatabase::reopenQuestions(const QString &questionTable)
{
    // A name that cannot be a table is refused while everything is still open.
    const QString table = checkedTableName(questionTable);
    postPendingEdits();
    m_questions.close();
    m_connection.close();
    m_questions.setTableName(table);
    m_questions.setOrderBy(QStringLiteral("ID"));
    m_connection.open();
    m_questions.open();
    // The disconnect above ended this view too, though only the question view was closed by name.
    m_catalogue.open();
}

void MainDatabase::reopenWith(Dataset &view, bool readOnly)
{
    // Posting comes first: if it throws, the view is still open with its old access setting.
    if (view.state() == Dataset::State::Edit || view.state() == Dataset::State::Insert)
        view.post();
    view.close();
    view.setReadOnly(readOnly);
    view.open();
}

void MainDatabase::setQuestionsReadOnly(bool readOnly)
{
    reopenWith(m_questions, readOnly);
}

void MainDatabase::setCatalogueReadOnly(bool readOnly)
{
    reopenWith(m_catalogue, readOnly);
}

void MainDatabase::setViewsReadOnly(bool readOnly)
{
    setQuestionsReadOnly(readOnly);
    setCatalogueReadOnly(readOnly);
}

void MainDatabase::followAccount(const Settings &settings)
{
    // Only user and role are compared; a different password or location alone does not cause a new
    // attachment.
    if (!m_connection.isOpen()
        || (m_connection.user() == settings.user && m_connection.role() == settings.role))
        return;
    postPendingEdits();
    // Remembered before the disconnect, after which the views no longer tell whether they were
    // open.
    const bool questionsOpen = m_questions.isActive();
    const bool catalogueOpen = m_catalogue.isActive();
    m_connection.close();
    setLocationAndAccount(m_connection, settings);
    m_connection.open();
    if (questionsOpen)
        m_questions.open();
    if (catalogueOpen)
        m_catalogue.open();
}

RowCount MainDatabase::countRows(const QString &tableName)
{
    // The leading :: selects the free function; without it the name would resolve to this member.
    return ::countRows(m_connection, tableName);
}

void MainDatabase::close()
{
    m_connection.close();
}
