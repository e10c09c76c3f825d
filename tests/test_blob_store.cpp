#include "data/BlobStore.h"

#include <QTest>

namespace {
BlobStore::Blobs blobsOf(const QByteArray &contents, int version)
{
    return {{contents}, {QByteArray("id"), version}};
}
} // namespace

// The blobs of shown rows: the current row's apart, the rows shown before in a cache bounded by
// size, and what leaves the view leaves the store.
class BlobStoreTest : public QObject {
    Q_OBJECT

private slots:
    void rowShownBeforeComesFromTheCache()
    {
        BlobStore store;
        store.moveTo("a", 1);
        QCOMPARE(store.current().values, QVariantList(1));
        QVERIFY(store.current().stamp.isEmpty());
        store.setCurrent(blobsOf("picture a", 1));
        store.moveTo("b", 1);
        QCOMPARE(store.currentKey(), QByteArray("b"));
        QVERIFY(store.current().values.first().isNull());
        const BlobStore::Blobs *cached = store.cached("a");
        QVERIFY(cached);
        QCOMPARE(cached->values.first().toByteArray(), QByteArray("picture a"));
        QCOMPARE(cached->stamp.last().toInt(), 1);
        QVERIFY(!store.cached("b"));
    }

    void rowBeingInsertedIsNotCached()
    {
        BlobStore store;
        store.moveTo({}, 1);
        store.setCurrent(blobsOf("unsaved", 1));
        store.moveTo("a", 1);
        QVERIFY(!store.cached({}));
    }

    void cacheKeepsTheLatestWithinItsSize()
    {
        const QByteArray big(400, 'x');  // with the entry's own share, two fit in 1000 bytes, three do not
        BlobStore store(1000);
        for (const char *key : {"a", "b", "c", "d"}) {
            store.moveTo(key, 1);
            store.setCurrent(blobsOf(big, 1));
        }
        store.moveTo("e", 1);
        QVERIFY(!store.cached("a"));
        QVERIFY(!store.cached("b"));
        QVERIFY(store.cached("c"));
        QVERIFY(store.cached("d"));
        // Texts count two bytes a character: one of 600 characters is larger than the whole cache.
        store.setCurrent({{QString(600, u'я')}, {}});
        store.moveTo("f", 1);
        QVERIFY(!store.cached("e"));
    }

    // After a post, or when another seat's change is shown, the current row holds what is stored;
    // the copy cached when it was left before must not come back.
    void shownAnewReplacesTheCachedCopy()
    {
        BlobStore store;
        store.moveTo("a", 1);
        store.setCurrent(blobsOf("old", 1));
        store.moveTo("b", 1);
        store.moveTo("a", 1);
        QVERIFY(store.cached("a"));
        store.show("a", blobsOf("new", 2));
        QCOMPARE(store.currentKey(), QByteArray("a"));
        QCOMPARE(store.current().values.first().toByteArray(), QByteArray("new"));
        QVERIFY(!store.cached("a"));
        store.moveTo("b", 1);
        QCOMPARE(store.cached("a")->stamp.last().toInt(), 2);
    }

    void forgottenRowLeavesTheStore()
    {
        BlobStore store;
        store.moveTo("a", 1);
        store.setCurrent(blobsOf("a", 1));
        store.moveTo("b", 1);
        store.setCurrent(blobsOf("b", 1));
        store.forget("a");
        QVERIFY(!store.cached("a"));
        QCOMPARE(store.currentKey(), QByteArray("b"));
        store.forget("b");
        QVERIFY(store.currentKey().isEmpty());
        QVERIFY(store.current().values.isEmpty());
    }

    void savedCurrentComesBack()
    {
        BlobStore store;
        store.moveTo("a", 1);
        store.setCurrent(blobsOf("a", 1));
        const BlobStore::Current saved = store.saved();
        store.moveTo("b", 1);
        store.restore(saved);
        QCOMPARE(store.currentKey(), QByteArray("a"));
        QCOMPARE(store.current().values.first().toByteArray(), QByteArray("a"));
    }
};

QTEST_GUILESS_MAIN(BlobStoreTest)
#include "test_blob_store.moc"
