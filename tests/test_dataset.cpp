#include "data/DatabaseError.h"
#include "data/Dataset.h"
#include "data/Statement.h"
#include "support/TestDatabase.h"

#include <QSignalSpy>
#include <QTest>

namespace {
QStringList numbers(Dataset &view)
{
    QStringList result;
    for (int row = 0; row < view.rowCount(); ++row)
        result.append(view.data(view.index(row, view.fieldIndex("NOM"))).toString());
    return result;
}
} // namespace

// The table view: navigation, editing states, signals and the grid model, on a question table.
class DatasetTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<Dataset> m_view;

    Dataset &view() { return *m_view; }

private slots:
    void init()
    {
        m_db = std::make_unique<TestDatabase>(5);
        m_view = std::make_unique<Dataset>(m_db->connection());
        m_view->setTableName("merovalix1");
        m_view->setOrderBy("ID");
        m_view->open();
    }

    void cleanup()
    {
        m_view.reset();
        m_db.reset();
    }

    void opensOnTheFirstRow()
    {
        QCOMPARE(view().tableName(), QStringLiteral("MEROVALIX1"));
        QCOMPARE(view().state(), Dataset::State::Browse);
        QCOMPARE(view().recordCount(), 5);
        QCOMPARE(view().currentRow(), 0);
        QVERIFY(view().isBof());
        QVERIFY(!view().isEof());
        QCOMPARE(view().fieldWidth("OT1"), 16);
        QCOMPARE(view().fieldWidth("AUTOR"), 128);
        QCOMPARE(view().fieldWidth("VOPROS"), 0);
        QVERIFY(view().isBlobField("VOPROS") && !view().isBinaryField("VOPROS"));
        QVERIFY(view().isBinaryField("IMAG"));
    }

    void navigation_data()
    {
        QTest::addColumn<QString>("moves");  // f first, l last, n next, p prior, 3 moveTo(3)
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("bof");
        QTest::addColumn<bool>("eof");
        QTest::newRow("next") << "n" << 1 << false << false;
        QTest::newRow("last") << "l" << 4 << false << true;
        QTest::newRow("next past the end") << "lnn" << 4 << false << true;
        QTest::newRow("prior before the start") << "p" << 0 << true << false;
        QTest::newRow("prior from the end") << "lp" << 3 << false << false;
        QTest::newRow("first after moving") << "3f" << 0 << true << false;
        QTest::newRow("move to a row") << "3" << 3 << false << false;
    }

    void navigation()
    {
        QFETCH(QString, moves);
        QFETCH(int, row);
        QFETCH(bool, bof);
        QFETCH(bool, eof);
        for (const QChar move : moves) {
            switch (move.toLatin1()) {
            case 'f': view().first(); break;
            case 'l': view().last(); break;
            case 'n': view().next(); break;
            case 'p': view().prior(); break;
            default: view().moveTo(move.digitValue());
            }
        }
        QCOMPARE(view().currentRow(), row);
        QCOMPARE(view().isBof(), bof);
        QCOMPARE(view().isEof(), eof);
        QCOMPARE(view().value("NOM").toString(), QString::number(row + 1));
        QCOMPARE(view().value("VOPROS").toString(), QStringLiteral("Вопрос %1").arg(row + 1));
    }

    void walkingVisitsEveryRowOnce()
    {
        QSignalSpy scrolled(&view(), &Dataset::afterScroll);
        QStringList seen;
        for (view().first(); !view().isEof(); view().next())
            seen.append(view().value("NOM").toString());
        QCOMPARE(seen, QStringList({"1", "2", "3", "4", "5"}));
        QCOMPARE(scrolled.count(), 4);
    }

    void locate_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<bool>("found");
        QTest::addColumn<int>("row");
        QTest::newRow("exact") << "AUTOR" << "Автор 3" << true << 2;
        QTest::newRow("other letter case") << "autor" << "АВТОР 4" << true << 3;
        QTest::newRow("prefix, first in order") << "AUTOR" << "авт" << true << 0;
        QTest::newRow("not there keeps the row") << "AUTOR" << "Петров" << false << 1;
    }

    void locate()
    {
        QFETCH(QString, field);
        QFETCH(QString, prefix);
        QFETCH(bool, found);
        QFETCH(int, row);
        view().moveTo(1);
        QCOMPARE(view().locate(field, prefix), found);
        QCOMPARE(view().currentRow(), row);
    }

    void insertPostAndCancel_data()
    {
        QTest::addColumn<bool>("post");
        QTest::newRow("post") << true;
        QTest::newRow("cancel") << false;
    }

    void insertPostAndCancel()
    {
        QFETCH(bool, post);
        QSignalSpy inserted(&view(), &Dataset::afterInsert);
        view().moveTo(2);
        view().insert();
        QCOMPARE(view().state(), Dataset::State::Insert);
        QCOMPARE(view().currentRow(), 2);
        QCOMPARE(view().recordCount(), 6);
        QCOMPARE(inserted.count(), 1);
        QVERIFY(!view().value("NOM").isValid());
        view().setValue("NOM", "6");
        view().setValue("VOPROS", QStringLiteral("Новый вопрос"));
        QVERIFY(view().isModified());
        if (post) {
            view().post();
            QCOMPARE(view().value("VOPROS").toString(), QStringLiteral("Новый вопрос"));
        } else {
            view().cancel();
            QCOMPARE(view().value("NOM").toString(), QStringLiteral("3"));
        }
        QCOMPARE(view().state(), Dataset::State::Browse);
        QCOMPARE(view().recordCount(), post ? 6 : 5);
        QCOMPARE(countRows(m_db->connection(), "MEROVALIX1").value, post ? 6 : 5);
        view().refresh();
        QCOMPARE(view().recordCount(), post ? 6 : 5);
    }

    void cancelRestoresTheRow()
    {
        view().setValue("AUTOR", QStringLiteral("Петров"));
        QCOMPARE(view().state(), Dataset::State::Edit);
        QCOMPARE(view().data(view().index(0, view().fieldIndex("AUTOR"))).toString(), QStringLiteral("Петров"));
        view().cancel();
        QCOMPARE(view().value("AUTOR").toString(), QStringLiteral("Автор 1"));
        view().refresh();
        QCOMPARE(view().value("AUTOR").toString(), QStringLiteral("Автор 1"));
    }

    void movingPostsAPendingEdit()
    {
        QSignalSpy posted(&view(), &Dataset::afterPost);
        view().setValue("AUTOR", QStringLiteral("Петров"));
        view().next();
        QCOMPARE(posted.count(), 1);
        QCOMPARE(view().state(), Dataset::State::Browse);
        QCOMPARE(Statement(m_db->connection(), "SELECT AUTOR FROM MEROVALIX1 WHERE NOM = '1'").scalar().toString(),
                 QStringLiteral("Петров"));
    }

    void removeKeepsThePosition_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("after");
        QTest::addColumn<QStringList>("left");
        QTest::newRow("middle") << 2 << 2 << QStringList({"1", "2", "4", "5"});
        QTest::newRow("last") << 4 << 3 << QStringList({"1", "2", "3", "4"});
    }

    void removeKeepsThePosition()
    {
        QFETCH(int, row);
        QFETCH(int, after);
        QFETCH(QStringList, left);
        QSignalSpy deleted(&view(), &Dataset::afterDelete);
        view().moveTo(row);
        view().remove();
        QCOMPARE(deleted.count(), 1);
        QCOMPARE(view().currentRow(), after);
        QCOMPARE(numbers(view()), left);
        view().refresh();
        QCOMPARE(numbers(view()), left);
    }

    void removingEveryRowLeavesAnEmptyView()
    {
        while (!view().isEmpty())
            view().remove();
        QCOMPARE(view().currentRow(), -1);
        QVERIFY(view().isBof() && view().isEof());
        QVERIFY(!view().value("NOM").isValid());
        QVERIFY_THROWS_EXCEPTION(DatabaseError, view().remove());
        QCOMPARE(countRows(m_db->connection(), "MEROVALIX1").value, 0);
    }

    void readOnlyViewRefusesChanges_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::newRow("edit") << "edit";
        QTest::newRow("insert") << "insert";
        QTest::newRow("remove") << "remove";
        QTest::newRow("set a value") << "setValue";
    }

    void readOnlyViewRefusesChanges()
    {
        QFETCH(QString, operation);
        view().close();
        view().setReadOnly(true);
        view().open();
        try {
            if (operation == "edit")
                view().edit();
            else if (operation == "insert")
                view().insert();
            else if (operation == "remove")
                view().remove();
            else
                view().setValue("AUTOR", "X");
            QFAIL("changed a read-only view");
        } catch (const DatabaseError &error) {
            QVERIFY(error.message().contains(QStringLiteral("только для чтения")));
        }
        QCOMPARE(view().state(), Dataset::State::Browse);
        QVERIFY(!(view().flags(view().index(0, 0)) & Qt::ItemIsEditable));
        QCOMPARE(countRows(m_db->connection(), "MEROVALIX1").value, 5);
    }

    void gridEditsTheRowItShows()
    {
        const QModelIndex author = view().index(3, view().fieldIndex("AUTOR"));
        QVERIFY(view().flags(author) & Qt::ItemIsEditable);
        QVERIFY(!(view().flags(view().index(3, view().fieldIndex("IMAG"))) & Qt::ItemIsEditable));
        QVERIFY(view().setData(author, QStringLiteral("Сидоров")));
        QCOMPARE(view().currentRow(), 3);
        view().post();
        QCOMPARE(view().data(author).toString(), QStringLiteral("Сидоров"));
        QCOMPARE(view().headerData(view().fieldIndex("AUTOR"), Qt::Horizontal).toString(), QStringLiteral("AUTOR"));
    }

    void unknownFieldIsReported()
    {
        try {
            view().value("NOSUCH");
            QFAIL("read an unknown field");
        } catch (const DatabaseError &error) {
            QVERIFY(error.message().contains("NOSUCH"));
        }
    }

    void missingTableGivesTheServersMessage()
    {
        Dataset missing(m_db->connection());
        missing.setTableName("NOSUCHTABLE");
        try {
            missing.open();
            QFAIL("opened a missing table");
        } catch (const DatabaseError &error) {
            QVERIFY2(error.details().contains("Table unknown"), qPrintable(error.details()));
            QCOMPARE(error.message(), QStringLiteral("В базе данных нет такой таблицы."));
        }
        QVERIFY(!missing.isActive());
    }

    // A large table is read in batches; moving, counting, committing and changing read the rest,
    // and no row is lost or doubled.
    void largeTableIsReadAsNeeded_data()
    {
        QTest::addColumn<QString>("trigger");
        QTest::newRow("walking") << "walk";
        QTest::newRow("counting") << "count";
        QTest::newRow("commit") << "commit";
        QTest::newRow("inserting a row") << "insert";
        QTest::newRow("a grid asks for more") << "fetchMore";
    }

    void largeTableIsReadAsNeeded()
    {
        QFETCH(QString, trigger);
        TestDatabase::addQuestions(m_db->connection(), "MEROVALIX1", 1295);
        view().refresh();
        QVERIFY(view().rowCount() < 1300);
        QVERIFY(view().canFetchMore({}));
        int expected = 1300;
        if (trigger == "count") {
            QCOMPARE(view().recordCount(), 1300);
        } else if (trigger == "commit") {
            m_db->connection().commit();
        } else if (trigger == "insert") {
            view().insert();
            view().setValue("ID", "99999999999");
            view().setValue("NOM", "1301");
            view().post();
            expected = 1301;
        } else if (trigger == "fetchMore") {
            while (view().canFetchMore({}))
                view().fetchMore({});
        }
        QStringList seen;
        for (view().first(); !view().isEof(); view().next())
            seen.append(view().value("NOM").toString());
        QCOMPARE(seen.size(), expected);
        QCOMPARE(QSet<QString>(seen.cbegin(), seen.cend()).size(), expected);
        QCOMPARE(view().rowCount(), expected);
        QVERIFY(!view().canFetchMore({}));
    }

    void closingTheConnectionClosesItsViews()
    {
        QSignalSpy closed(&view(), &Dataset::afterClose);
        view().setValue("AUTOR", QStringLiteral("Петров"));
        m_db->connection().close();
        QCOMPARE(closed.count(), 1);
        QCOMPARE(view().state(), Dataset::State::Inactive);
        QCOMPARE(view().rowCount(), 0);
        m_db->connection().open();
        view().open();
        QCOMPARE(view().value("AUTOR").toString(), QStringLiteral("Автор 1"));  // an unposted change is lost
    }

    // A row another seat changed and committed shows its stored values when the view comes
    // back to it; an unchanged row is shown again without reading its blobs.
    void rowChangedElsewhereIsReadAgainOnReturn()
    {
        view().first();
        QCOMPARE(view().value("VOPROS").toString(), QStringLiteral("Вопрос 1"));
        view().next();
        view().first();
        const qint64 readsUnchanged = view().blobReads();
        view().next();
        view().first();
        QCOMPARE(view().blobReads(), readsUnchanged + 0);  // row 2 and row 1 unchanged: from the cache

        const std::unique_ptr<Connection> seat = m_db->openConnection();
        Statement(*seat, "UPDATE MEROVALIX1 SET VOPROS = 'Вопрос 1, исправленный', AUTOR = 'Другой автор' WHERE NOM = '1'")
            .execute();
        seat->commit();
        view().next();
        view().first();
        QCOMPARE(view().value("VOPROS").toString(), QStringLiteral("Вопрос 1, исправленный"));
        QCOMPARE(view().value("AUTOR").toString(), QStringLiteral("Другой автор"));
        QCOMPARE(view().data(view().index(0, view().fieldIndex("AUTOR"))).toString(), QStringLiteral("Другой автор"));
    }
};

QTEST_GUILESS_MAIN(DatasetTest)
#include "test_dataset.moc"
