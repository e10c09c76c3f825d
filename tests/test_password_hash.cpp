/*
 * Exercises the way from a typed password to the stored value: passwordCandidate() appends the
 * installation's suffix, passwordStoredForm() turns the result into a salted hash, and
 * passwordMatches() compares a stored value with a candidate. The suffix can come from a settings
 * file in the program directory, so initTestCase() first points the shared program state at a
 * temporary folder. Most rows spell out the candidate with its suffix and so test hashing and
 * matching apart from the settings.
 */
#include "admin/PasswordHash.h"
#include "data/ProgramState.h"

#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

// The stored form of the editing password: what matches, what never does, and what fits the column.
class PasswordHashTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_programDir;

private slots:
    // The new folder holds no settings file, so the default suffix applies until a test writes
    // one.
    void initTestCase()
    {
        QVERIFY(m_programDir.isValid());
        programState().programDirectory = m_programDir.path() + u'/';
    }

    void matches_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("candidate");
        QTest::addColumn<bool>("expected");

        // One hash serves all the Latin rows, so their different results come from the candidate
        // alone.
        const QString hash = passwordStoredForm(QStringLiteral("rza517093"));
        QTest::newRow("hash, same text") << hash << QStringLiteral("rza517093") << true;
        QTest::newRow("hash, wrong text") << hash << QStringLiteral("rzb517093") << false;
        QTest::newRow("hash, other letter case") << hash << QStringLiteral("RZA517093") << false;
        // The suffix is part of what was hashed; the typed text without it must fail.
        QTest::newRow("hash, text without suffix") << hash << QStringLiteral("rza") << false;
        QTest::newRow("hash of an empty entry") << passwordStoredForm(QStringLiteral("517093"))
                                                << QStringLiteral("517093") << true;
        const QString cyrillic = passwordStoredForm(QStringLiteral("Реле517093"));
        QTest::newRow("cyrillic, same text") << cyrillic << QStringLiteral("Реле517093") << true;
        QTest::newRow("cyrillic, other case") << cyrillic << QStringLiteral("реле517093") << false;
        // A stored value that is not in the hashed form is compared as plain text, Cyrillic
        // included.
        QTest::newRow("legacy clear value") << QStringLiteral("rza517093") << QStringLiteral("rza517093") << true;
        QTest::newRow("legacy clear value, wrong text") << QStringLiteral("rza517093") << QStringLiteral("rzb517093") << false;
        QTest::newRow("legacy clear value, cyrillic") << QStringLiteral("Пароль517093") << QStringLiteral("Пароль517093") << true;
        QTest::newRow("empty stored value") << QString() << QStringLiteral("517093") << false;
        // Two empty texts are equal, yet they must not match: a blank column never unlocks.
        QTest::newRow("empty stored value, empty candidate") << QString() << QString() << false;
        // Whoever can read the column must not get in by typing what is there.
        QTest::newRow("the hash itself typed in") << hash << hash << false;
        QString otherSalt = hash;
        // Changes one character of the salt and picks B if it is already A, so the value is sure
        // to differ from the original.
        otherSalt[1] = otherSalt[1] == u'A' ? u'B' : u'A';
        QTest::newRow("hash with another salt") << otherSalt << QStringLiteral("rza517093") << false;
    }

    void matches()
    {
        QFETCH(QString, stored);
        QFETCH(QString, candidate);
        QFETCH(bool, expected);
        QCOMPARE(passwordMatches(stored, candidate), expected);
    }

    void storedFormFitsTheColumn_data()
    {
        QTest::addColumn<QString>("candidate");
        QTest::newRow("empty entry") << QStringLiteral("517093");
        QTest::newRow("latin") << QStringLiteral("rza517093");
        QTest::newRow("cyrillic") << QStringLiteral("Пароль релейщика517093");
        // 306 characters go in, and the stored form must still fit into 16.
        QTest::newRow("long") << QString(300, u'ж') + QStringLiteral("517093");
    }

    void storedFormFitsTheColumn()
    {
        QFETCH(QString, candidate);
        const QString stored = passwordStoredForm(candidate);
        QVERIFY2(stored.size() <= 16, qPrintable(stored));
        // Allows 0x21 to 0x7E, that is printable ASCII without the space. Such characters take one
        // byte each in UTF-8, and no blank can be lost at the ends.
        for (QChar c : stored)
            QVERIFY2(c.unicode() > 0x20 && c.unicode() < 0x7f, qPrintable(stored));
        // A short candidate would pass the length and character checks unhashed, so the two texts
        // are compared as well.
        QVERIFY(stored != candidate);
        QVERIFY(passwordMatches(stored, candidate));
    }

    void everyHashHasItsOwnSalt()
    {
        // A set merges equal values, so five entries at the end prove that five hashes of the same
        // text all differ.
        QSet<QString> hashes;
        for (int i = 0; i < 5; ++i) {
            const QString stored = passwordStoredForm(QStringLiteral("rza517093"));
            QVERIFY(passwordMatches(stored, QStringLiteral("rza517093")));
            hashes.insert(stored);
        }
        QCOMPARE(hashes.size(), 5);
    }

    void candidateEndsWithTheInstallationSuffix_data()
    {
        // Empty contents mean that no file is written at all.
        QTest::addColumn<QByteArray>("settingsFile");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no settings file") << QByteArray() << QStringLiteral("rza517093");
        QTest::newRow("suffix set") << QByteArray("[editing]\nsuffix=XY42\n") << QStringLiteral("rzaXY42");
    }

    void candidateEndsWithTheInstallationSuffix()
    {
        QFETCH(QByteArray, settingsFile);
        QFETCH(QString, expected);
        const QString path = m_programDir.filePath(QStringLiteral("merovalix.ini"));
        // Clears what a failed earlier row may have left, since a failing check returns before the
        // removal at the end.
        QFile::remove(path);
        if (!settingsFile.isEmpty()) {
            // The file object ends with this block, which flushes and closes it before
            // passwordCandidate() reads the settings.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(settingsFile);
        }
        QCOMPARE(passwordCandidate(QStringLiteral("rza")), expected);
        // Without this the changed suffix would stay in force for whatever runs next in the same
        // folder.
        QFile::remove(path);
    }
};

QTEST_GUILESS_MAIN(PasswordHashTest)
#include "test_password_hash.moc"
