/*
 * Drives backupDatabase, restoreBackup and checkDatabase on database files in one temporary
 * directory, and runs the merovalix-backup tool and gbak as child processes. initTestCase builds a
 * demo database once, and the tests take it as their source; a test that needs to write into a
 * database copies the file first. Restored copies are judged by contents(), which turns a database
 * into comparable text. The directory lives for the whole run, so each test keeps to file names of
 * its own, because backups and restores refuse a target that exists.
 */
#include "backup/BackupService.h"
#include "backup/TableProgress.h"
#include "backup/Validation.h"
#include "data/Connection.h"
#include "data/DatabaseError.h"
#include "data/Statement.h"
#include "support/TestEnvironment.h"
#include "demo/DemoDatabase.h"

#include <QAtomicInt>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QtEndian>
#include <algorithm>
#include <memory>

namespace {

const ServerAccount account{QStringLiteral("SYSDBA"), {}};

// Hands the caller an owned connection that is already open. The database and account are set
// first because open() uses them; callers close it themselves when the file must be free for the
// next step.
std::unique_ptr<Connection> attach(const QString &path)
{
    auto connection = std::make_unique<Connection>();
    connection->setDatabase(path);
    connection->setAccount(QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
    connection->open();
    return connection;
}

// Every user table's rows as sorted lines, blobs by content: two databases hold the same data
// exactly when these are equal, whatever order the rows lie in.
QMap<QString, QStringList> contents(const QString &path)
{
    const std::unique_ptr<Connection> connection = attach(path);
    // The system flag leaves out Firebird's own tables and the empty view definition leaves out
    // views, whose rows would only repeat those of their tables. TRIM is needed because the
    // catalogue pads names with spaces.
    Statement tables(*connection, QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS "
                                                 "WHERE RDB$SYSTEM_FLAG = 0 AND RDB$VIEW_BLR IS NULL"));
    tables.execute();
    QMap<QString, QStringList> result;
    for (const QVariantList &table : tables.rows()) {
        const QString name = table.first().toString();
        // The name goes into the SQL unquoted, so this works for tables with plain upper-case
        // names; a name that needs quotes would make the statement fail.
        Statement rows(*connection, QStringLiteral("SELECT * FROM ") + name);
        rows.execute();
        QStringList lines;
        for (const QVariantList &row : rows.rows()) {
            QStringList values;
            // NULL gets a marker of its own so that it differs from an empty string, and bytes
            // become hex, so that the two bytes "AB" read 4142 and binary data cannot be mangled
            // by text conversion.
            for (const QVariant &value : row)
                values.append(!value.isValid() ? QStringLiteral("<null>")
                              : value.typeId() == QMetaType::QByteArray ? QString::fromLatin1(value.toByteArray().toHex())
                                                                        : value.toString());
            // A control character between the values keeps column borders visible: "a","bc" and
            // "ab","c" would be the same line without it.
            lines.append(values.join(u'\x1f'));
        }
        // Sorting hides the row order, which a SELECT without ORDER BY does not fix, but keeps
        // duplicates, so a lost twin row still makes the lists differ.
        std::sort(lines.begin(), lines.end());
        result.insert(name, lines);
    }
    connection->close();
    return result;
}

// Writes rows numbered from up to from + count - 1, so (1, 5) gives 1 to 5. Each row is committed
// by itself, which lets another connection see the journal grow one whole row at a time.
void addJournalRows(Connection &connection, int from, int count)
{
    Statement insert(connection, QStringLiteral("INSERT INTO REZULTAT (REG_NOM, FAMILIYA, NACHALO, ZADANO, STATUS) "
                                                "VALUES (?, 'Иванов', CURRENT_TIMESTAMP, 10, 'Завершён')"));
    for (int number = from; number < from + count; ++number) {
        insert.execute({QString::number(number)});
        connection.commit();
    }
}

// Returns the tool's exit code, or -1 when it could not be started, ran past two minutes or
// crashed. Error output is merged into the ordinary output; after a timeout the caller's buffer
// keeps what it held before.
int runTool(const QStringList &arguments, QByteArray *output = nullptr)
{
    QProcess tool;
    tool.setProcessChannelMode(QProcess::MergedChannels);
    tool.start(binaryDirectory() + QStringLiteral("/merovalix-backup"), arguments);
    // Ends the tool's standard input, so a read from it meets end of file instead of waiting for
    // typing until the timeout.
    tool.closeWriteChannel();
    if (!tool.waitForFinished(120000))
        return -1;
    if (output)
        *output = tool.readAll();
    // The exit code means something only after a normal exit, so a crash is mapped to -1 here.
    return tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1;
}

// Puts the user option before the caller's arguments and needs gbak on the search path. A result
// of -1 means it did not start or did not finish in time; for other failures its own messages go
// to the test log.
int runGbak(const QStringList &arguments)
{
    QProcess gbak;
    gbak.setProcessChannelMode(QProcess::MergedChannels);
    gbak.start(QStringLiteral("gbak"), QStringList{QStringLiteral("-user"), QStringLiteral("SYSDBA")} + arguments);
    if (!gbak.waitForFinished(120000))
        return -1;
    if (gbak.exitCode() != 0)
        qWarning().noquote() << gbak.readAll();
    return gbak.exitCode();
}

// Overwrites the data pages of the table (page type 5, relation id at byte 20) after their headers.
int damageDataPages(const QString &path, int relationId)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return 0;
    // Pages are found purely by offset, so the database must have pages of this size: page 3
    // starts at 24576. With another size the bytes looked at would not be page headers.
    const qint64 pageSize = 8192;
    int damaged = 0;
    // The condition stops before an incomplete page at the end of the file, which keeps the reads
    // of byte 0 and bytes 20 and 21 inside the buffer.
    for (qint64 offset = 0; offset + pageSize <= file.size(); offset += pageSize) {
        file.seek(offset);
        const QByteArray page = file.read(pageSize);
        // The id is two bytes with the low one first, so 0x84 0x00 is relation 132, whatever the
        // byte order of the machine running the test.
        if (page.at(0) == 5 && qFromLittleEndian<quint16>(page.constData() + 20) == relationId) {
            // Writing starts at byte 16, so the page type in byte 0 survives and the page still
            // passes for a data page, while the relation id at byte 20 is overwritten with the
            // rest.
            file.seek(offset + 16);
            file.write(QByteArray(int(pageSize - 16), char(0xA5)));
            ++damaged;
        }
    }
    // Zero means that no page matched or that the file did not open; the caller checks for it so
    // that it never tests an undamaged file.
    return damaged;
}

} // namespace

// Backups in Firebird's own format: what goes in comes out, the stock tools read ours and we read
// theirs, and a bad backup or a damaged page is told in Russian.
class BackupTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_demo;  // demo themes, pictures, tips, exercises and a few journal rows; not changed by tests

    QString path(const QString &name) const { return m_dir.filePath(name); }

private slots:
    // Runs once before the tests. The connection is closed at the end because tests copy this file
    // with QFile::copy and hand its path to other processes.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_demo = path(QStringLiteral("DEMO.GDB"));
        createDemoDatabase(m_demo, QStringLiteral("rza"));
        const std::unique_ptr<Connection> connection = attach(m_demo);
        addJournalRows(*connection, 1, 5);
        connection->close();
    }

    void restoredCopyHoldsEveryRow()
    {
        const QString backup = path(QStringLiteral("roundtrip.fbk"));
        // The folder name is Cyrillic, so the restore also has to cope with a path outside ASCII.
        const QString restored = path(QStringLiteral("Копии/ROUNDTRIP.GDB"));
        QVERIFY(QDir().mkpath(path(QStringLiteral("Копии"))));
        QList<int> percents;
        QStringList lines;
        // The callback gets the percentage and the service's own line; returning true lets the
        // work go on, and returning false cancels it, as cancelledWorkLeavesNoFile does.
        QCOMPARE(backupDatabase(m_demo, account, backup, [&](int percent, const QString &line) {
                     percents.append(percent);
                     lines.append(line);
                     return true;
                 }), ServiceOutcome::Done);
        QVERIFY(QFileInfo(backup).size() > 0);
        // Equal neighbours pass, so the percentage may stand still between lines but must not fall
        // back.
        QVERIFY(std::is_sorted(percents.begin(), percents.end()));
        QCOMPARE(percents.last(), 100);
        QVERIFY(lines.join(u'\n').contains(QLatin1String("writing data for table MEROVALIX1")));
        QCOMPARE(restoreBackup(backup, restored, account), ServiceOutcome::Done);

        const QMap<QString, QStringList> before = contents(m_demo);
        const QMap<QString, QStringList> after = contents(restored);
        // Guards the comparison below: two databases that both lacked these tables would otherwise
        // compare as equal.
        QVERIFY(before.contains(QStringLiteral("SOVET")) && before.contains(QStringLiteral("REZULTAT")));
        QVERIFY(before.value(QStringLiteral("MEROVALIX1")).size() >= 30);
        // The loop walks only the tables of the source, so an extra table in the restored copy is
        // caught here.
        QCOMPARE(after.keys(), before.keys());
        for (auto table = before.cbegin(); table != before.cend(); ++table)
            QVERIFY2(after.value(table.key()) == table.value(), qPrintable(table.key()));
    }

    void existingTargetsAreNotOverwritten()
    {
        const QString taken = path(QStringLiteral("taken.fbk"));
        QFile file(taken);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Seven bytes, which is the size checked at the end after both calls have been refused.
        file.write("keep me");
        file.close();
        QVERIFY_THROWS_EXCEPTION(DatabaseError, backupDatabase(m_demo, account, taken));
        QVERIFY_THROWS_EXCEPTION(DatabaseError, restoreBackup(taken, m_demo, account));
        QCOMPARE(QFileInfo(taken).size(), 7);
    }

    void cancelledWorkLeavesNoFile()
    {
        const QString backup = path(QStringLiteral("cancelled.fbk"));
        // Cancels at the first line about table data, when the backup is already under way, so
        // there is partial output to clear up and not just a start that never happened.
        QCOMPARE(backupDatabase(m_demo, account, backup, [](int, const QString &line) {
                     return !line.contains(QLatin1String("writing data for table"));
                 }), ServiceOutcome::Cancelled);
        QVERIFY(!QFileInfo::exists(backup));

        const QString whole = path(QStringLiteral("for-cancel.fbk"));
        // The restore needs a complete backup to begin from, and the cancelled one left no file.
        QCOMPARE(backupDatabase(m_demo, account, whole), ServiceOutcome::Done);
        const QString restored = path(QStringLiteral("CANCELLED.GDB"));
        QCOMPARE(restoreBackup(whole, restored, account, [](int, const QString &line) {
                     return !line.contains(QLatin1String("restoring data for table"));
                 }), ServiceOutcome::Cancelled);
        QVERIFY(!QFileInfo::exists(restored));
    }

    // The snapshot: a backup taken while another connection keeps recording tests holds the tests
    // committed before it began, in order, and no half of one.
    void backupWhileAnotherConnectionInserts()
    {
        const QString live = path(QStringLiteral("BUSY.GDB"));
        // The inserter writes into a copy, so the demo database the other tests compare against
        // stays as it was.
        QVERIFY(QFile::copy(m_demo, live));
        QAtomicInt inserted = 0;
        QAtomicInt stop = 0;
        QThread *inserter = QThread::create([&] {
            const std::unique_ptr<Connection> connection = attach(live);
            // Numbering from 1000 sets these rows apart from the journal rows 1 to 5 that came
            // with the copy.
            for (int number = 1000; !stop.loadAcquire(); ++number) {
                addJournalRows(*connection, number, 1);
                // Counted after addJournalRows has committed, so the counter can lag one row
                // behind the database but is never ahead of it.
                inserted.fetchAndAddRelease(1);
            }
            connection->close();
        });
        inserter->start();
        QTRY_VERIFY_WITH_TIMEOUT(inserted.loadAcquire() >= 20, 60000);
        // Rows counted by now were committed before the backup began, so the backup must hold at
        // least this many.
        const int before = inserted.loadAcquire();
        const QString backup = path(QStringLiteral("busy.fbk"));
        const ServiceOutcome outcome = backupDatabase(live, account, backup);
        const int after = inserted.loadAcquire();
        // Twenty more rows after the backup has ended show that it did not leave the other
        // connection blocked.
        QTRY_VERIFY_WITH_TIMEOUT(inserted.loadAcquire() >= after + 20, 60000);
        stop.storeRelease(1);
        inserter->wait();
        delete inserter;
        // Checked once the thread has ended, since QCOMPARE returns at once on failure and the
        // thread's lambda refers to this function's locals.
        QCOMPARE(outcome, ServiceOutcome::Done);

        const QString restored = path(QStringLiteral("BUSY-RESTORED.GDB"));
        QCOMPARE(restoreBackup(backup, restored, account), ServiceOutcome::Done);
        const std::unique_ptr<Connection> connection = attach(restored);
        // REG_NOM holds text; the cast makes the order numeric, where "999" would otherwise sort
        // after "1000".
        Statement numbers(*connection, QStringLiteral("SELECT CAST(REG_NOM AS INTEGER) FROM REZULTAT "
                                                      "WHERE CAST(REG_NOM AS INTEGER) >= 1000 ORDER BY 1"));
        numbers.execute();
        const qsizetype kept = numbers.rows().size();
        // The extra one allows for a row committed but not yet counted when after was read. With
        // before = 20 and after = 35, anything from 20 to 36 is right.
        QVERIFY2(kept >= before && kept <= after + 1, qPrintable(QStringLiteral("%1 of %2..%3").arg(kept).arg(before).arg(after)));
        // Row i must be number 1000 + i. Had the backup missed 1003 but caught 1004, the
        // comparison would fail at i = 3.
        for (qsizetype i = 0; i < kept; ++i)
            QCOMPARE(numbers.rows().at(i).first().toInt(), 1000 + int(i));
        connection->close();
    }

    void stockGbakReadsOursAndWeReadTheirs()
    {
        const QString ours = path(QStringLiteral("ours.fbk"));
        QCOMPARE(backupDatabase(m_demo, account, ours), ServiceOutcome::Done);
        const QString byGbak = path(QStringLiteral("BYGBAK.GDB"));
        // With -c gbak creates a database from a backup, and with -b, further down, it writes one.
        // Crossing the two programs shows that the format is shared, which a round trip through
        // our own code could not.
        QCOMPARE(runGbak({QStringLiteral("-c"), ours, byGbak}), 0);
        QCOMPARE(contents(byGbak), contents(m_demo));

        const QString theirs = path(QStringLiteral("theirs.fbk"));
        QCOMPARE(runGbak({QStringLiteral("-b"), m_demo, theirs}), 0);
        const QString fromGbak = path(QStringLiteral("FROMGBAK.GDB"));
        QCOMPARE(restoreBackup(theirs, fromGbak, account), ServiceOutcome::Done);
        QCOMPARE(contents(fromGbak), contents(m_demo));
    }

    void badBackupIsRefusedInRussian_data()
    {
        QTest::addColumn<QByteArray>("content");
        const QString backup = path(QStringLiteral("whole.fbk"));
        // The bad samples are cut from one whole backup, made on first need and then kept in the
        // directory.
        if (!QFileInfo::exists(backup))
            backupDatabase(m_demo, account, backup);
        QFile whole(backup);
        QByteArray bytes;
        if (whole.open(QIODevice::ReadOnly))
            bytes = whole.readAll();
        QTest::newRow("cut short") << bytes.left(bytes.size() / 2);
        QTest::newRow("cut in the header") << bytes.left(300);
        // About 4300 bytes in UTF-8, well past the 300 of the row above, so this file has to be
        // refused for what it holds and not for being short.
        QTest::newRow("a text file") << QByteArray("Это не резервная копия.\n").repeated(100);
        QTest::newRow("empty") << QByteArray();
    }

    void badBackupIsRefusedInRussian()
    {
        QFETCH(QByteArray, content);
        const QString bad = path(QStringLiteral("bad.fbk"));
        QFile::remove(bad);
        QFile file(bad);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        const QString target = path(QStringLiteral("FROMBAD.GDB"));
        try {
            restoreBackup(bad, target, account);
            QFAIL("restored");
        } catch (const DatabaseError &error) {
            QVERIFY2(error.message().contains(QStringLiteral("восстановить нельзя")), qPrintable(error.message()));
        }
        // The data rows share this target, so a file left by one would make the next fail for the
        // wrong reason: restoreBackup also refuses a target that exists.
        QVERIFY(!QFileInfo::exists(target));
    }

    void checkTellsHealthyAndDamagedFiles()
    {
        const ValidationReport healthy = checkDatabase(m_demo, account);
        QVERIFY2(healthy.healthy(), qPrintable(healthy.text()));
        QCOMPARE(healthy.text(), QStringLiteral("Проверка базы данных завершена: повреждений не найдено."));

        const QString copy = path(QStringLiteral("DAMAGED.GDB"));
        QVERIFY(QFile::copy(m_demo, copy));
        const std::unique_ptr<Connection> connection = attach(copy);
        // The table's number is assigned by the database, so it is looked up, and the connection
        // is closed before the raw pages are rewritten behind the engine's back.
        const int relation = Statement(*connection, QStringLiteral("SELECT RDB$RELATION_ID FROM RDB$RELATIONS "
                                                                  "WHERE RDB$RELATION_NAME = 'MEROVALIX1'")).scalar().toInt();
        connection->close();
        QVERIFY(damageDataPages(copy, relation) > 0);

        const ValidationReport damaged = checkDatabase(copy, account);
        QVERIFY(!damaged.healthy());
        // Only pages carrying this table's id were damaged, so a second table in the report would
        // be a false alarm.
        QCOMPARE(damaged.damagedTables.size(), 1);
        QCOMPARE(damaged.damagedTables.first().name, QStringLiteral("MEROVALIX1"));
        QVERIFY(!damaged.damagedTables.first().pages.isEmpty());
        QVERIFY2(damaged.text().contains(QStringLiteral("Таблица MEROVALIX1: ошибок")), qPrintable(damaged.text()));
        QVERIFY(damaged.text().contains(QStringLiteral("Восстановите базу данных из последней резервной копии")));
    }

    void progressCountsTablesDone()
    {
        TableProgress progress;
        // The first line names no table and must not be counted: with a total of five instead of
        // four the next steps would give 20 and not 25.
        for (const char *line : {"gbak:writing tables", "gbak:    writing table T1", "gbak:    writing table T2",
                                 "gbak:    writing table T3", "gbak:    writing table T4"})
            progress.take(QString::fromLatin1(line));
        QCOMPARE(progress.percent(), 0);
        // The start of one table's data marks the previous one as done. T2 is first, so 0 of 4 are
        // done; T1 makes it 1 of 4, or 25 percent, and T3 makes it 2 of 4. The data need not come
        // in the order in which the tables were listed.
        progress.take(QStringLiteral("gbak:    writing data for table T2"));
        QCOMPARE(progress.percent(), 0);
        progress.take(QStringLiteral("gbak:    writing data for table T1"));
        QCOMPARE(progress.percent(), 25);
        QCOMPARE(progress.currentTable(), QStringLiteral("T1"));
        progress.take(QStringLiteral("gbak:restoring data for table T3"));
        QCOMPARE(progress.percent(), 50);
        // A line from the stage after the table data means that all tables are behind, although T4
        // was never announced.
        progress.take(QStringLiteral("gbak:writing triggers"));
        QCOMPARE(progress.percent(), 100);
    }

    // The tool's exit codes are its contract with scripts: 0 for done, 1 for work that was refused
    // or failed, 2 for arguments it does not accept. Without an option, two paths mean a backup.
    void toolBacksUpRestoresAndChecks()
    {
        const QString backup = path(QStringLiteral("tool.fbk"));
        const QString restored = path(QStringLiteral("TOOL.GDB"));
        QByteArray output;
        QCOMPARE(runTool({m_demo, backup}, &output), 0);
        QCOMPARE(runTool({QStringLiteral("--restore"), backup, restored}, &output), 0);
        QCOMPARE(runTool({QStringLiteral("--check"), restored}, &output), 0);
        QVERIFY2(QString::fromUtf8(output).contains(QStringLiteral("повреждений не найдено")), output.constData());
        QCOMPARE(runTool({QStringLiteral("--restore"), backup, restored}, &output), 1);  // never over a file
        QCOMPARE(runTool({QStringLiteral("--check")}, &output), 2);
        // The backup file already exists, so a result of 2 and not 1 shows that the arguments are
        // judged before any work is tried.
        QCOMPARE(runTool({QStringLiteral("--password=x"), m_demo, backup}, &output), 2);
    }
};

QTEST_MAIN(BackupTest)
#include "test_backup.moc"
