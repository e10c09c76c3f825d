// The main window's question area: a question with both text and picture shows its text above the
// picture, a picture alone fills the area, and so does a text alone.
#include "app/UTarvo_IB.h"
#include "data/Connection.h"
#include "data/Dataset.h"
#include "data/ProgramState.h"
#include "data/Statement.h"
#include "support/FreshProgramState.h"
#include "support/MainWindowControls.h"
#include "support/TestDatabase.h"
#include "domain/TestRecord.h"
#include "widgets/BmpPicture.h"
#include "widgets/DataControls.h"

#include <QImage>
#include <QtTest>

class QuestionAreaTest : public QObject {
    Q_OBJECT
private slots:
    void init() { resetProgramState(); }

    // The last row sets the flag to "F" although layout() stores picture bytes for every row, so
    // it shows that stored bytes alone do not bring up the picture.
    void layout_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("textShown");
        QTest::addColumn<bool>("pictureShown");
        QTest::newRow("text and picture") << "Что изображено на рисунке?" << "T" << true << true;
        QTest::newRow("picture alone") << "" << "T" << false << true;
        QTest::newRow("text alone") << "Какое реле реагирует на ток?" << "F" << true << false;
    }

    void layout()
    {
        QFETCH(QString, text);
        QFETCH(QString, kind);
        QFETCH(bool, textShown);
        QFETCH(bool, pictureShown);
        // Two questions are needed: the first is rewritten by the row, the second stays as created
        // for the move at the end.
        TestDatabase db(2);
        QImage scheme(120, 80, QImage::Format_RGB32);
        scheme.fill(Qt::darkGreen);
        Statement(db.connection(), QStringLiteral("update MEROVALIX1 set VOPROS = ?, BOOLG = ?, IMAG = ? where NOM = '1'"))
            .execute({text.isEmpty() ? QVariant() : QVariant(text), kind, bmpBytesOfImage(scheme)});
        // The window is given only the directory, so the change is committed before it opens and
        // reads the question.
        db.connection().commit();

        TFTarvoIB window(db.directory());
        const TFTarvoIBForm ui = formOf(window);
        programState().editingUnlocked = true;
        ui.actionEditQuestions->trigger();
        window.resize(900, 700);
        window.show();
        // Geometry is dependable only once the window is on screen and its layout has run.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(ui.questionText->toPlainText(), text);
        // isHidden() reports whether the widget itself was hidden, whatever the state of its
        // parents.
        QCOMPARE(!ui.questionText->isHidden(), textShown);
        QCOMPARE(!ui.questionPicture->isHidden(), pictureShown);
        if (textShown && pictureShown) {
            const QRect textBox = ui.questionText->geometry();
            const QRect pictureBox = ui.questionPicture->geometry();
            // QRect::bottom() is the last row inside the box: a text at top 0 with height 40 ends
            // at 39, so a picture starting at 40 passes and any overlap fails.
            QVERIFY2(textBox.bottom() < pictureBox.top(), "the text stands above the picture");
            QVERIFY(textBox.height() >= 40);
            QVERIFY(pictureBox.height() > textBox.height());
        }

        // Moving to a question of text alone gives the whole area back to its text.
        window.questions()->next();
        QVERIFY(!ui.questionText->isHidden());
        QVERIFY(ui.questionPicture->isHidden());
    }
};

QTEST_MAIN(QuestionAreaTest)
#include "test_question_area.moc"
