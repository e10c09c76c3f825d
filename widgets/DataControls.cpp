/*
 * Ties input widgets and a picture to dataset fields, each through a FieldLink of its own. Data
 * comes in when the link emits refreshRequested, which runs show_; the user's changes go out
 * through the link's modify. A refresh must not count as typing: DbEdit listens to textEdited,
 * which setText does not emit, while DbMemo and DbComboBox raise m_showing during the update.
 */
#include "widgets/DataControls.h"

#include "data/Dataset.h"
#include "widgets/BmpPicture.h"
#include "widgets/FieldLink.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {
QString textOf(const QVariant &value)
{
    // Invalid and null values both become empty text, so a NULL field looks the same as an empty
    // one.
    return value.isValid() && !value.isNull() ? value.toString() : QString();
}
}

DbEdit::DbEdit(QWidget *parent)
    : QLineEdit(parent), m_link(new FieldLink(this))
{
    connect(m_link, &FieldLink::refreshRequested, this, &DbEdit::show_);
    // m_alwaysReadOnly outranks the link: a field that becomes editable does not unlock such a
    // control.
    connect(m_link, &FieldLink::editableChanged, this,
            [this](bool editable) { setReadOnly(m_alwaysReadOnly || !editable); });
    connect(this, &QLineEdit::textEdited, this, [this](const QString &text) { m_link->modify(text); });
    setReadOnly(true);
}

void DbEdit::bind(Dataset *dataset, const QString &field)
{
    m_link->bind(dataset, field);
}

void DbEdit::setAlwaysReadOnly(bool on)
{
    m_alwaysReadOnly = on;
    // Applied at once instead of waiting for the next editableChanged. Switching it off unlocks
    // the control only if the link can modify now.
    setReadOnly(on || !m_link->canModify());
}

void DbEdit::show_()
{
    const QString text = textOf(m_link->value());
    // setText moves the cursor to the end, so a refresh that brings the same text must leave the
    // control alone while someone types in the middle.
    if (text != this->text())
        setText(text);
}

DbMemo::DbMemo(QWidget *parent)
    : QPlainTextEdit(parent), m_link(new FieldLink(this))
{
    connect(m_link, &FieldLink::refreshRequested, this, &DbMemo::show_);
    connect(m_link, &FieldLink::editableChanged, this,
            [this](bool editable) { setReadOnly(m_alwaysReadOnly || !editable); });
    // textChanged fires for setPlainText too; without the flag, merely showing a record would send
    // its text back through modify.
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_showing)
            m_link->modify(toPlainText());
    });
    setReadOnly(true);
}

void DbMemo::bind(Dataset *dataset, const QString &field)
{
    m_link->bind(dataset, field);
}

void DbMemo::setAlwaysReadOnly(bool on)
{
    m_alwaysReadOnly = on;
    setReadOnly(on || !m_link->canModify());
}

void DbMemo::mouseReleaseEvent(QMouseEvent *event)
{
    QPlainTextEdit::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton)
        emit clicked();
}

void DbMemo::keyPressEvent(QKeyEvent *event)
{
    // In a read-only memo the Space key stands in for a click. In an editable one it falls through
    // and types a space.
    if (isReadOnly() && event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier) {
        emit clicked();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void DbMemo::paintEvent(QPaintEvent *event)
{
    QPlainTextEdit::paintEvent(event);
    if (!hasFocus() || !isReadOnly())
        return;
    // A scroll area paints its content on the viewport, not on the widget itself. The inset keeps
    // the 2-pixel pen inside: at a width of 100 the side lines run at x = 1 and 99 and cover 0 to
    // 2 and 98 to 100.
    QPainter painter(viewport());
    painter.setPen(QPen(palette().color(QPalette::Highlight), 2, Qt::DashLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(viewport()->rect().adjusted(1, 1, -1, -1));
}

void DbMemo::show_()
{
    const QString text = textOf(m_link->value());
    // setPlainText resets the cursor and the undo history, so equal text returns early.
    if (text == toPlainText())
        return;
    m_showing = true;
    setPlainText(text);
    m_showing = false;
}

DbComboBox::DbComboBox(QWidget *parent)
    : QComboBox(parent), m_link(new FieldLink(this))
{
    connect(m_link, &FieldLink::refreshRequested, this, &DbComboBox::show_);
    connect(m_link, &FieldLink::editableChanged, this, [this](bool editable) { setEnabled(editable); });
    connect(this, &QComboBox::activated, this, [this](int index) {
        // What goes to the field is the stored value of the choice, not the text on display.
        if (!m_showing)
            m_link->modify(itemData(index).toString());
    });
    setEnabled(false);
}

void DbComboBox::bind(Dataset *dataset, const QString &field)
{
    m_link->bind(dataset, field);
}

void DbComboBox::addChoice(const QString &text, const QString &storedValue)
{
    addItem(text, storedValue);
    // The new choice may be the one the field already holds, so the selection is looked up again.
    show_();
}

void DbComboBox::setFreeTyping(bool on)
{
    setEditable(on);
    if (on) {
        // Otherwise Enter would add the typed text to the list as a choice without a stored value.
        // lineEdit() exists only once the box is editable, hence the order here.
        setInsertPolicy(QComboBox::NoInsert);
        connect(lineEdit(), &QLineEdit::textEdited, this, [this](const QString &text) {
            if (!m_showing)
                m_link->modify(text);
        });
    }
    show_();
}

void DbComboBox::show_()
{
    // Both sides are trimmed, so a value padded with blanks, such as "A   ", finds the choice
    // stored as "A". The first match wins.
    const QString value = textOf(m_link->value()).trimmed();
    int index = -1;
    for (int i = 0; i < count(); ++i) {
        if (itemData(i).toString().trimmed() == value) {
            index = i;
            break;
        }
    }
    m_showing = true;
    // An index of -1 clears the selection. An editable box then shows the field's text untrimmed,
    // so a value outside the list stays visible.
    setCurrentIndex(index);
    if (index < 0 && isEditable())
        setEditText(textOf(m_link->value()));
    m_showing = false;
}

DbImage::DbImage(QWidget *parent)
    : QWidget(parent), m_link(new FieldLink(this))
{
    connect(m_link, &FieldLink::refreshRequested, this, &DbImage::show_);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
}

void DbImage::bind(Dataset *dataset, const QString &field)
{
    m_link->bind(dataset, field);
}

bool DbImage::canModify() const
{
    return m_link->canModify();
}

bool DbImage::loadPictureFile(const QString &path, QString *error)
{
    const auto bytes = bmpBytesOfFile(path, error);
    if (!bytes)
        return false;
    // A file that cannot be read has its reason from bmpBytesOfFile; a refusal by the link needs
    // one set here.
    if (!m_link->modify(*bytes)) {
        *error = QStringLiteral("Рисунок не записан.");
        return false;
    }
    show_();
    return true;
}

void DbImage::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (m_image.isNull())
        return;
    // The largest size that fits with the proportions kept, enlarging small pictures too: 400 by
    // 200 in a 300 by 300 widget becomes 300 by 150, drawn from y = 75.
    const QSize fitted = m_image.size().scaled(size(), Qt::KeepAspectRatio);
    const QRect target(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, m_image);
}

void DbImage::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        emit doubleClicked();
}

void DbImage::show_()
{
    const QVariant value = m_link->value();
    // Bytes that do not decode give a null image, and paintEvent then leaves the white background
    // bare.
    m_image = value.isValid() ? QImage::fromData(value.toByteArray()) : QImage();
    update();
}
