// The tips window: viewing and editing SOVET, its count and its rich text.
#include "admin/USovet.h"
#include "data/Connection.h"
#include "data/Dataset.h"
#include "data/ProgramState.h"
#include "data/Statement.h"
#include "data/Windows1251.h"
#include "rtf/RtfPicture.h"
#include "rtf/RtfReader.h"
#include "rtf/RtfWriter.h"
#include "support/TestEnvironment.h"
#include "support/MessageBoxAnswerer.h"
#include "support/TestDatabase.h"
#include "widgets/DbRichEdit.h"
#include "widgets/RecordNavigator.h"

#include <QBuffer>
#include <QFile>
#include <QLabel>
#include <QPainter>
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

// NOM starts again from 1 on every call, so a second call adds rows whose numbers repeat existing
// ones. Row 1 gets the RTF tip; the others get plain Windows-1251 text, so one table holds both
// kinds of blob. The commit lets windows with their own connection see the rows.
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
    // Each block ends with a paragraph mark in the list, so a moved or lost paragraph break shows
    // up even when the runs themselves are equal.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            const QFont font = format.font();
            // A font sized in points reports a pixel size of -1, so its points are converted at 96
            // dots per inch: 24 points give 24 * 96 / 72 = 32 pixels. Fonts set either way can
            // then be compared.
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

QByteArray fixture(const QString &name)
{
    QFile file(sourceDirectory() + QStringLiteral("/tests/fixtures/rtf/") + name);
    // QVERIFY returns without a value and cannot be used in a function that returns bytes, so an
    // unreadable fixture stops the whole run here.
    if (!file.open(QIODevice::ReadOnly))
        qFatal("fixture %s is missing", qPrintable(file.fileName()));
    return file.readAll();
}

// A photo-like 1024 by 768 JPEG in a tip written by this program.
QByteArray jpegTip()
{
    QImage photo(1024, 768, QImage::Format_RGB32);
    QPainter painter(&photo);
    // The tiles make a 64 by 48 grid. Hue wraps at 360 and saturation stays within 120 to 239: the
    // tile at x = 16, y = 0 gets hue 112 and saturation 120 + 16 = 136. The parentheses around x ^
    // y matter, because % and + bind tighter than ^.
    for (int y = 0; y < photo.height(); y += 16)
        for (int x = 0; x < photo.width(); x += 16)
            painter.fillRect(x, y, 16, 16, QColor::fromHsv((x * 7 + y * 3) % 360, 120 + (x ^ y) % 120, 200));
    // The painter must let go of the image before the image is saved.
    painter.end();
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    photo.save(&buffer, "JPEG", 85);
    // The goal sizes are in twips, 1440 to the inch, so 3840 by 2880 asks for 256 by 192 pixels at
    // 96 dots per inch, a quarter of the picture's own size each way. The hex form doubles the
    // JPEG's length in the tip.
    return "{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0 Times New Roman;}}{\\colortbl;\\red0\\green128\\blue128;}\\cf1 "
           "\\'d4\\'ee\\'f2\\'ee: {\\pict\\jpegblip\\picw1024\\pich768\\picwgoal3840\\pichgoal2880 " + jpeg.toHex() + "}\\par}";
}

// The bytes of every picture of a stored tip, as the tip holds them.
QList<QByteArray> picturesOf(const QByteArray &rtf)
{
    QTextDocument document;
    // The result of the read is not checked here; callers that need pictures check that the list
    // is not empty. The bytes come from a property on the image format, not from encoding the
    // image again, so they can be compared exactly.
    readRtf(rtf, document);
    QList<QByteArray> pictures;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                pictures << it.fragment().charFormat().property(rtfPictureBytesProperty).toByteArray();
    return pictures;
}

// Opens the window for one scope and closes it at the end, whatever state a failed check left it
// in. The raw pointers belong to the window and must not be used once it is gone.
struct TipsWindow {
    explicit TipsWindow(bool editing)
    {
        // This is global state, set before the window is constructed so that the window finds the
        // wanted mode whenever it reads it.
        programState().editingUnlocked = editing;
        window = new TFSovet;
        window->show();
        // The children are looked up by object name, and a name that matches nothing gives null,
        // so these strings must follow the names used in the window.
        text = window->findChild<DbRichEdit *>(QStringLiteral("DBRichEdit1"));
        count = window->findChild<QLabel *>(QStringLiteral("Label1"));
        navigator = window->findChild<RecordNavigator *>(QStringLiteral("DBNavigator1"));
    }
    ~TipsWindow()
    {
        if (window) {
            // A test may end with an unposted change. Answering No discards it, so the close
            // neither waits for a user nor changes the stored tip.
            MessageBoxAnswerer answers(QMessageBox::No);
            window->close();
        }
        // Deferred deletion normally waits for an event loop; sending those events here destroys
        // the closed window before the next one opens.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Turns null when the window is deleted, which is how the tests tell a closed window from one
    // that stayed open.
    QPointer<TFSovet> window;
    DbRichEdit *text = nullptr;
    QLabel *count = nullptr;
    RecordNavigator *navigator = nullptr;
};

} // namespace

// Each test runs against its own database with three tips, made in init and dropped in cleanup, so
// tests may delete or rewrite rows freely.
class TipsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> m_db;

private slots:
    void init()
    {
        m_db = std::make_unique<TestDatabase>();
        // Clears what the previous test left, such as the editing flag. The directory is set
        // afterwards because this assignment would wipe it.
        programState() = ProgramState();
        programState().programDirectory = m_db->directory() + u'/';
        addTips(m_db->connection(), 3);
    }
    void cleanup()
    {
        // Windows still waiting to be deleted go before the database they work on.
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
        // A button counts as available only when it is both visible and enabled, so in viewing
        // mode either being false is enough.
        for (auto button : {RecordNavigator::Insert, RecordNavigator::Delete, RecordNavigator::Edit})
            QCOMPARE(tips.navigator->button(button)->isVisible() && tips.navigator->button(button)->isEnabled(),
                     editing);
        // Nothing presses Edit first: in editing mode the typing itself must move the dataset from
        // Browse to Edit, and in viewing mode it must change neither text nor state.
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
        // The expected runs come from the same reader the window is compared with, so this literal
        // check pins the reader itself: bold, not italic, and red 0, green 128, blue 128 as
        // #008080.
        QVERIFY(runsOf(expected).first().startsWith(QStringLiteral("Проверяй|b1|i0|#008080")));
    }

    void blobThatIsNotRtfIsPlainText()
    {
        TipsWindow tips(false);
        // Row 2 holds bare Windows-1251 bytes without an RTF header.
        tips.navigator->press(RecordNavigator::Next);
        QCOMPARE(tips.text->toPlainText(), QStringLiteral("Совет номер 2"));
    }

    // The count goes 3, then 4 after the posted insert, then 5 after addTips. Each window keeps
    // the number it opened with: the first still shows 3 after its own insert, and the second
    // still shows 4 once the third shows 5.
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
        // The row inserted through the window has no NOM, while those from addTips always have
        // one, so exactly one null is expected.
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
                // With the table emptied, the new tip is the only row, so the second window opens
                // on it. The refresh is needed because this window had already read the old rows.
                Statement(m_db->connection(), QStringLiteral("delete from SOVET")).execute();
                m_db->connection().commit();
                tips.window->tips()->refresh();
                QVERIFY(tips.navigator->press(RecordNavigator::Insert));
            }
            tips.text->moveCursor(QTextCursor::End);
            QTest::keyClicks(tips.text, QStringLiteral(" RZA"));
            // Key clicks carry only Latin-1 characters, so Cyrillic text is inserted directly.
            tips.text->insertPlainText(QStringLiteral(" и защиту"));
            QTest::keyClick(tips.text, Qt::Key_Return);
            tips.text->insertPlainText(QStringLiteral("ТТ, ТН — «Ё»"));
            QVERIFY(tips.navigator->press(RecordNavigator::Post));
            // Taken after the post but before the close, while the document still exists; the
            // second window must show the same runs from the stored blob alone.
            shown = runsOf(*tips.text->document());
            tips.window->close();
            QTRY_VERIFY(tips.window.isNull());
        }
        TipsWindow again(false);
        QCOMPARE(runsOf(*again.text->document()), shown);
        QVERIFY(again.text->toPlainText().endsWith(QStringLiteral("ТТ, ТН — «Ё»")));
    }

    // Replaces the first tip and commits, so it must run before the window that is to show it
    // opens.
    void storeTip(const QByteArray &rtf)
    {
        Statement(m_db->connection(), QStringLiteral("update SOVET set TEKST = ? where NOM = 1")).execute({rtf});
        m_db->connection().commit();
    }
    QByteArray storedTip()
    {
        // Reads through the test's own connection, not the window's dataset, so it tells what
        // reached the database.
        return Statement(m_db->connection(), QStringLiteral("select TEKST from SOVET where NOM = 1")).scalar().toByteArray();
    }

    void picturesKeepTheirBytes_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QString>("kind");
        QTest::newRow("LibreOffice PNG") << fixture(QStringLiteral("tip_picture_table.rtf")) << "\\pngblip";
        QTest::newRow("LibreOffice JPEG") << fixture(QStringLiteral("tip_jpeg.rtf")) << "\\jpegblip";
        QTest::newRow("JPEG written here") << jpegTip() << "\\jpegblip";
    }
    // Typed text goes in when the tip is posted, and only then; the pictures, colours and the
    // rest of the text come back as they were.
    void picturesKeepTheirBytes()
    {
        QFETCH(QByteArray, stored);
        QFETCH(QString, kind);
        storeTip(stored);
        const QList<QByteArray> pictures = picturesOf(stored);
        QVERIFY(!pictures.isEmpty());
        QStringList shown;
        {
            TipsWindow tips(true);
            tips.text->moveCursor(QTextCursor::End);
            QTest::keyClicks(tips.text, QStringLiteral(" RZA"));
            QVERIFY(tips.window->tips()->isModified());
            // The dataset already counts as modified, yet the field still holds the old bytes: the
            // document is turned into RTF at the post, not at each key.
            QCOMPARE(tips.window->tips()->value(QStringLiteral("TEKST")).toByteArray(), stored);
            shown = runsOf(*tips.text->document());
            QVERIFY(tips.navigator->press(RecordNavigator::Post));
        }
        const QByteArray posted = storedTip();
        QVERIFY(posted.contains(kind.toLatin1()));
        QCOMPARE(picturesOf(posted), pictures);
        QTextDocument read;
        QVERIFY(readRtf(posted, read));
        QCOMPARE(runsOf(read), shown);
        QVERIFY(read.toPlainText().endsWith(QStringLiteral(" RZA")));
    }

    void unchangedTipKeepsItsBlob_data()
    {
        QTest::addColumn<bool>("typedAndUndone");
        QTest::newRow("edit and post") << false;
        QTest::newRow("a letter typed and deleted") << true;
    }
    // Posting a tip without a change writes nothing; a change undone rewrites it at its own size.
    void unchangedTipKeepsItsBlob()
    {
        QFETCH(bool, typedAndUndone);
        QTextDocument written;
        QVERIFY(readRtf(jpegTip(), written));
        // The tip is passed through the reader and writer first, so the stored blob already has
        // this writer's form. Otherwise the size check below would measure the change of form as
        // well.
        storeTip(rtfFromDocument(written));
        const QByteArray stored = storedTip();
        TipsWindow tips(true);
        QVERIFY(tips.navigator->press(RecordNavigator::Edit));
        if (typedAndUndone) {
            // The text ends as it began, but the document has been edited, so the post writes it
            // again.
            QTest::keyClicks(tips.text, QStringLiteral("x"));
            QTest::keyClick(tips.text, Qt::Key_Backspace);
        }
        QVERIFY(tips.navigator->press(RecordNavigator::Post));
        const QByteArray posted = storedTip();
        // A rewritten tip may differ by one percent either way, so a blob of 200000 bytes may move
        // by 2000. An untouched one must match byte for byte.
        if (typedAndUndone)
            QVERIFY2(std::abs(posted.size() - stored.size()) <= stored.size() / 100,
                     qPrintable(QStringLiteral("%1 -> %2 bytes").arg(stored.size()).arg(posted.size())));
        else
            QCOMPARE(posted, stored);
        QCOMPARE(picturesOf(posted), picturesOf(stored));
    }

    void tipReadOnlyInPart()
    {
        // Bold and plain letters alternate, so 1500 repeats give 3000 separate runs, enough for
        // the editor to show the tip in part and refuse changes.
        storeTip("{\\rtf1 " + QByteArray("\\b x\\b0 y").repeated(1500) + " rest}");
        TipsWindow tips(true);
        QVERIFY(tips.text->isReadOnly());
        QVERIFY(tips.text->shownInPart().contains(QStringLiteral("участков разного формата")));
        auto *note = tips.text->findChild<QLabel *>(QStringLiteral("ShownInPartNote"));
        QVERIFY(note && note->isVisible());
        QVERIFY(note->text().contains(QStringLiteral("изменять его здесь нельзя")));
        QTest::keyClicks(tips.text, QStringLiteral("x"));
        QCOMPARE(tips.window->tips()->state(), Dataset::State::Browse);
        // The restriction belongs to the tip, not the window: moving to an ordinary row makes the
        // text editable again and hides the note.
        tips.navigator->press(RecordNavigator::Next);
        QVERIFY(!tips.text->isReadOnly());
        QVERIFY(!note->isVisible());
    }

    void emptyTable()
    {
        Statement(m_db->connection(), QStringLiteral("delete from SOVET")).execute();
        m_db->connection().commit();
        TipsWindow tips(false);
        QCOMPARE(tips.count->text(), QStringLiteral("0"));
        QVERIFY(tips.text->toPlainText().isEmpty());
        // With no rows there is nowhere to move, so all four moves must be disabled.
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
        // The insert alone starts an edit, which leaves an unposted change for the close to ask
        // about.
        tips.text->insertPlainText(QStringLiteral(" всегда"));
        {
            MessageBoxAnswerer answers{QMessageBox::StandardButton(answer)};
            tips.window->close();
            // Exactly one question must have been asked, whatever the answer.
            QCOMPARE(answers.texts().size(), 1);
        }
        // Deletion is forced at once, so a window that still exists after this really stayed open
        // and is not just waiting to be deleted.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(tips.window.isNull(), closed);
        if (!closed) {
            QCOMPARE(tips.window->tips()->state(), Dataset::State::Edit);
            // The change is cancelled before the second close because no answerer is alive any
            // more to reply to a question. It also means the Cancel row expects nothing stored.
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

// The test needs an application object for its widgets, which this macro creates. The moc file is
// included below because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TipsTest)
#include "test_tips.moc"
