#pragma once

#include "data/Connection.h"
#include "data/Dataset.h"
#include "data/Statement.h"

#include <QObject>

struct Settings;

// The main window's database: the main connection with its one read-committed, no-wait
// transaction (every post and delete committed at once, the rest when the last view closes and on
// disconnect), the question view ordered
// by ID and the catalogue view of TARVO_T ordered by FAIL.
class MainDatabase : public QObject {
    Q_OBJECT
public:
    explicit MainDatabase(QObject *parent = nullptr);

    Connection &connection() { return m_connection; }
    Dataset &questions() { return m_questions; }
    Dataset &catalogue() { return m_catalogue; }

    // Connects to the settings' location with their account and opens the question view on the
    // table (read-only) and the catalogue view (writable).
    void open(const Settings &settings, const QString &questionTable);
    // The two halves of open(). attach() may run on another thread while no view is open and
    // nothing else uses this object.
    void attach(const Settings &settings);
    void openViews(const QString &questionTable);
    // Posts what either view has in edit or insert state.
    void postPendingEdits();
    // Refuses a name that cannot be a table before anything closes; posts a pending edit, closes
    // the question view, disconnects (committing), and connects again with the question view on
    // the other table; the catalogue view is opened again as well.
    void reopenQuestions(const QString &questionTable);
    // Each view in turn has its pending edit posted, is closed, given the setting and opened again.
    void setQuestionsReadOnly(bool readOnly);
    void setCatalogueReadOnly(bool readOnly);
    void setViewsReadOnly(bool readOnly);
    // Attaches again, with the views that were open, when the settings name another account than
    // the one attached: a classroom seat works as the editor only while editing is unlocked.
    void followAccount(const Settings &settings);
    RowCount countRows(const QString &tableName);
    // Closes the views and disconnects, which commits.
    void close();

private:
    static void reopenWith(Dataset &view, bool readOnly);

    Connection m_connection;
    Dataset m_questions{m_connection};
    Dataset m_catalogue{m_connection};
};
