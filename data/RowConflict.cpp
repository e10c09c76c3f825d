/*
 * Decides whether a row was changed elsewhere, trying the cheap comparison of images before
 * reading blob contents. Stamps let a caller keep only the blob IDs and record version, and
 * rebuild the image later.
 */
#include "data/RowConflict.h"

RowConflict::RowConflict(RowShape shape, BlobReader readBlob)
    : m_shape(std::move(shape)), m_readBlob(std::move(readBlob))
{
}

RowState RowConflict::compare(const QVariantList &image, const QVariantList &knownImage, const QVariantList &known,
                              QVariantList &fresh) const
{
    if (image.isEmpty())
        return RowState::Gone;
    // A different ID means that another row now has the key.
    if (m_shape.identityField >= 0 && image.at(m_shape.identityField) != known.at(m_shape.identityField))
        return RowState::Gone;
    // The same record version with the same blobs: nothing to read.
    if (!knownImage.isEmpty() && image == knownImage) {
        fresh = known;
        return RowState::Same;
    }
    // Cuts off the record version, which the known values do not contain.
    fresh = image.mid(0, m_shape.fieldCount);
    for (int field : std::as_const(m_shape.blobFields))
        fresh[field] = m_readBlob(field, image.at(field));
    // A new version with equal contents still counts as Same.
    return fresh == known ? RowState::Same : RowState::Changed;
}

QVariantList RowConflict::stampOf(const QVariantList &image) const
{
    // With blob fields 1 and 3, the image [7, b1, x, b2, v] gives the stamp [b1, b2, v].
    QVariantList stamp;
    for (int field : std::as_const(m_shape.blobFields))
        stamp.append(image.at(field));
    stamp.append(image.last());
    return stamp;
}

QVariantList RowConflict::imageOf(const QVariantList &values, const QVariantList &stamp) const
{
    // An empty image makes compare() skip its shortcut and compare values.
    if (stamp.isEmpty() || m_shape.blobFields.isEmpty())
        return {};
    QVariantList image = values;
    // Stamp positions follow the order of blobFields, as written by stampOf().
    for (int i = 0; i < m_shape.blobFields.size(); ++i)
        image[m_shape.blobFields.at(i)] = stamp.at(i);
    image.append(stamp.last());
    return image;
}
