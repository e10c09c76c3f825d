/*
 * Runs the merovalix-createdb program as a separate process and checks the database it leaves:
 * tables, columns, indexes, question bank, tips, exercises and stored password. initTestCase
 * creates one database and opens m_connection on it; the content tests then read through that
 * connection with select. If that setup fails, Qt Test runs none of the tests. The remaining tests
 * start the tool again through runTool to check its refusals, its password sources and its
 * messages.
 */
#include "admin/PasswordHash.h"
#include "data/Connection.h"
#include "data/ProgramState.h"
#include "data/Settings.h"
#include "data/Statement.h"
#include "rtf/RtfReader.h"
#include "support/TestEnvironment.h"
#include "tools/PasswordPrompt.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <array>
#include <memory>

// The creation tool run as users run it, and the database it leaves, read back from the file.
class CreateDbTest : public QObject {
    Q_OBJECT

    struct Run {
        // Stays at -1 when the tool timed out or crashed, which is distinct from the exit codes 0
        // and 2 that the tests expect.
        int exitCode = -1;
        QString output;  // stdout and stderr
    };

    // Cyrillic letters and a space make the password test the UTF-8 path from standard input to
    // the stored value.
    const QString m_password = QStringLiteral("Проверка РЗА");
    // This text is exactly 16 characters long and so just fits the VARCHAR(16) mark columns OT1 to
    // OT4.
    const QString m_rightMark = QStringLiteral("Правильный ответ");
    // Declared before m_connection on purpose or not, the order matters: members are destroyed in
    // reverse, so the connection goes before the folder that holds its file is removed.
    QTemporaryDir m_dir;
    QString m_path;
    // Kept after setup so that a later test can search the tool's output for the password.
    Run m_creation;
    std::unique_ptr<Connection> m_connection;

    // input goes to standard input; a password in environmentPassword to the tool's variable;
    // variables are set on top of this process's environment.
    static Run runTool(const QStringList &arguments, const QByteArray &input = {},
                       const QString &environmentPassword = {}, const QMap<QString, QString> &variables = {})
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // A password variable set in the developer's own session would otherwise reach the tool
        // and let the runs that must fail for lack of a password succeed.
        environment.remove(EditingPasswordVariable);
        if (!environmentPassword.isEmpty())
            environment.insert(EditingPasswordVariable, environmentPassword);
        for (auto variable = variables.cbegin(); variable != variables.cend(); ++variable)
            environment.insert(variable.key(), variable.value());
        process.setProcessEnvironment(environment);
        process.start(binaryDirectory() + QStringLiteral("/merovalix-createdb"), arguments);
        process.write(input);
        // Closing the channel gives the tool an end of input. Without it, a run with no password
        // could wait for one until the timeout.
        process.closeWriteChannel();
        Run run;
        // The limit is three minutes, as a run may build a whole database. On timeout the result
        // keeps exit code -1 and empty output, and the QProcess destructor kills the program.
        if (!process.waitForFinished(180000))
            return run;
        // After a crash exitCode has no meaning, so it is replaced by -1.
        run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        // Error output is put after the normal output, not interleaved with it. The tests search
        // for fragments and do not rely on the order of the two streams.
        run.output = QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError());
        return run;
    }

    // Runs one query on the shared connection. Values belong in the parameters, bound to question
    // marks in the text. The rows are returned by value, so they stay usable after the local
    // statement is gone.
    QList<QVariantList> select(const QString &sql, const QVariantList &parameters = {})
    {
        Statement statement(*m_connection, sql);
        statement.execute(parameters);
        return statement.rows();
    }

    // "NAME TYPE" of every column of a table, in column order.
    QStringList columns(const QString &table)
    {
        QStringList described;
        // TRIM removes the blanks that pad names in the system tables. The LEFT JOIN keeps columns
        // without a character set, such as integers, which an inner join would drop from the list.
        const auto rows = select(QStringLiteral(
            "SELECT TRIM(RF.RDB$FIELD_NAME), F.RDB$FIELD_TYPE, F.RDB$FIELD_SUB_TYPE, F.RDB$CHARACTER_LENGTH, "
            "F.RDB$SEGMENT_LENGTH, TRIM(C.RDB$CHARACTER_SET_NAME) "
            "FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
            "LEFT JOIN RDB$CHARACTER_SETS C ON C.RDB$CHARACTER_SET_ID = F.RDB$CHARACTER_SET_ID "
            "WHERE RF.RDB$RELATION_NAME = ? ORDER BY RF.RDB$FIELD_POSITION"), {table});
        for (const QVariantList &row : rows) {
            QString type;
            switch (row[1].toInt()) {
            // Type 37 with a length of 16 and the set WIN1251 becomes "VARCHAR(16) WIN1251". The
            // length is counted in characters, not bytes.
            case 37: type = QStringLiteral("VARCHAR(%1) %2").arg(row[3].toInt()).arg(row[5].toString()); break;
            case 8: type = QStringLiteral("INTEGER"); break;
            case 7: type = QStringLiteral("SMALLINT"); break;
            case 261:
                type = QStringLiteral("BLOB SUB_TYPE %1 SEGMENT SIZE %2").arg(row[2].toInt()).arg(row[4].toInt());
                // Subtype 1 is text and has a character set worth naming; for subtype 0, which
                // holds plain bytes, the description ends at the segment size.
                if (row[2].toInt() == 1)
                    type += u' ' + row[5].toString();
                break;
            // A type not listed here still gets a description, so an unexpected column shows up in
            // the comparison instead of vanishing.
            default: type = QStringLiteral("type %1").arg(row[1].toInt());
            }
            described << row[0].toString() + u' ' + type;
        }
        return described;
    }

    // The layout that both question tables must share, in column order. The question and its four
    // answers are text blobs, while the picture in IMAG is a binary blob and so carries no
    // character set.
    static QStringList questionLayout()
    {
        const QString text = QStringLiteral("BLOB SUB_TYPE 1 SEGMENT SIZE 80 WIN1251");
        return {QStringLiteral("ID VARCHAR(16) WIN1251"), QStringLiteral("NOM VARCHAR(8) WIN1251"),
                QStringLiteral("VOPROS ") + text, QStringLiteral("OTVET1 ") + text, QStringLiteral("OTVET2 ") + text,
                QStringLiteral("OTVET3 ") + text, QStringLiteral("OTVET4 ") + text,
                QStringLiteral("AUTOR VARCHAR(128) WIN1251"), QStringLiteral("OT1 VARCHAR(16) WIN1251"),
                QStringLiteral("OT2 VARCHAR(16) WIN1251"), QStringLiteral("OT3 VARCHAR(16) WIN1251"),
                QStringLiteral("OT4 VARCHAR(16) WIN1251"), QStringLiteral("BOOLG VARCHAR(1) WIN1251"),
                QStringLiteral("IMAG BLOB SUB_TYPE 0 SEGMENT SIZE 80")};
    }

    // Checks the two signature bytes and then decodes the image. The signature alone would accept
    // a truncated picture, and decoding proves that the program can load it.
    static bool isBmp(const QVariant &value)
    {
        const QByteArray bytes = value.toByteArray();
        return bytes.startsWith("BM") && !QImage::fromData(bytes, "BMP").isNull();
    }

    // Fingerprint of a file's content, used to tell whether a refused run changed the database.
    static QString md5(const QString &path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromLatin1(QCryptographicHash::hash(file.readAll(), QCryptographicHash::Md5).toHex());
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Settings::load gets the folder where the tool itself lies, so the test connects with the
        // same account the tool used to create the database.
        programState().programDirectory = binaryDirectory() + u'/';  // the tool's settings
        m_path = m_dir.filePath(QStringLiteral("TARVO_IB.GDB"));
        // The password goes in as one UTF-8 line, the way a user would pipe it. No variable is
        // set, so this run covers standard input as the source.
        m_creation = runTool({m_path}, m_password.toUtf8() + '\n');
        QVERIFY2(m_creation.exitCode == 0, qPrintable(m_creation.output));
        QVERIFY(QFile::exists(m_path));

        const Settings settings = Settings::load(programState().programDirectory);
        m_connection = std::make_unique<Connection>();
        m_connection->setDatabase(m_path);
        m_connection->setAccount(settings.user, settings.password);
        m_connection->open();
    }

    void cleanupTestCase()
    {
        // The pointer is still null when initTestCase stopped before making the connection.
        if (m_connection)
            m_connection->close();
        m_connection.reset();
    }

    void everyTableAndNoOther()
    {
        // The system flag can be NULL, which COALESCE counts as 0. Views are listed in the same
        // system table, so a stray view would break the comparison too.
        QStringList tables;
        for (const QVariantList &row : select(QStringLiteral(
                 "SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 "
                 "ORDER BY RDB$RELATION_NAME")))
            tables << row[0].toString();
        QCOMPARE(tables, QStringList({"MEROVALIX1", "MEROVALIX2", "PSWRD", "REZULTAT", "REZULTAT_OTV", "REZULTAT_OTV_VVOD",
                                     "REZULTAT_SVOD", "REZULTAT_SVOD_GOTOV", "REZULTAT_SVOD_TESTY", "SOVET", "TARVO_T", "TTOKA"}));
    }

    void columnTypes_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("default question table") << QStringLiteral("MEROVALIX1") << questionLayout();
        // The same expected list as for the first table, so a change to one layout alone is
        // caught.
        QTest::newRow("second question table") << QStringLiteral("MEROVALIX2") << questionLayout();
        QTest::newRow("catalogue") << QStringLiteral("TARVO_T")
                                   << QStringList{"FAIL VARCHAR(16) WIN1251", "TEMA VARCHAR(64) WIN1251", "ID VARCHAR(16) WIN1251"};
        QTest::newRow("tips") << QStringLiteral("SOVET") << QStringList{"NOM INTEGER", "TEKST BLOB SUB_TYPE 0 SEGMENT SIZE 80"};
        QTest::newRow("current-transformer exercises")
            << QStringLiteral("TTOKA")
            << QStringList{"N VARCHAR(8) WIN1251", "TT1 VARCHAR(16) WIN1251", "TT2 VARCHAR(16) WIN1251",
                           "INAG VARCHAR(16) WIN1251", "CXEMA1 BLOB SUB_TYPE 0 SEGMENT SIZE 80",
                           "CXEMA2 BLOB SUB_TYPE 0 SEGMENT SIZE 80", "IA VARCHAR(16) WIN1251", "IB VARCHAR(16) WIN1251",
                           "IC VARCHAR(16) WIN1251", "IO VARCHAR(16) WIN1251"};
        QTest::newRow("password") << QStringLiteral("PSWRD") << QStringList{"PSWRD VARCHAR(16) WIN1251"};
        QTest::newRow("journal answers")
            << QStringLiteral("REZULTAT_OTV")
            << QStringList{"REZ_ID INTEGER", "NOM INTEGER", "VOPR_ID VARCHAR(16) WIN1251", "OTMETKI VARCHAR(4) WIN1251",
                           "PRAV SMALLINT"};
    }

    void columnTypes()
    {
        QFETCH(QString, table);
        QFETCH(QStringList, expected);
        QCOMPARE(columns(table), expected);
    }

    // A question table made for a theme gets no index; only the default one has its two. The journal's
    // indexes serve its order and filters.
    void indexes()
    {
        // The query returns a row for each column of an index, so an index over several columns
        // gives several entries in the order of its columns. REZULTAT_SVOD_PK takes five, each
        // marked unique although uniqueness belongs to the combination. Indexes behind key
        // constraints appear here as well.
        QStringList indexes;
        for (const QVariantList &row : select(QStringLiteral(
                 "SELECT TRIM(I.RDB$INDEX_NAME), TRIM(I.RDB$RELATION_NAME), TRIM(S.RDB$FIELD_NAME), "
                 "COALESCE(I.RDB$UNIQUE_FLAG, 0) FROM RDB$INDICES I "
                 "JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = I.RDB$INDEX_NAME "
                 "WHERE COALESCE(I.RDB$SYSTEM_FLAG, 0) = 0 ORDER BY I.RDB$INDEX_NAME, S.RDB$FIELD_POSITION")))
            indexes << QStringLiteral("%1 %2(%3)%4").arg(row[0].toString(), row[1].toString(), row[2].toString(),
                                                         row[3].toInt() == 1 ? QStringLiteral(" unique") : QString());
        QCOMPARE(indexes, QStringList({"FAIL TARVO_T(FAIL) unique", "MEROVALIX1_IDX1 MEROVALIX1(ID)",
                                       "MEROVALIX1_IDX2 MEROVALIX1(NOM)", "REZULTAT_FAIL REZULTAT(FAIL)",
                                       "REZULTAT_FAIL REZULTAT(NACHALO)", "REZULTAT_FAMILIYA REZULTAT(FAMILIYA)",
                                       "REZULTAT_KLUCH_TESTA REZULTAT(KLUCH_TESTA) unique",
                                       "REZULTAT_NOVYE REZULTAT(NACHALO)", "REZULTAT_NOVYE REZULTAT(ID)",
                                       "REZULTAT_OTV_REZ REZULTAT_OTV(REZ_ID)", "REZULTAT_PK REZULTAT(ID) unique",
                                       "REZULTAT_SVOD_GOTOV_PK REZULTAT_SVOD_GOTOV(ID) unique",
                                       "REZULTAT_SVOD_PK REZULTAT_SVOD(FAIL) unique",
                                       "REZULTAT_SVOD_PK REZULTAT_SVOD(DOLYA) unique",
                                       "REZULTAT_SVOD_PK REZULTAT_SVOD(KLUCH) unique",
                                       "REZULTAT_SVOD_PK REZULTAT_SVOD(OTMETKI) unique",
                                       "REZULTAT_SVOD_PK REZULTAT_SVOD(PRAV) unique",
                                       "REZULTAT_SVOD_TESTY_PK REZULTAT_SVOD_TESTY(FAIL) unique",
                                       "REZULTAT_SVOD_TESTY_PK REZULTAT_SVOD_TESTY(DOLYA) unique",
                                       "SOVET_IDX1 SOVET(NOM)", "TEMA TARVO_T(TEMA)"}));
    }

    void defaultCharacterSetIsWin1251()
    {
        // value(0) yields an empty default when there is no row or column, so a failed lookup
        // becomes a failed comparison and not an access out of range.
        QCOMPARE(select(QStringLiteral("SELECT TRIM(RDB$CHARACTER_SET_NAME) FROM RDB$DATABASE")).value(0).value(0).toString(),
                 QStringLiteral("WIN1251"));
    }

    void forcedWritesAreOn()
    {
        // A database just created with Connection reads 0 here until it is closed, as the
        // connection tests show. The finished file must read 1.
        QCOMPARE(select(QStringLiteral("SELECT MON$FORCED_WRITES FROM MON$DATABASE")).value(0).value(0).toInt(), 1);
    }

    void catalogueNamesEveryTheme()
    {
        // Sorting by FAIL fixes which row comes first, and the checks below rely on that.
        const auto rows = select(QStringLiteral("SELECT FAIL, TEMA, ID FROM TARVO_T ORDER BY FAIL"));
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0][0].toString(), QStringLiteral("MEROVALIX1"));
        QCOMPARE(rows[0][1].toString(), QStringLiteral("Релейная защита и автоматика (Простые устройства)"));
        QCOMPARE(rows[1][0].toString(), QStringLiteral("MEROVALIX2"));
        QCOMPARE(rows[1][1].toString(), QStringLiteral("Дифференциальные и дистанционные защиты"));
        // Identifiers are stored as text, so the pattern is needed to hold them to 9 to 12 digits
        // with nothing before or after.
        for (const QVariantList &row : rows)
            QVERIFY2(QRegularExpression(QStringLiteral("^\\d{9,12}$")).match(row[2].toString()).hasMatch(),
                     qPrintable(row[2].toString()));
    }

    void questionBank_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("minimumCount");
        // The counts are lower limits, so the bank can grow without a change here.
        QTest::newRow("default theme") << QStringLiteral("MEROVALIX1") << 30;
        QTest::newRow("second theme") << QStringLiteral("MEROVALIX2") << 10;
    }

    // Numbers 1 to N in ID order, marks that judging can match, pictures that load.
    void questionBank()
    {
        QFETCH(QString, table);
        QFETCH(int, minimumCount);
        // ID is text, so this order compares character by character: a ten-digit "1000000000"
        // would come before "999999999". NOM has to follow that order.
        const auto rows = select(QStringLiteral("SELECT ID, NOM, VOPROS, OTVET1, OTVET2, OTVET3, OTVET4, AUTOR, "
                                                "OT1, OT2, OT3, OT4, BOOLG, IMAG FROM %1 ORDER BY ID").arg(table));
        QVERIFY2(rows.size() >= minimumCount, qPrintable(QString::number(rows.size())));
        const QRegularExpression idPattern(QStringLiteral("^\\d{9,12}$"));
        // Collects the identifiers so that its size can be compared with the number of rows.
        // Neither question table has a unique index on ID, so the database itself would accept a
        // duplicate.
        QSet<QString> ids;
        int pictures = 0, severalRight = 0;
        // The braces set all four counters to zero. With 30 questions, each must reach at least 5
        // by the end, since 5 * 6 = 30; multiplying avoids the rounding that a division would
        // bring.
        std::array<int, 4> rightAt{};  // questions whose answer 1 .. 4 is right
        for (int i = 0; i < rows.size(); ++i) {
            const QVariantList &row = rows[i];
            const QString where = QStringLiteral("ID %1").arg(row[0].toString());
            QVERIFY2(idPattern.match(row[0].toString()).hasMatch(), qPrintable(where));
            ids.insert(row[0].toString());
            QCOMPARE(row[1].toString(), QString::number(i + 1));
            // Columns 2 to 7 are the question, its four answers and the author. Trimming makes a
            // text of blanks count as missing.
            for (int column = 2; column <= 7; ++column)
                QVERIFY2(!row[column].toString().trimmed().isEmpty(), qPrintable(where));
            int right = 0;
            for (int column = 8; column <= 11; ++column) {
                const QString mark = row[column].toString();
                // A mark is either empty or exactly the fixed text. A different spelling or an
                // extra blank fails here, before it could be taken for a wrong answer.
                QVERIFY2(mark.isEmpty() || mark == m_rightMark, qPrintable(where + u' ' + mark));
                right += mark == m_rightMark;
                // Columns 8 to 11 map to counters 0 to 3, so a right mark in OT3, column 10, adds
                // one to rightAt[2].
                rightAt[size_t(column - 8)] += mark == m_rightMark;
            }
            QVERIFY2(right >= 1, qPrintable(where));
            // Counts the question once however many of its answers are right, because the
            // comparison gives 0 or 1.
            severalRight += right > 1;
            const QString kind = row[12].toString();
            QVERIFY2(kind == u"T" || kind == u"F", qPrintable(where));
            // BOOLG and IMAG must agree: T needs a picture that loads, and F needs the column to
            // be NULL or empty.
            if (kind == u"T") {
                ++pictures;
                QVERIFY2(isBmp(row[13]), qPrintable(where));
            } else {
                QVERIFY2(row[13].isNull() || row[13].toByteArray().isEmpty(), qPrintable(where));
            }
        }
        // Equal sizes mean that no identifier occurred twice.
        QCOMPARE(ids.size(), rows.size());
        QVERIFY(pictures >= 2);
        QVERIFY(severalRight >= 1);
        // No place is a safe guess: every one holds a right answer in at least a sixth of the questions.
        for (const int count : rightAt)
            QVERIFY2(count * 6 >= int(rows.size()), qPrintable(QStringLiteral("%1 %2 %3 %4").arg(rightAt[0]).arg(rightAt[1])
                                                                  .arg(rightAt[2]).arg(rightAt[3])));
    }

    void passwordIsStoredHashed()
    {
        const auto rows = select(QStringLiteral("SELECT PSWRD FROM PSWRD"));
        QCOMPARE(rows.size(), 1);
        const QString stored = rows[0][0].toString();
        // passwordCandidate prepares the typed password in the form that passwordMatches compares
        // with the stored value. The prepared form must not be what is stored, and neither may the
        // plain text appear in it.
        const QString candidate = passwordCandidate(m_password);
        QVERIFY(stored != candidate);
        QVERIFY(!stored.contains(m_password));
        QVERIFY(passwordMatches(stored, candidate));
        // The first word of the real password must not match, which rules out a check that
        // compares just the beginning.
        QVERIFY(!passwordMatches(stored, passwordCandidate(QStringLiteral("Проверка"))));
        // The tool reads the password from its input, so this makes sure that it never echoes it
        // back.
        QVERIFY(!m_creation.output.contains(m_password));
    }

    void tipsAreRichText()
    {
        const auto rows = select(QStringLiteral("SELECT NOM, TEKST FROM SOVET ORDER BY NOM"));
        QVERIFY(rows.size() >= 5);
        for (int i = 0; i < rows.size(); ++i) {
            // Tips are numbered from 1 without gaps, so the row at index 0 has number 1.
            QCOMPARE(rows[i][0].toInt(), i + 1);
            QTextDocument document;
            QVERIFY(readRtf(rows[i][1].toByteArray(), document));
            const QString text = document.toPlainText();
            // Four Cyrillic letters in a row show that the text was decoded with the right
            // character set; a wrong one would give other letters or stray symbols.
            QVERIFY2(text.contains(QRegularExpression(QStringLiteral("[а-яА-Я]{4}"))), qPrintable(text));
            // Becomes true once a text fragment is in the dark red that marks emphasis. The walk
            // goes through blocks and their fragments, because the colour belongs to a run of
            // characters and not to a paragraph.
            bool emphasised = false;
            for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
                for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment)
                    emphasised |= fragment.fragment().charFormat().foreground().color() == QColor(0xc0, 0, 0);
            QVERIFY2(emphasised, qPrintable(text));
        }
    }

    void currentTransformerExercise_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QStringList>("data");      // TT1, TT2, INAG
        QTest::addColumn<QStringList>("currents");  // IA, IB, IC, IO; empty: no such relay
        // Secondary current I = INAG * TT2 / TT1; a delta or a phase difference gives 1.73 I.
        QTest::newRow("full star") << "1" << QStringList{"600", "5", "480"} << QStringList{"4", "4", "4", "0"};
        // I = 320 * 5 / 400 = 4. Phase B has no relay, so its field is empty, which differs from a
        // relay whose current is 0.
        QTest::newRow("incomplete star") << "2" << QStringList{"400", "5", "320"} << QStringList{"4", "", "4", "4"};
        // I = 240 * 5 / 300 = 4, and 4 times the square root of 3 is 6.928, stored as 6,93.
        // Multiplying by the rounded 1.73 would give 6.92 and fail. The values are text with a
        // decimal comma.
        QTest::newRow("delta") << "3" << QStringList{"300", "5", "240"} << QStringList{"6,93", "6,93", "6,93", ""};
        // I = 160 * 5 / 200 = 4 again; one relay between two phases carries the difference, 6,93.
        QTest::newRow("phase difference") << "4" << QStringList{"200", "5", "160"} << QStringList{"6,93", "", "", ""};
        QTest::newRow("zero-sequence filter") << "5" << QStringList{"1000", "5", "600"} << QStringList{"", "", "", "0"};
        // I = 600 * 5 / 750 = 4. With B reversed, the sum in the common wire is A - B + C. As A +
        // C equals -B, that makes -2B, twice the phase current: 8.
        QTest::newRow("full star, CT of B reversed") << "6" << QStringList{"750", "5", "600"} << QStringList{"4", "4", "4", "8"};
        // I = 640 * 5 / 800 = 4. Reversing C turns the sum of A and C in the common wire into
        // their difference, which gives 6,93 in place of the 4 of the normal incomplete star.
        QTest::newRow("incomplete star, CT of C reversed") << "7" << QStringList{"800", "5", "640"} << QStringList{"4", "", "4", "6,93"};
        // I = 1200 * 1 / 1500 = 0.8. Two of the delta's differences involve B, and reversing it
        // turns them into sums, of size 0,8. The third, between C and A, stays at 0.8 times the
        // square root of 3, or 1,39.
        QTest::newRow("delta, CT of B reversed") << "8" << QStringList{"1500", "1", "1200"} << QStringList{"0,8", "0,8", "1,39", ""};
    }

    void currentTransformerExercise()
    {
        QFETCH(QString, number);
        QFETCH(QStringList, data);
        QFETCH(QStringList, currents);
        // N is a text column, so the number is passed as a string. Exactly one row must match, as
        // the table has no unique index to guarantee it.
        const auto rows = select(QStringLiteral("SELECT TT1, TT2, INAG, IA, IB, IC, IO, CXEMA1, CXEMA2 FROM TTOKA WHERE N = ?"), {number});
        QCOMPARE(rows.size(), 1);
        const QVariantList &row = rows[0];
        // The extra parentheses keep the macro from taking the commas inside the braces as
        // separators between its own arguments.
        QCOMPARE((QStringList{row[0].toString(), row[1].toString(), row[2].toString()}), data);
        QCOMPARE((QStringList{row[3].toString(), row[4].toString(), row[5].toString(), row[6].toString()}), currents);
        QVERIFY(isBmp(row[7]));
        QVERIFY(isBmp(row[8]));
        // The two pictures must differ, so the same image stored in both columns is caught.
        QVERIFY(row[7].toByteArray() != row[8].toByteArray());
    }

    void refusesToOverwrite()
    {
        const QString before = md5(m_path);
        // A different password is used, which also lets the test check that a refused run does not
        // print it.
        const Run run = runTool({m_path}, QStringLiteral("другой\n").toUtf8());
        QVERIFY(run.exitCode != 0);
        QVERIFY2(run.output.contains(QStringLiteral("уже существует")), qPrintable(run.output));
        QVERIFY(!run.output.contains(QStringLiteral("другой")));
        QCOMPARE(md5(m_path), before);
    }

    // The password from the environment variable that --help names, or from standard input (the
    // database of initTestCase); a session started without a locale (LANG unset) still reaches a
    // folder with a Cyrillic name. Each run builds a whole database, so the two are checked together.
    void passwordSourcesAndCyrillicFolderWithoutLocale_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QString>("environment");
        // The plain C locale has no Cyrillic, so the tool must not depend on the locale to turn
        // the path into a file name. With no input, the variable is the sole source of the
        // password.
        QTest::newRow("POSIX, environment variable") << QStringLiteral("C") << QByteArray() << QStringLiteral("из окружения");
        // Both sources are given here, and the stored password must come from the variable and not
        // from the input line.
        QTest::newRow("UTF-8, variable before input")
            << QStringLiteral("C.UTF-8") << QByteArray("ignored\n") << QStringLiteral("из окружения");
    }
    void passwordSourcesAndCyrillicFolderWithoutLocale()
    {
        QFETCH(QString, locale);
        QFETCH(QByteArray, input);
        QFETCH(QString, environment);
        // The locale is part of the folder name because both rows share m_dir and the tool refuses
        // a file that exists.
        const QString folder = m_dir.filePath(QStringLiteral("Загрузки ") + locale);
        QVERIFY(QDir().mkpath(folder));
        const QString path = folder + QStringLiteral("/Учебная база.gdb");
        // LC_ALL overrides LANG and the other locale variables, so the outcome does not depend on
        // the session running the test.
        const Run run = runTool({path}, input, environment, {{QStringLiteral("LC_ALL"), locale}});
        QVERIFY2(run.exitCode == 0, qPrintable(run.output));
        Connection connection;
        connection.setDatabase(path);
        connection.setAccount(QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
        connection.open();
        Statement passwords(connection, QStringLiteral("SELECT PSWRD FROM PSWRD"));
        passwords.execute();
        const auto stored = passwords.rows();
        QCOMPARE(stored.size(), 1);
        // Matching the variable's text proves both which source won and that its Cyrillic letters
        // survived the given locale.
        QVERIFY(passwordMatches(stored[0][0].toString(), passwordCandidate(environment)));
        connection.close();
    }

    void badArguments_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        // Nothing may ever be created at this path; the test checks that after each row.
        const QString path = m_dir.filePath(QStringLiteral("other.gdb"));
        QTest::newRow("no password") << QStringList() << 2;
        QTest::newRow("path without password") << QStringList{path} << 2;
        // A password on the command line is refused even when a path follows, because other users
        // could read it in the process list.
        QTest::newRow("password on the command line") << QStringList{"--password", "секрет", path} << 2;
        QTest::newRow("password option without value") << QStringList{"--password"} << 2;
        QTest::newRow("password given with =") << QStringList{"--password=секрет", path} << 2;
        QTest::newRow("unknown option") << QStringList{"--pasword", "секрет", path} << 2;
        QTest::newRow("two paths") << QStringList{path, path + ".2"} << 2;
        QTest::newRow("help") << QStringList{"--help"} << 0;
    }

    void badArguments()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        // No input and no variable are passed, so none of these runs has a password from an
        // accepted source.
        const Run run = runTool(arguments);
        QCOMPARE(run.exitCode, exitCode);
        // The usage text must come with refusals and with --help alike, so these checks apply to
        // rows with exit code 2 and 0.
        QVERIFY2(run.output.contains(QStringLiteral("merovalix-createdb [ПУТЬ]")), qPrintable(run.output));
        QVERIFY(run.output.contains(QStringLiteral("Использование")));
        QVERIFY(run.output.contains(QString::fromLatin1(EditingPasswordVariable)));
        // A message about a bad option must not repeat its value, which may be a password, even
        // when the option name was misspelt.
        QVERIFY(!run.output.contains(QStringLiteral("секрет")));
        QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("other.gdb"))));
    }
};

// Sets up a GUI application when Qt's GUI module is linked, since the fonts behind QTextDocument
// depend on one. The moc file below is needed because the Q_OBJECT class is defined in this source
// file.
QTEST_MAIN(CreateDbTest)
#include "test_createdb.moc"
