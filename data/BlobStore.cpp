#include "data/BlobStore.h"

namespace {
// What a row's blobs cost the cache: their bytes (texts in UTF-16) and a little for the entry.
qsizetype costOf(const BlobStore::Blobs &blobs)
{
    qsizetype total = 0;
    for (const QVariant &value : blobs.values)
        total += value.typeId() == QMetaType::QString ? value.toString().size() * 2 : value.toByteArray().size();
    return total + 64;
}
} // namespace

BlobStore::BlobStore(qsizetype cacheBytes)
    : m_cache(cacheBytes)
{
}

void BlobStore::clear()
{
    m_cache.clear();
    m_current = {};
}

void BlobStore::moveTo(const QByteArray &key, int blobCount)
{
    if (!m_current.key.isEmpty()) {
        auto *kept = new Blobs(m_current.blobs);
        m_cache.insert(m_current.key, kept, costOf(*kept));  // one larger than the whole cache is not kept
    }
    m_current = {key, {QVariantList(blobCount), {}}};
}

void BlobStore::show(const QByteArray &key, const Blobs &blobs)
{
    m_cache.remove(key);
    m_current = {key, blobs};
}

void BlobStore::forget(const QByteArray &key)
{
    m_cache.remove(key);
    if (m_current.key == key)
        m_current = {};
}
