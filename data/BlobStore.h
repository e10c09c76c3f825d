#pragma once

#include <QByteArray>
#include <QCache>
#include <QVariant>

// The blob values of the rows a Dataset has shown, by row key: the current row's apart, and those
// of recently current rows in a cache bounded by their size, so that going back to a row does not
// read its pictures again unless the row changed.
class BlobStore {
public:
    struct Blobs {
        QVariantList values;  // one per blob field
        QVariantList stamp;   // their blob IDs, then the record version they were read at; empty: unknown
    };
    // What is current, kept aside while a move may still fail.
    struct Current {
        QByteArray key;
        Blobs blobs;
    };

    explicit BlobStore(qsizetype cacheBytes = 4 * 1024 * 1024);

    void clear();
    const QByteArray &currentKey() const { return m_current.key; }
    const Blobs &current() const { return m_current.blobs; }

    // Another row becomes current (an empty key: none, or a row being inserted), with its blobs
    // not read yet; the row before goes into the cache.
    void moveTo(const QByteArray &key, int blobCount);
    // The current row's blobs, as read.
    void setCurrent(const Blobs &blobs) { m_current.blobs = blobs; }
    void setCurrentStamp(const QVariantList &stamp) { m_current.blobs.stamp = stamp; }
    // The row becomes current with the values it now holds in the database; an older cached copy goes.
    void show(const QByteArray &key, const Blobs &blobs);

    // The cached blobs of a row that is not current; nullptr when not cached.
    const Blobs *cached(const QByteArray &key) { return m_cache.object(key); }
    void dropCached(const QByteArray &key) { m_cache.remove(key); }
    // A row that left the view: its cached blobs go, and its current ones when it is current.
    void forget(const QByteArray &key);

    Current saved() const { return m_current; }
    void restore(const Current &current) { m_current = current; }

private:
    Current m_current;
    QCache<QByteArray, Blobs> m_cache;
};
