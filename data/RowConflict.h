#pragma once

#include <QList>
#include <QVariant>
#include <functional>

// What a row read again says about the row a seat knows: the same, changed by another seat, or
// gone (deleted, or its key taken by another row).
enum class RowState { Same, Changed, Gone };

// Where a table's blobs and identity stand among its fields.
struct RowShape {
    int fieldCount = 0;
    QList<int> blobFields;   // field indexes, in order
    int identityField = -1;  // "ID" where the table has one
};

// The check that keeps a post or delete from overwriting unseen what another seat wrote. A row's
// image is every field with blobs as their IDs, then the record version (see DatasetSql::row);
// its stamp is the blob IDs and the record version alone. A record version is never reused, while
// a freed blob ID may be: equal images mean equal rows, equal IDs in a new version do not.
class RowConflict {
public:
    // Reads a blob's contents by its ID, for the field it belongs to.
    using BlobReader = std::function<QVariant(int field, const QVariant &id)>;

    RowConflict(RowShape shape, BlobReader readBlob);

    // Compares the image read now with the known row (values, blobs included) and the image it was
    // read at (empty: unknown). fresh gets the row's values, blobs included; blobs are read only
    // when the image is not the known one.
    RowState compare(const QVariantList &image, const QVariantList &knownImage, const QVariantList &known,
                     QVariantList &fresh) const;

    QVariantList stampOf(const QVariantList &image) const;
    // The image of a row of these values (blob slots ignored) read at this stamp; empty when the
    // stamp is unknown, or the table has no blobs and values compare cheaply.
    QVariantList imageOf(const QVariantList &values, const QVariantList &stamp) const;

private:
    RowShape m_shape;
    BlobReader m_readBlob;
};
