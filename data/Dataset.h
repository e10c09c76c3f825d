#pragma once

#include <QAbstractTableModel>
#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

class Connection;
class RowConflict;
enum class RowState;

// A table opened for browsing and editing, like the desktop platform's table dataset. Rows are
// addressed by RDB$DB_KEY; blob columns are read when their row becomes current and kept in a
// small cache. Text values are QString, binary blobs QByteArray, NULL an invalid QVariant.
class Dataset : public QAbstractTableModel {
    Q_OBJECT
public:
    enum class State { Inactive, Browse, Edit, Insert };

    explicit Dataset(Connection &connection, QObject *parent = nullptr);
    ~Dataset() override;

    Connection &connection() const { return m_connection; }

    // Settings; they take effect at the next open().
    void setTableName(const QString &name);  // checked and upper-cased
    QString tableName() const;
    void setOrderBy(const QString &field);   // e.g. "ID"; empty: the server's order
    QString orderBy() const;
    void setFilter(const QString &rowCondition);  // used as the select's WHERE; empty: all rows
    // A row condition that only names whole numbers of one field ("NOM=7or NOM =3"): filter()
    // gives its text, but the rows are picked as they arrive, by the field read as a whole number,
    // instead of the server comparing every row with each number in turn.
    void setFilter(const QString &rowCondition, const QString &numberField, const QSet<int> &numbers);
    QString filter() const;
    void setReadOnly(bool readOnly);
    bool isReadOnly() const;

    // Reads keys and short columns of the first rows (the rest as they are needed: moving,
    // counting, a grid's fetchMore, before a change or a commit); the first row becomes current.
    void open();
    void close();   // an unposted change is lost, as on the platform
    bool isActive() const;
    void refresh(); // close and open, keeping nothing

    State state() const;
    int recordCount() const;  // reads every remaining row first
    int currentRow() const;  // -1 when empty
    bool isEmpty() const;
    bool isBof() const;
    bool isEof() const;

    // Moving posts a row in edit or insert state first.
    void first();
    void prior();
    void next();
    void last();
    void moveTo(int row);
    // First row in order whose field begins with the text, ignoring letter case; the current row
    // stays when none does.
    bool locate(const QString &field, const QString &prefix);

    // Every post and delete is committed at once (see Connection::commitChange). A row is read
    // again when editing starts; a post or delete of a row that another seat changed or deleted
    // since is refused with DatabaseError, and the view then shows what is stored.
    void insert();  // a new empty row in insert state at the current position; once posted it moves to its place in order
    void edit();    // refused with DatabaseError when read-only
    void post();    // text cut to the declared width
    void cancel();
    void remove();  // deletes the current row

    QStringList fieldNames() const;
    int fieldIndex(const QString &field) const;
    bool isBlobField(const QString &field) const;
    bool isBinaryField(const QString &field) const;
    int fieldWidth(const QString &field) const;  // characters; 0 for blobs and numbers

    // Current row, or the edit buffer while editing or inserting.
    QVariant value(const QString &field) const;
    // Puts the row into edit state first when it is browsing.
    void setValue(const QString &field, const QVariant &value);
    bool isModified() const;

    // Model view of the rows (for grids); blob cells are not shown.
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;
    // Reads the rows not read yet; the connection calls it before its transaction ends.
    void fetchAll();

    // For the connection, when it attaches anew: the prepared queries and the cursor of the old
    // attachment go; true when rows were still unread, and the view must then be read again.
    bool dropServerHandles();
    // Reads the view again at the row it showed, keeping an edit in progress.
    void reopenKeepingPlace();

    // How many blob values were fetched from the server so far, for showing or for checking a row
    // (for tests and benchmarks).
    qint64 blobReads() const;

signals:
    void afterOpen();
    void afterClose();
    void afterScroll();       // the current row changed
    void afterInsert();
    void afterEdit();
    void beforePost();        // controls that keep their value to themselves until the post hand it over
    void afterPost();
    void afterCancel();
    void afterDelete();
    void stateChanged(Dataset::State state);
    void currentValuesChanged();  // a value of the current row or buffer changed, or another row became current

private:
    // The row's image (see RowConflict); empty when no row has the key.
    QVariantList readRow(const QByteArray &key, bool lock);
    QVariantList shownValues() const;  // the current row as the view holds it, blobs included
    QVariantList shownImage() const;   // the current row's image as its blobs were read; empty: unknown
    QVariant blobContents(int field, const QVariant &id);
    // The check of the open table's rows, reading blobs through blobContents.
    RowConflict conflictCheck();
    [[noreturn]] void refuseStaleRow(RowState found, const QVariantList &fresh, const QVariantList &image,
                                     const QString &whatFailed);
    void showFreshRow(const QVariantList &fresh, const QVariantList &image);
    void takeShortValues(const QVariantList &image);  // of the current row, as read again
    void dropGoneRow();
    // Removes the row at `at` (row key `key`) from the view with its cached blobs, and moves to the
    // row that takes its place.
    void takeOutRow(int at, const QByteArray &key);
    void placeInOrder();
    bool fetchRows(int count);  // -1: all
    void makeCurrent(int row);
    void loadCurrentBlobs();
    void scrollTo(int row);
    void checkActive() const;
    void checkWritable() const;
    int checkedField(const QString &field) const;

    struct Private;
    Connection &m_connection;
    std::unique_ptr<Private> d;
};
