/*
 * Draws a row of nine buttons that move through a dataset and edit it, and keeps their state in
 * step with it. A click goes to press, which runs the matching dataset call inside runStep and
 * emits pressed only if it succeeded. Dataset signals lead to updateButtons, which works out every
 * button's state afresh from the dataset, so no separate copy of that state has to be kept right.
 * The Button values also index the name table, the button array and the hints, so their order
 * matters in all of them.
 */
#include "widgets/RecordNavigator.h"

#include "data/Dataset.h"
#include "widgets/ErrorBox.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

namespace {

// Small drawn glyphs, the same on every desktop.
QIcon navigatorIcon(RecordNavigator::Button which)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink(0, 0, 128);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    // The tip lies at mid-height and the base runs from 3 to 13, so the order of the two x values
    // sets the direction: (4, 11) points left and (12, 5) points right.
    auto triangle = [&](qreal tipX, qreal baseX) {
        QPainterPath path;
        path.moveTo(tipX, 8);
        path.lineTo(baseX, 3);
        path.lineTo(baseX, 13);
        path.closeSubpath();
        p.drawPath(path);
    };
    switch (which) {
    case RecordNavigator::First: p.drawRect(QRectF(3, 3, 2, 10)); triangle(5, 12); break;
    case RecordNavigator::Prior: triangle(4, 11); break;
    case RecordNavigator::Next: triangle(12, 5); break;
    case RecordNavigator::Last: triangle(11, 4); p.drawRect(QRectF(11, 3, 2, 10)); break;
    case RecordNavigator::Insert: p.drawRect(QRectF(7, 2, 2, 12)); p.drawRect(QRectF(2, 7, 12, 2)); break;
    case RecordNavigator::Delete: p.drawRect(QRectF(2, 7, 12, 2)); break;
    case RecordNavigator::Edit: {
        QPainterPath path;
        path.moveTo(8, 3);
        path.lineTo(13, 11);
        path.lineTo(3, 11);
        path.closeSubpath();
        p.drawPath(path);
        break;
    }
    case RecordNavigator::Post: {
        // The tick and the cross are strokes, so they need a pen; the other glyphs are filled
        // shapes drawn with the brush alone.
        QPen pen(QColor(0, 128, 0), 2.2);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(QPolygonF({QPointF(3, 8), QPointF(7, 12), QPointF(13, 4)}));
        break;
    }
    case RecordNavigator::Cancel: {
        QPen pen(QColor(160, 0, 0), 2.2);
        p.setPen(pen);
        p.drawLine(QPointF(4, 4), QPointF(12, 12));
        p.drawLine(QPointF(12, 4), QPointF(4, 12));
        break;
    }
    }
    return QIcon(pixmap);
}

// Indexed by Button, so the names must stand in the order of the enum's values.
const char *const buttonNames[RecordNavigator::ButtonCount] = {
    "navFirst", "navPrior", "navNext", "navLast", "navInsert", "navDelete", "navEdit", "navPost", "navCancel"};

} // namespace

RecordNavigator::RecordNavigator(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (int i = 0; i < ButtonCount; ++i) {
        auto *button = new QToolButton(this);
        button->setObjectName(QString::fromLatin1(buttonNames[i]));
        button->setIcon(navigatorIcon(Button(i)));
        button->setFixedSize(25, 25);
        button->setAutoRaise(false);
        // i is captured by value, so each button keeps its own number after the loop has moved on.
        connect(button, &QToolButton::clicked, this, [this, i] { press(Button(i)); });
        layout->addWidget(button);
        m_buttons[i] = button;
    }
    // No dataset is set yet, so this disables the movement buttons and hides the editing ones.
    updateButtons();
}

void RecordNavigator::setDataset(Dataset *dataset)
{
    // Without this the previous dataset's signals would go on updating the buttons.
    if (m_dataset)
        disconnect(m_dataset, nullptr, this, nullptr);
    m_dataset = dataset;
    if (dataset) {
        for (auto signal : {&Dataset::afterOpen, &Dataset::afterClose, &Dataset::afterScroll,
                            &Dataset::afterInsert, &Dataset::afterCancel, &Dataset::afterPost,
                            &Dataset::afterDelete, &Dataset::afterEdit, &Dataset::currentValuesChanged})
            connect(dataset, signal, this, &RecordNavigator::updateButtons);
        // Connected apart from the list above, whose signals must all share one member pointer
        // type to be looped over.
        connect(dataset, &Dataset::stateChanged, this, &RecordNavigator::updateButtons);
    }
    updateButtons();
}

void RecordNavigator::setHints(const QStringList &hints)
{
    // Stops at the shorter of the two, so a short list leaves the remaining tooltips as they were
    // and extra hints are ignored.
    for (int i = 0; i < ButtonCount && i < hints.size(); ++i)
        m_buttons[i]->setToolTip(hints[i]);
}

bool RecordNavigator::press(Button which)
{
    if (!m_dataset)
        return false;
    Dataset &ds = *m_dataset;
    // Asked before the step runs; a No leaves the dataset untouched and counts as not done,
    // without the pressed signal.
    if (which == Delete && !askYesNo(this, QStringLiteral("Удалить запись?")))
        return false;
    const bool done = runStep(this, [&] {
        switch (which) {
        case First: ds.first(); break;
        case Prior: ds.prior(); break;
        case Next: ds.next(); break;
        case Last: ds.last(); break;
        case Insert: ds.insert(); break;
        case Delete: ds.remove(); break;
        case Edit: ds.edit(); break;
        case Post: ds.post(); break;
        case Cancel: ds.cancel(); break;
        }
    });
    // Runs after a failure too, since a call that threw may already have changed the dataset's
    // state.
    updateButtons();
    if (done)
        emit pressed(which);
    return done;
}

void RecordNavigator::updateButtons()
{
    const bool active = m_dataset && m_dataset->isActive();
    const bool writable = active && !m_dataset->isReadOnly();
    // Without an open dataset the state counts as Inactive, which makes both browsing and changing
    // false below.
    const Dataset::State state = active ? m_dataset->state() : Dataset::State::Inactive;
    const bool browsing = state == Dataset::State::Browse;
    const bool changing = state == Dataset::State::Edit || state == Dataset::State::Insert;
    const bool empty = !active || m_dataset->isEmpty();
    // With 5 records, row 0 is the first and row 4 the last. A single record is both, so all four
    // movement buttons go grey, and a row below 0 counts as the first.
    const bool atFirst = empty || m_dataset->currentRow() <= 0;
    const bool atLast = empty || m_dataset->currentRow() >= m_dataset->recordCount() - 1;

    // Movement depends on the position and not on the state, so these buttons stay available
    // during an edit.
    m_buttons[First]->setEnabled(active && !atFirst);
    m_buttons[Prior]->setEnabled(active && !atFirst);
    m_buttons[Next]->setEnabled(active && !atLast);
    m_buttons[Last]->setEnabled(active && !atLast);
    // On a dataset that is closed or read-only the editing buttons are hidden, not just greyed.
    for (Button b : {Insert, Delete, Edit, Post, Cancel})
        m_buttons[b]->setVisible(writable);
    // Insert does without the check for an empty dataset, so the first record can be added; Delete
    // and Edit need a row to work on.
    m_buttons[Insert]->setEnabled(writable && browsing);
    m_buttons[Delete]->setEnabled(writable && browsing && !empty);
    m_buttons[Edit]->setEnabled(writable && browsing && !empty);
    // Post and Cancel are the reverse of the three above: enabled only during an edit or insert,
    // when there is something to store or drop.
    m_buttons[Post]->setEnabled(writable && changing);
    m_buttons[Cancel]->setEnabled(writable && changing);
}
