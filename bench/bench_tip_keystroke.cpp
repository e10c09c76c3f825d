// A keystroke in the tips window while the tip holds a JPEG photo, 1024 by 768 and then a camera's
// 4000 by 3000: from the key press until the window has painted it; the first keystroke also starts
// the edit. Usage: bench_tip_keystroke [KEYSTROKES]
#include "admin/USovet.h"
#include "data/Connection.h"
#include "data/Dataset.h"
#include "data/ProgramState.h"
#include "data/Statement.h"
#include "support/DemoDatabaseFile.h"
#include "widgets/DbRichEdit.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace {

// A photo-like picture: a gradient with many coloured patches, so that JPEG has real work.
QByteArray photoJpeg(QSize size)
{
    QImage photo(size, QImage::Format_RGB32);
    QPainter painter(&photo);
    QLinearGradient sky(0, 0, size.width(), size.height());
    sky.setColorAt(0, QColor(40, 90, 160));
    sky.setColorAt(1, QColor(230, 200, 120));
    painter.fillRect(photo.rect(), sky);
    const int patch = size.width() / 40;
    for (int i = 0; i < 400; ++i)
        painter.fillRect((i * 97) % (size.width() - patch), (i * 61) % (size.height() - patch), patch, patch,
                         QColor::fromHsv(i % 360, 160, 220));
    painter.end();
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    photo.save(&buffer, "JPEG", 90);
    return jpeg;
}

// The tip: a line of text, then the photo shown at the given size in pixels.
QByteArray photoTip(QSize size, QSize shown)
{
    return "{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0 Times New Roman;}}\\f0\\fs48 \\'d4\\'ee\\'f2\\'ee\\par"
           "{\\pict\\jpegblip\\picw" + QByteArray::number(size.width()) + "\\pich" + QByteArray::number(size.height())
        + "\\picwgoal" + QByteArray::number(shown.width() * 15) + "\\pichgoal" + QByteArray::number(shown.height() * 15)
        + " " + photoJpeg(size).toHex() + "}\\par}";
}

void storeTip(const QString &database, const QByteArray &tip)
{
    Connection connection;
    connection.setDatabase(database);
    connection.setAccount(QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
    connection.open();
    Statement(connection, QStringLiteral("delete from SOVET")).execute();
    Statement(connection, QStringLiteral("insert into SOVET (NOM, TEKST) values (1, ?)")).execute({tip});
    connection.commit();
    connection.close();
}

// Types into the tip from its start, then posts it.
void typeIntoTip(QSize photo, int keystrokes)
{
    QElapsedTimer openTimer;
    openTimer.start();
    auto *window = new TFSovet;
    window->show();
    QApplication::processEvents();
    const double openMs = openTimer.nsecsElapsed() / 1e6;
    auto *text = window->findChild<DbRichEdit *>(QStringLiteral("DBRichEdit1"));
    text->setFocus();
    text->moveCursor(QTextCursor::Start);
    const QString sentence = QStringLiteral("Проверьте цепи тока перед включением защиты ");
    QList<double> times;
    for (int i = 0; i < keystrokes; ++i) {
        const QString letter = sentence.mid(i % sentence.size(), 1);
        QElapsedTimer timer;
        timer.start();
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, letter);
        QApplication::sendEvent(text, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, letter);
        QApplication::sendEvent(text, &release);
        window->repaint();
        QApplication::processEvents();
        times << timer.nsecsElapsed() / 1e6;
    }
    QElapsedTimer postTimer;
    postTimer.start();
    window->tips()->post();
    const double postMs = postTimer.nsecsElapsed() / 1e6;
    const double firstMs = times.first();  // starts the edit
    std::sort(times.begin(), times.end());
    std::printf("tip keystroke with a %dx%d JPEG: median %.2f ms, 90th percentile %.2f ms, worst %.2f ms "
                "(target 16 ms median); first keystroke %.2f ms; open %.1f ms; post %.1f ms; text now starts \"%s\"\n",
                photo.width(), photo.height(), times[times.size() / 2], times[times.size() * 9 / 10], times.last(),
                firstMs, openMs, postMs, qPrintable(text->toPlainText().left(20)));
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const int keystrokes = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 60;
    QTemporaryDir dir;
    const QString database = dir.filePath(QStringLiteral("TARVO_IB.GDB"));
    if (!makeDemoDatabase(database))
        return 1;
    programState().programDirectory = dir.path() + u'/';
    programState().editingUnlocked = true;
    // The small photo shown small; the camera's photo as wide as the box, as a word processor puts it in.
    for (const auto &[photo, shown] : {std::pair(QSize(1024, 768), QSize(256, 192)), std::pair(QSize(4000, 3000), QSize(500, 375))}) {
        const QByteArray tip = photoTip(photo, shown);
        storeTip(database, tip);
        std::printf("tip of %lld KB: ", static_cast<long long>(tip.size() / 1024));
        typeIntoTip(photo, keystrokes);
    }
    return 0;
}
