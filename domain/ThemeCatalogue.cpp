/*
 * Keeps the rows of the theme catalogue in step with the question tables they name. Creation
 * writes both under one savepoint and one commit, while deletion commits the row first and drops
 * the table in a later transaction. A table left behind by a deletion is found by comparing the
 * database's system tables with the catalogue. Names are checked before they are joined into DDL
 * text, since a statement parameter cannot stand for a table name, and tableKind guards both
 * drops.
 */
#include "domain/ThemeCatalogue.h"

#include "data/BeforeIrreversibleChange.h"
#include "data/Connection.h"
#include "data/DatabaseError.h"
#include "data/Dataset.h"
#include "data/Identifier.h"
#include "data/ProgramState.h"
#include "data/Schema.h"
#include "data/Statement.h"

#include <QtDebug>

namespace {

const QString emptyEntriesMessage =
    QStringLiteral("Вы не ввели название таблицы или название темы вопросов !");

// The new theme's two steps run inside a savepoint of the main transaction, so that undoing them
// leaves whatever else the transaction holds; the catalogue's post waits for the step's commit.
class ThemeStep {
public:
    // The hold is taken before the savepoint is set, because a commit would end the transaction
    // and the savepoint with it. If setting the savepoint throws, this destructor does not run and
    // no rollback is tried, but the hold is still destroyed.
    explicit ThemeStep(Connection &connection) : m_connection(connection), m_hold(connection)
    {
        Statement(m_connection, QStringLiteral("SAVEPOINT MEROVALIX_THEME")).execute();
    }
    // Undoes the step on every way out that did not reach a successful commit. Members are
    // destroyed after this body, so the hold still stands while the rollback runs; the catch keeps
    // a DatabaseError from leaving a destructor, which would end the program.
    ~ThemeStep()
    {
        if (m_finished)
            return;
        try {
            Statement(m_connection, QStringLiteral("ROLLBACK TO SAVEPOINT MEROVALIX_THEME")).execute();
        } catch (const DatabaseError &) {
            // The transaction is gone with its savepoint; there is nothing left to undo.
        }
    }
    void commit()
    {
        m_connection.commit();
        // Set only after the commit has returned: if it throws, the flag stays false and the
        // destructor still rolls back.
        m_finished = true;
    }

private:
    Connection &m_connection;
    Connection::CommitHold m_hold;
    bool m_finished = false;
};

struct ColumnKind {
    const char *name;
    int type;      // RDB$FIELD_TYPE: 37 varchar, 261 blob
    int subType;   // blobs: 1 text, 0 binary
    int length;    // varchar: characters
};

// The layout that the creating statement gives a question table, in column order.
const ColumnKind questionLayout[] = {
    {"ID", 37, 0, 16},       {"NOM", 37, 0, 8},       {"VOPROS", 261, 1, 0},
    {"OTVET1", 261, 1, 0},   {"OTVET2", 261, 1, 0},   {"OTVET3", 261, 1, 0},
    {"OTVET4", 261, 1, 0},   {"AUTOR", 37, 0, 128},   {"OT1", 37, 0, 16},
    {"OT2", 37, 0, 16},      {"OT3", 37, 0, 16},      {"OT4", 37, 0, 16},
    {"BOOLG", 37, 0, 1},     {"IMAG", 261, 0, 0},
};

} // namespace

TableKind tableKind(Connection &connection, const QString &table)
{
    Statement relation(connection, QStringLiteral(
        "select coalesce(rdb$system_flag, 0), rdb$view_blr is null from rdb$relations "
        "where rdb$relation_name = ?"));
    relation.execute({table});
    if (relation.rows().isEmpty())
        return TableKind::Missing;
    const QVariantList &found = relation.rows().first();
    // Column 0 is the system flag and column 1 tells whether the relation has no view definition,
    // so system tables and views end here as Other.
    if (found.at(0).toInt() != 0 || !found.at(1).toBool())
        return TableKind::Other;

    Statement columns(connection, QStringLiteral(
        "select trim(rf.rdb$field_name), f.rdb$field_type, coalesce(f.rdb$field_sub_type, 0), "
        "coalesce(f.rdb$character_length, 0) "
        "from rdb$relation_fields rf join rdb$fields f on f.rdb$field_name = rf.rdb$field_source "
        "where rf.rdb$relation_name = ? order by rf.rdb$field_position"));
    columns.execute({table});
    const QList<QVariantList> &rows = columns.rows();
    // The count is compared first, which also keeps the index below within the 14 entries of
    // questionLayout.
    if (rows.size() != int(std::size(questionLayout)))
        return TableKind::Other;
    for (int i = 0; i < rows.size(); ++i) {
        const ColumnKind &want = questionLayout[i];
        const QVariantList &have = rows.at(i);
        // Subtype counts only for blobs and length only for varchars: an ID of 20 characters
        // instead of 16 makes the table Other, while the length read for VOPROS is ignored. Column
        // order counts too, as row i is compared with entry i.
        const bool same = have.at(0).toString() == QLatin1String(want.name)
            && have.at(1).toInt() == want.type
            && (want.type != 261 || have.at(2).toInt() == want.subType)
            && (want.type != 37 || have.at(3).toInt() == want.length);
        if (!same)
            return TableKind::Other;
    }
    return TableKind::QuestionTable;
}

namespace {

// After the savepoint was rolled back the view may still show a row that is gone, or miss one.
void refreshAfterUndo(Dataset &catalogue)
{
    try {
        catalogue.refresh();
    } catch (const DatabaseError &) {
        // The error that undid the step is the one to report.
    }
}

} // namespace

QString newThemeRefusal(const QString &tableName, const QString &title)
{
    if (tableName.isEmpty() || title.isEmpty())
        return emptyEntriesMessage;
    try {
        checkedTableName(tableName);
    } catch (const DatabaseError &refusal) {
        return refusal.message();
    }
    return {};
}

void postThemeRow(Dataset &catalogue, const QString &tableName, const QString &title, const QString &id)
{
    catalogue.insert();
    catalogue.setValue(QStringLiteral("FAIL"), checkedTableName(tableName));
    catalogue.setValue(QStringLiteral("TEMA"), title.left(64));
    catalogue.setValue(QStringLiteral("ID"), id);
    catalogue.post();
}

QString createTheme(Connection &connection, Dataset &catalogue, const QString &tableName,
                    const QString &title, const std::function<QString()> &makeId)
{
    const QString refusal = newThemeRefusal(tableName, title);
    if (!refusal.isEmpty())
        return refusal;
    // One checked spelling serves both the FAIL value and the CREATE statement, so the row and its
    // table cannot differ in name.
    const QString table = checkedTableName(tableName);

    try {
        ThemeStep step(connection);
        postThemeRow(catalogue, table, title, makeId());
        // Firebird does part of the work of DDL only at commit, so a failure to create the table
        // may first show in step.commit(), which is why that call stands inside the try as well.
        Statement(connection, questionTableCreateStatement(table)).execute();
        step.commit();
    } catch (const DatabaseError &) {
        // By now unwinding has destroyed the step, so its rollback has been tried. A row still
        // being entered is cancelled before the refresh reads the catalogue again.
        if (catalogue.state() == Dataset::State::Insert || catalogue.state() == Dataset::State::Edit)
            catalogue.cancel();
        refreshAfterUndo(catalogue);
        throw;
    }
    return {};
}

QString deleteCurrentTheme(Connection &connection, Dataset &catalogue, Dataset *questionView,
                           const std::function<void(ThemeDeletionStep)> &afterStep)
{
    const QString name = catalogue.isEmpty()
        ? QString() : catalogue.value(QStringLiteral("FAIL")).toString().trimmed();
    QString table;
    try {
        table = checkedTableName(name);
    } catch (const DatabaseError &refusal) {
        return refusal.message();
    }
    if (table == DefaultQuestionTable)
        return QStringLiteral("Таблицу %1 удалить нельзя: это основная тема вопросов программы.").arg(table);
    const bool shown = table == programState().currentQuestionTable.toUpper()
        || (questionView && table == questionView->tableName().toUpper());
    if (shown)
        return QStringLiteral("Таблицу %1 удалить нельзя: её вопросы сейчас открыты в главном окне. "
                              "Выберите в главном окне другую тему.").arg(table);
    // Missing is not refused: the row of a theme whose table is already gone can still be deleted,
    // and the function then returns after the row's commit.
    const TableKind kind = tableKind(connection, table);
    if (kind == TableKind::Other)
        return QStringLiteral("Таблица %1 не является таблицей вопросов и удалена не будет.").arg(table);
    const auto reached = [&](ThemeDeletionStep step) {
        if (afterStep)
            afterStep(step);
    };
    beforeIrreversibleChange(QStringLiteral("перед удалением темы %1").arg(table));

    // First the catalogue row, committed: from then on the theme is not listed, and a crash
    // leaves at most a table that nobody lists, which the themes window drops later.
    {
        Connection::CommitHold hold(connection);
        catalogue.remove();
        reached(ThemeDeletionStep::RowDeleted);
    }
    connection.commitChange();
    reached(ThemeDeletionStep::RowCommitted);
    if (kind == TableKind::Missing)
        return {};

    if (questionView && (questionView->state() == Dataset::State::Edit
                         || questionView->state() == Dataset::State::Insert))
        questionView->post();
    if (questionView)
        questionView->close();
    try {
        Statement(connection, QStringLiteral("DROP TABLE ") + table).execute();
        reached(ThemeDeletionStep::TableDropped);
        connection.commit();
    } catch (const DatabaseError &error) {
        // Only the second transaction is undone here; the row's deletion was committed earlier and
        // stays. The view is opened again before the error goes on, and the new message says what
        // remains while keeping the server's details.
        connection.rollbackQuietly();
        if (questionView && !questionView->isActive())
            questionView->open();
        throw DatabaseError(QStringLiteral("Тема удалена из списка, но её таблицу %1 удалить сейчас не удалось; "
                                           "она будет удалена при следующем открытии окна тем.\n\n%2")
                                .arg(table, error.message()),
                            error.details());
    }
    reached(ThemeDeletionStep::TableCommitted);
    if (questionView)
        questionView->open();
    return {};
}

QStringList dropUnlistedQuestionTables(Connection &connection, const QString &shownTable)
{
    Statement unlisted(connection, QStringLiteral(
        "select trim(r.rdb$relation_name) from rdb$relations r "
        "where coalesce(r.rdb$system_flag, 0) = 0 and r.rdb$view_blr is null and not exists "
        "(select 1 from TARVO_T t where upper(trim(t.FAIL)) = trim(r.rdb$relation_name))"));
    unlisted.execute();
    QStringList dropped;
    for (const QVariantList &row : unlisted.rows()) {
        const QString name = row.at(0).toString();
        // The plain-identifier test comes first because the name is joined unquoted into the DROP
        // text. tableKind comes last since it queries the database for each name that gets that
        // far; an unlisted table with another layout is left alone.
        if (!isPlainIdentifier(name) || name == DefaultQuestionTable
            || name == shownTable.trimmed().toUpper() || tableKind(connection, name) != TableKind::QuestionTable)
            continue;
        try {
            Statement(connection, QStringLiteral("DROP TABLE ") + name).execute();
            // Each drop has its own commit, so a failure rolls back that table alone and the names
            // already in the list stay dropped.
            connection.commit();
            dropped.append(name);
        } catch (const DatabaseError &error) {
            // Another seat may still use it; it is tried again the next time.
            qWarning().noquote() << "Unlisted table" << name << "was not dropped:" << error.details();
            connection.rollbackQuietly();
        }
    }
    return dropped;
}
