#include "widgets/DbRichEdit.h"

#include "data/Dataset.h"
#include "data/Windows1251.h"
#include "rtf/RtfReader.h"
#include "rtf/RtfWriter.h"
#include "widgets/FieldLink.h"

#include <QTextCursor>

DbRichEdit::DbRichEdit(QWidget *parent)
    : QTextEdit(parent), m_link(new FieldLink(this))
{
    setAcceptRichText(false);  // pasted text takes the format where it lands
    setReadOnly(true);
    connect(m_link, &FieldLink::refreshRequested, this, &DbRichEdit::show_);
    connect(m_link, &FieldLink::editableChanged, this, [this](bool editable) { setReadOnly(!editable); });
    connect(this, &QTextEdit::textChanged, this, &DbRichEdit::store);
}

void DbRichEdit::bind(Dataset *dataset, const QString &field)
{
    m_link->bind(dataset, field);
}

void DbRichEdit::setDefaultFormat(const QTextCharFormat &format)
{
    m_defaultFormat = format;
    show_();
}

void DbRichEdit::show_()
{
    m_showing = true;
    document()->clear();
    setCurrentCharFormat(m_defaultFormat);
    const QVariant value = m_link->value();
    const QByteArray bytes = value.typeId() == QMetaType::QString
        ? toWindows1251(value.toString()) : value.toByteArray();
    if (!bytes.isEmpty() && !readRtf(bytes, *document())) {
        QTextCursor cursor(document());
        cursor.insertText(fromWindows1251(bytes), m_defaultFormat);
    }
    moveCursor(QTextCursor::Start);
    if (document()->isEmpty())
        setCurrentCharFormat(m_defaultFormat);
    m_showing = false;
}

void DbRichEdit::store()
{
    if (m_showing || isReadOnly())
        return;
    m_link->modify(rtfFromDocument(*document()));
}
