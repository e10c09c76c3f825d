/*
 * Paints a picture with titles over it and reports a left click or a confirming key as the one
 * signal clicked(). Sizes and positions are worked out anew from the widget's size at each paint,
 * so nothing is kept between paints.
 */
#include "app/WelcomePanel.h"

#include "app/Artwork.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

WelcomePicture::WelcomePicture(QWidget *parent)
    : QWidget(parent)
{
    setCursor(Qt::PointingHandCursor);
    // Lets both Tab and a click give the focus; without it the key handler would get no events.
    setFocusPolicy(Qt::StrongFocus);
}

void WelcomePicture::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    paintSubstationPicture(p, rect());

    QFont title(QStringLiteral("Times New Roman"));
    // An eighth of an inch of width does not matter here, only the bounds: width 720 gives 30
    // pixels, 455 or less stays at 18, and 960 or more at 40.
    title.setPixelSize(qBound(18, width() / 24, 40));
    title.setBold(true);
    title.setItalic(true);
    p.setFont(title);
    const QRect titleArea(16, 12, width() - 32, height() / 3);
    const QString text = QStringLiteral("Обучающая программа по релейной защите и электроавтоматики");
    p.setPen(Qt::black);
    p.drawText(titleArea.translated(2, 2), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, text);
    p.setPen(Qt::white);
    p.drawText(titleArea, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, text);

    QFont caption(QStringLiteral("Times New Roman"));
    caption.setPixelSize(qBound(12, width() / 50, 20));
    caption.setBold(true);
    caption.setItalic(true);
    p.setFont(caption);
    const QRect captions(16, height() - 40, width() - 32, 30);
    // The black pass, moved by 2 pixels, has to come first so that the white one covers it.
    for (const auto &[offset, colour] : {std::pair{2, QColor(Qt::black)}, std::pair{0, QColor(Qt::white)}}) {
        p.setPen(colour);
        p.drawText(captions.translated(offset, offset), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Март 2005 г."));
        p.drawText(captions.translated(offset, offset), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("Январь 2009 г."));
    }
    if (hasFocus()) {
        p.setPen(QPen(Qt::white, 2, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(rect().adjusted(3, 3, -3, -3));
    }
}

void WelcomePicture::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space: emit clicked(); break;
    // The base handler ignores the key, so that it goes on to the parent.
    default: QWidget::keyPressEvent(event);
    }
}

void WelcomePicture::mouseReleaseEvent(QMouseEvent *event)
{
    // The widget that took the press also gets the release, even outside its bounds; dragging off
    // before letting go therefore cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}
