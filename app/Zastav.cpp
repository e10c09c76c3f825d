/*
 * Builds a frameless window of fixed size whose content all lies on one raised panel. The picture,
 * title and labels let the mouse through, so the panel alone receives it, and the window watches
 * the panel with an event filter. A released button there closes the window, which also destroys
 * it.
 */
#include "app/Zastav.h"

#include "app/Artwork.h"
#include "data/Version.h"
#include "widgets/FormStyle.h"

#include <QEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>

namespace {

// The title: navy over a grey shadow.
class ShadowTitle : public QWidget {
public:
    ShadowTitle(const QString &text, QWidget *parent) : QWidget(parent), m_text(text)
    {
        m_font = QFont(QStringLiteral("Times New Roman"));
        m_font.setPixelSize(30);
        m_font.setBold(true);
        m_font.setItalic(true);
        // Mouse events pass to the panel beneath, which holds the cursor, the tooltip and the
        // event filter.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setFont(m_font);
        p.setPen(QColor(160, 160, 160));
        // The shadow is drawn first, 3 pixels right and down, so that the navy text in the unmoved
        // rectangle lies on top. Both calls use the same flags and size, so the lines wrap alike.
        p.drawText(rect().translated(3, 3), Qt::AlignCenter | Qt::TextWordWrap, m_text);
        p.setPen(QColor(0, 0, 128));
        p.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap, m_text);
    }

private:
    QString m_text;
    QFont m_font;
};

// The stretched picture in its frame.
class PhasorFrame : public QFrame {
public:
    using QFrame::QFrame;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        // The base class draws the frame; contentsRect() then leaves out the frame's width, so the
        // picture does not cover the border.
        QFrame::paintEvent(event);
        QPainter p(this);
        p.setRenderHint(QPainter::TextAntialiasing);
        paintPhasorPicture(p, contentsRect());
    }
};

} // namespace

TFZastav::TFZastav(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("FZastav"));
    // Closing deletes the object, so it must be created with new, and a pointer to it must not be
    // used after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(513, 249);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    setAutoFillBackground(true);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    // rect() is already 513 by 249 here, because setFixedSize ran before; the order matters, as no
    // layout resizes the panel later.
    Panel1->setGeometry(rect());
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setLineWidth(3);
    Panel1->setCursor(Qt::PointingHandCursor);
    Panel1->setToolTip(QStringLiteral("Закрыть"));
    Panel1->installEventFilter(this);

    auto *picture = new PhasorFrame(Panel1);
    picture->setObjectName(QStringLiteral("Image1"));
    // The picture takes x from 12 up to 202; the title and the version start at 210 and end at
    // 505, inside the width of 513.
    picture->setGeometry(12, 12, 190, 190);
    picture->setFrameStyle(QFrame::Box | QFrame::Plain);
    picture->setLineWidth(1);
    picture->setAttribute(Qt::WA_TransparentForMouseEvents);

    auto *title = new ShadowTitle(QStringLiteral("Обучающая программа"), Panel1);
    title->setObjectName(QStringLiteral("Label1"));
    title->setGeometry(210, 30, 295, 80);

    auto *subtitle = new QLabel(QStringLiteral("по релейной защите и автоматике"), Panel1);
    subtitle->setObjectName(QStringLiteral("Label2"));
    QFont subtitleFont(QStringLiteral("Times New Roman"));
    subtitleFont.setPixelSize(17);
    subtitleFont.setBold(true);
    subtitleFont.setItalic(true);
    subtitle->setFont(subtitleFont);
    setTextColour(subtitle, QColor(0, 0, 128));
    subtitle->setAlignment(Qt::AlignCenter);
    subtitle->setGeometry(206, 110, 300, 30);
    subtitle->setAttribute(Qt::WA_TransparentForMouseEvents);

    auto *version = new QLabel(QStringLiteral("Версия ") + programVersion(), Panel1);
    version->setObjectName(QStringLiteral("Label3"));
    QFont versionFont(QStringLiteral("MS Sans Serif"));
    versionFont.setPixelSize(12);
    versionFont.setBold(true);
    version->setFont(versionFont);
    setTextColour(version, QColor(128, 0, 0));
    version->setAlignment(Qt::AlignCenter);
    version->setGeometry(210, 210, 295, 24);
    version->setAttribute(Qt::WA_TransparentForMouseEvents);

    // There may be no primary screen, and then the position is left to the system. With an
    // available area of 1920 by 1040 at the origin the centres are (959, 519) and (256, 124), so
    // the window moves to (703, 395).
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

bool TFZastav::eventFilter(QObject *watched, QEvent *event)
{
    // The release of any button counts. Returning true keeps the event from the panel; the
    // deletion that close() asks for is deferred, so returning from here still works.
    if (watched == Panel1 && event->type() == QEvent::MouseButtonRelease) {
        close();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
