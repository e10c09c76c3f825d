/*
 * Loads a column's stored value into the text box and turns the document back into RTF only when
 * the row is posted. A refresh from the FieldLink runs show_, which rebuilds the document; the
 * first edit runs noteChange, which puts the dataset into edit state; the dataset's beforePost
 * runs storeBeforePost, which writes the RTF. m_showing separates loading from typing, and
 * m_changed records that the document holds edits not yet written.
 */
#include "widgets/DbRichEdit.h"

#include "data/Dataset.h"
#include "data/Windows1251.h"
#include "rtf/RtfReader.h"
#include "rtf/RtfWriter.h"
#include "widgets/FieldLink.h"

#include <QLabel>
#include <QTextCursor>

DbRichEdit::DbRichEdit(QWidget *parent)
    : QTextEdit(parent), m_link(new FieldLink(this)), m_note(new QLabel(this))
{
    setAcceptRichText(false);  // pasted text takes the format where it lands
    setReadOnly(true);
    m_note->setObjectName(QStringLiteral("ShownInPartNote"));
    m_note->setWordWrap(true);
    m_note->setAutoFillBackground(true);
    m_note->setStyleSheet(QStringLiteral("QLabel { background: #fff3c4; color: #5a3d00; padding: 2px; font: 9pt; }"));
    m_note->hide();
    connect(m_link, &FieldLink::refreshRequested, this, &DbRichEdit::show_);
    connect(m_link, &FieldLink::editableChanged, this, &DbRichEdit::setEditable);
    connect(this, &QTextEdit::textChanged, this, &DbRichEdit::noteChange);
}

void DbRichEdit::bind(Dataset *dataset, const QString &field)
{
    // The link still holds the previous dataset here, so this must come before m_link->bind;
    // otherwise a post of the old dataset would still store this document.
    if (m_link->dataset())
        disconnect(m_link->dataset(), &Dataset::beforePost, this, &DbRichEdit::storeBeforePost);
    if (dataset)
        connect(dataset, &Dataset::beforePost, this, &DbRichEdit::storeBeforePost);
    m_link->bind(dataset, field);
}

void DbRichEdit::setDefaultFormat(const QTextCharFormat &format)
{
    m_defaultFormat = format;
    show_();
}

void DbRichEdit::show_()
{
    // Clearing and filling the document emits textChanged; the flag keeps noteChange from taking
    // that for a user's edit.
    m_showing = true;
    m_changed = false;
    document()->clear();
    setCurrentCharFormat(m_defaultFormat);
    const QVariant value = m_link->value();
    const QByteArray bytes = value.typeId() == QMetaType::QString
        ? toWindows1251(value.toString()) : value.toByteArray();
    m_shownInPart.clear();
    if (!bytes.isEmpty()) {
        const RtfReadResult read = readRtf(bytes, *document());
        // Bytes the reader does not accept as RTF are shown as plain Windows-1251 text.
        if (!read) {
            QTextCursor cursor(document());
            cursor.insertText(fromWindows1251(bytes), m_defaultFormat);
        }
        m_shownInPart = read.stoppedBecause;
    }
    moveCursor(QTextCursor::Start);
    if (document()->isEmpty())
        setCurrentCharFormat(m_defaultFormat);
    m_note->setText(QStringLiteral("Текст показан не полностью: %1. Чтобы не потерять остальное, изменять его здесь нельзя.")
                        .arg(m_shownInPart));
    m_note->setVisible(!m_shownInPart.isEmpty());
    placeNote();
    // Applied again with the remembered value, because m_shownInPart has just changed and also
    // decides whether the box is read-only.
    setEditable(m_editable);
    m_showing = false;
}

void DbRichEdit::setEditable(bool editable)
{
    m_editable = editable;
    setReadOnly(!editable || !m_shownInPart.isEmpty());
}

// A keystroke only marks the row changed (the dataset then asks before closing); the RTF waits for the post.
void DbRichEdit::noteChange()
{
    if (m_showing || isReadOnly() || m_changed)
        return;
    // Writing the column's own value back changes no data but starts the edit. If it is refused,
    // modify reloads the box, m_changed stays false, and the next keystroke tries again.
    m_changed = m_link->modify(m_link->value());
}

void DbRichEdit::storeBeforePost()
{
    if (!m_changed)
        return;
    m_changed = false;
    m_link->modify(rtfFromDocument(*document()));
}

void DbRichEdit::resizeEvent(QResizeEvent *event)
{
    QTextEdit::resizeEvent(event);
    placeNote();
}

void DbRichEdit::placeNote()
{
    if (!m_note->isVisible()) {
        setViewportMargins(0, 0, 0, 0);
        return;
    }
    const QRect area = contentsRect();
    const int height = m_note->heightForWidth(area.width());
    // QRect's bottom is inclusive, hence the + 1: in an area of rows 0 to 99, a note 20 high
    // starts at 80 and ends at 99.
    m_note->setGeometry(area.left(), area.bottom() - height + 1, area.width(), height);
    setViewportMargins(0, 0, 0, height);
}
