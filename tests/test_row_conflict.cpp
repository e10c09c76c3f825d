#include "data/RowConflict.h"

#include <QTest>

namespace {
// ID, TEXT, PICTURE (blob): an image is the three fields with the picture's blob ID, then the record version.
const RowShape Shape{3, {2}, 0};
const QVariantList Known{"1", "Текст", QByteArray("picture")};
const QVariantList KnownImage{"1", "Текст", QByteArray("id-1"), 100};
} // namespace

// The check that keeps a post or delete from overwriting another seat's change unseen, and the
// blob reads it saves.
class RowConflictTest : public QObject {
    Q_OBJECT

private slots:
    void compare_data()
    {
        QTest::addColumn<QVariantList>("image");       // the row as read now
        QTest::addColumn<QVariantList>("knownImage");  // as read when it was shown; empty: unknown
        QTest::addColumn<QVariantMap>("blobs");        // contents by blob ID on the server
        QTest::addColumn<int>("expected");
        QTest::addColumn<QString>("freshText");
        QTest::addColumn<int>("blobReads");

        const QVariantMap blobs{{"id-1", QByteArray("picture")}, {"id-2", QByteArray("picture")},
                                {"id-3", QByteArray("another")}};
        QTest::newRow("deleted") << QVariantList() << KnownImage << blobs << int(RowState::Gone) << "" << 0;
        QTest::newRow("key taken by another row") << QVariantList{"2", "Текст", QByteArray("id-1"), 100} << KnownImage
                                                  << blobs << int(RowState::Gone) << "" << 0;
        QTest::newRow("same version, nothing read") << KnownImage << KnownImage << blobs << int(RowState::Same) << "Текст" << 0;
        QTest::newRow("unknown image, same values") << KnownImage << QVariantList() << blobs << int(RowState::Same) << "Текст" << 1;
        QTest::newRow("new version, same values") << QVariantList{"1", "Текст", QByteArray("id-1"), 101} << KnownImage
                                                  << blobs << int(RowState::Same) << "Текст" << 1;
        QTest::newRow("picture written again, same contents") << QVariantList{"1", "Текст", QByteArray("id-2"), 101}
                                                              << KnownImage << blobs << int(RowState::Same) << "Текст" << 1;
        QTest::newRow("text changed") << QVariantList{"1", "Другой", QByteArray("id-1"), 101} << KnownImage << blobs
                                      << int(RowState::Changed) << "Другой" << 1;
        QTest::newRow("picture changed") << QVariantList{"1", "Текст", QByteArray("id-3"), 101} << KnownImage << blobs
                                         << int(RowState::Changed) << "Текст" << 1;
        // A freed blob ID given again: only the record version shows the change.
        QTest::newRow("blob ID reused in a new version")
            << QVariantList{"1", "Текст", QByteArray("id-1"), 101} << KnownImage
            << QVariantMap{{"id-1", QByteArray("another")}} << int(RowState::Changed) << "Текст" << 1;
    }

    void compare()
    {
        QFETCH(QVariantList, image);
        QFETCH(QVariantList, knownImage);
        QFETCH(QVariantMap, blobs);
        QFETCH(int, expected);
        QFETCH(QString, freshText);
        QFETCH(int, blobReads);
        QList<int> readFields;
        const RowConflict check(Shape, [&](int field, const QVariant &id) {
            readFields.append(field);
            return blobs.value(QString::fromLatin1(id.toByteArray()));
        });
        QVariantList fresh;
        QCOMPARE(int(check.compare(image, knownImage, Known, fresh)), expected);
        QCOMPARE(readFields, QList<int>(blobReads, 2));
        if (expected != int(RowState::Gone)) {
            QCOMPARE(fresh.size(), 3);
            QCOMPARE(fresh.at(1).toString(), freshText);
        }
    }

    void stampAndImage()
    {
        const RowConflict check(Shape, {});
        const QVariantList stamp = check.stampOf(KnownImage);
        QCOMPARE(stamp, (QVariantList{QByteArray("id-1"), 100}));
        QCOMPARE(check.imageOf({"1", "Текст", QVariant()}, stamp), KnownImage);
        QCOMPARE(check.imageOf({"1", "Текст", QVariant()}, {}), QVariantList());  // not read yet: unknown
        const RowConflict withoutBlobs(RowShape{2, {}, 0}, {});
        QCOMPARE(withoutBlobs.imageOf({"1", "Текст"}, {100}), QVariantList());  // values compare cheaply
        QCOMPARE(withoutBlobs.stampOf({"1", "Текст", 100}), QVariantList{100});
    }
};

QTEST_GUILESS_MAIN(RowConflictTest)
#include "test_row_conflict.moc"
