// The tips window: viewing and editing SOVET, its count and its rich text.
#include "admin/USovet.h"
#include "data/Connection.h"
#include "data/Dataset.h"
#include "data/ProgramState.h"
#include "data/Statement.h"
#include "data/Windows1251.h"
#include "rtf/RtfReader.h"
#include "support/MessageBoxAnswerer.h"
#include "support/TestDatabase.h"
#include "widgets/DbRichEdit.h"
#include "widgets/RecordNavigator.h"

#include <QLabel>
#include <QPointer>
#include <QTextBlock>
#include <QTextDocument>
#include <QToolButton>
#include <QtTest>
#include <cmath>

namespace {

// "Проверяй цепи" with a bold word and an italic one, teal, 24 points, as a word processor writes it.
const QByteArray rtfTip =
    "{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0\\froman\\fcharset204 Times New Roman;}}"
    "{\\colortbl;\\red0\\green128\\blue128;}\\pard\\f0\\fs48\\cf1\\b \\'cf\\'f0\\'ee\\'e2\\'e5\\'f0\\'ff\\'e9"
    "\\b0  \\i \\'f6\\'e5\\'ef\\'e8\\i0\\par}";

void addTips(Connection &connection, int count)
{
    Statement insert(connection, QStringLiteral("insert into SOVET (NOM, TEKST) values (?, ?)"));
    for (int i = 1; i <= count; ++i)
        insert.execute({i, i == 1 ? rtfTip : toWindows1251(QStringLiteral("Совет номер %1").arg(i))});
    connection.commit();
}

// What a reader sees of a document: each run's text with its weight, slant, colour and height.
QStringList runsOf(const QTextDocument &document)
{
    QStringList runs;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            const QFont font = format.font();
            const double pixels = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * 96.0 / 72.0;
            runs << QStringLiteral("%1|b%2|i%3|%4|%5px")
                        .arg(it.fragment().text())
                        .arg(font.bold())
                        .arg(font.italic())
                        .arg(format.foreground().color().name())
                        .arg(std::lround(pixels));
        }
        runs << QStringLiteral("¶");
    }
    return runs;
}

struct TipsWindow {
    explicit TipsWindow(bool editing)
    {
        programState().editingUnlocked = editing;
        window = new TFSovet;
        window->show();
        text = window->findChild<DbRichEdit *>(QStringLiteral("DBRichEdit1"));
        count = window->findChild<QLabel *>(QStringLiteral("Label1"));
        navigator = window->findChild<RecordNavigator *>(QStringLiteral("DBNavigator1"));
    }
    ~TipsWindow()
    {
        if (window) {
            MessageBoxAnswerer answers(QMessageBox::No);
            window->close();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QPointer<TFSovet> window;
    DbRichEdit *text = nullptr;
    QLabel *count = nullptr;
    RecordNavigator *navigator = nullptr;
};

} // namespace

class TipsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> m_db;

private slots:
    void init()
    {
        m_db = std::make_unique<TestDatabase>();
        programState() = ProgramState();
        programState().programDirectory = m_db->directory() + u'/';
        addTips(m_db->connection(), 3);
    }
    void cleanup()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_db.reset();
    }

    void modes_data()
    {
        QTest::addColumn<bool>("editing");
        QTest::newRow("viewing") << false;
        QTest::newRow("editing") << true;
    }
    void modes()
    {
        QFETCH(bool, editing);
        TipsWindow tips(editing);
        QCOMPARE(tips.window->isEditingMode(), editing);
        QCOMPARE(tips.window->tips()->isReadOnly(), !editing);
        QCOMPARE(tips.text->isReadOnly(), !editing);
        QCOMPARE(tips.count->text(), QStringLiteral("3"));
        for (auto button : {RecordNavigator::Insert, RecordNavigator::Delete, RecordNavigator::Edit})
            QCOMPARE(tips.navigator->button(button)->isVisible() && tips.navigator->button(button)->isEnabled(),
                     editing);
        QTest::keyClicks(tips.text, QStringLiteral("RZA"));
        QCOMPARE(tips.window->tips()->state(), editing ? Dataset::State::Edit : Dataset::State::Browse);
        QCOMPARE(tips.text->toPlainText().contains(QStringLiteral("RZA")), editing);
    }

    void storedRtfIsShownWithItsFormats()
    {
        TipsWindow tips(false);
        QTextDocument expected;
        QVERIFY(readRtf(rtfTip, expected));
        QCOMPARE(tips.text->toPlainText(), QStringLiteral("Проверяй цепи"));
        QCOMPARE(runsOf(*tips.text->document()), runsOf(expected));
        QVERIFY(runsOf(expected).first().startsWith(QStringLiteral("Проверяй|b1|i0|#008080")));
    }

    void blobThatIsNotRtfIsPlainText()
    {
        TipsWindow tips(false);
        tips.navigator->press(RecordNavigator::Next);
        QCOMPARE(tips.text->toPlainText(), QStringLiteral("Совет номер 2"));
    }

    void countIsTakenOncePerWindow()
    {
        TipsWindow first(true);
        QVERIFY(first.navigator->press(RecordNavigator::Insert));
        first.text->insertPlainText(QStringLiteral("Новый совет"));
        QVERIFY(first.navigator->press(RecordNavigator::Post));
        QCOMPARE(first.count->text(), QStringLiteral("3"));
        // The second window has its own connection, which sees the row once the first commits.
        first.window->close();
        QTRY_VERIFY(first.window.isNull());
        TipsWindow second(false);
        QCOMPARE(second.count->text(), QStringLiteral("4"));
        addTips(m_db->connection(), 1);
        TipsWindow third(false);
        QCOMPARE(third.count->text(), QStringLiteral("5"));
        QCOMPARE(second.count->text(), QStringLiteral("4"));
        QCOMPARE(Statement(m_db->connection(), QStringLiteral("select count(*) from SOVET where NOM is null"))
                     .scalar().toInt(), 1);
    }

    void editedTipReadsBackTheSame_data()
    {
        QTest::addColumn<bool>("newTip");
        QTest::newRow("RTF tip edited") << false;
        QTest::newRow("new tip typed") << true;
    }
    void editedTipReadsBackTheSame()
    {
        QFETCH(bool, newTip);
        QStringList shown;
        {
            TipsWindow tips(true);
            if (newTip) {
                Statement(m_db->connection(), QStringLiteral("delete from SOVET")).execute();
                m_db->connection().commit();
                tips.window->tips()->refresh();
                QVERIFY(tips.navigator->press(RecordNavigator::Insert));
            }
            tips.text->moveCursor(QTextCursor::End);
            QTest::keyClicks(tips.text, QStringLiteral(" RZA"));
            tips.text->insertPlainText(QStringLiteral(" и защиту"));
            QTest::keyClick(tips.text, Qt::Key_Return);
            tips.text->insertPlainText(QStringLiteral("ТТ, ТН — «Ё»"));
            QVERIFY(tips.navigator->press(RecordNavigator::Post));
            shown = runsOf(*tips.text->document());
            tips.window->close();
            QTRY_VERIFY(tips.window.isNull());
        }
        TipsWindow again(false);
        QCOMPARE(runsOf(*again.text->document()), shown);
        QVERIFY(again.text->toPlainText().endsWith(QStringLiteral("ТТ, ТН — «Ё»")));
    }

    void emptyTable()
    {
        Statement(m_db->connection(), QStringLiteral("delete from SOVET")).execute();
        m_db->connection().commit();
        TipsWindow tips(false);
        QCOMPARE(tips.count->text(), QStringLiteral("0"));
        QVERIFY(tips.text->toPlainText().isEmpty());
        for (auto move : {RecordNavigator::First, RecordNavigator::Prior, RecordNavigator::Next,
                          RecordNavigator::Last})
            QVERIFY(!tips.navigator->button(move)->isEnabled());
    }

    void closingWithUnpostedChange_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<bool>("stored");
        QTest::newRow("Yes posts") << int(QMessageBox::Yes) << true << true;
        QTest::newRow("No discards") << int(QMessageBox::No) << true << false;
        QTest::newRow("Cancel keeps the window") << int(QMessageBox::Cancel) << false << false;
    }
    void closingWithUnpostedChange()
    {
        QFETCH(int, answer);
        QFETCH(bool, closed);
        QFETCH(bool, stored);
        TipsWindow tips(true);
        tips.text->moveCursor(QTextCursor::End);
        tips.text->insertPlainText(QStringLiteral(" всегда"));
        {
            MessageBoxAnswerer answers{QMessageBox::StandardButton(answer)};
            tips.window->close();
            QCOMPARE(answers.texts().size(), 1);
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(tips.window.isNull(), closed);
        if (!closed) {
            QCOMPARE(tips.window->tips()->state(), Dataset::State::Edit);
            tips.window->tips()->cancel();
            tips.window->close();
            QTRY_VERIFY(tips.window.isNull());
        }
        QTextDocument read;
        QVERIFY(readRtf(Statement(m_db->connection(), QStringLiteral("select TEKST from SOVET where NOM = 1"))
                            .scalar().toByteArray(), read));
        QCOMPARE(read.toPlainText().endsWith(QStringLiteral(" всегда")), stored);
    }
};

QTEST_MAIN(TipsTest)
#include "test_tips.moc"
