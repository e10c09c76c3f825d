// Replays the fuzzer's seed corpus and every crash or hang it found so far through the RTF reader
// and writer, so the suite guards them without a fuzzer.
#include "rtf/RtfReader.h"
#include "rtf/RtfWriter.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <QTextDocument>

class TestRtfCorpus : public QObject
{
    Q_OBJECT

private slots:
    void replays_data();
    void replays();
};

void TestRtfCorpus::replays_data()
{
    QTest::addColumn<QString>("path");
    int files = 0;
    for (const QString &folder : {QStringLiteral("corpus"), QStringLiteral("regressions")}) {
        const QDir dir(sourceDirectory() + QStringLiteral("/fuzz/") + folder);
        for (const QFileInfo &file : dir.entryInfoList(QDir::Files, QDir::Name)) {
            QTest::newRow(qPrintable(folder + u'/' + file.fileName())) << file.filePath();
            ++files;
        }
    }
    QVERIFY2(files > 0, "no corpus found");
}

// Whatever the reader makes of a file, the writer turns into RTF that reads back as the same text.
void TestRtfCorpus::replays()
{
    QFETCH(QString, path);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QTextDocument document;
    readRtfOrPlainText(file.readAll(), document);
    QTextDocument again;
    const RtfReadResult read = readRtf(rtfFromDocument(document), again);
    QVERIFY(read.isRtf);
    QCOMPARE(read.stoppedBecause, QString());
    QCOMPARE(again.toPlainText(), document.toPlainText());
}

QTEST_MAIN(TestRtfCorpus)
#include "test_rtf_corpus.moc"
