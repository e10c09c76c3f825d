/*
 * Carries values both ways between one control and one dataset column. Dataset signals run
 * refresh, which tells the control whether it may be edited and then to reload; the control's
 * edits come back through modify.
 */
#include "widgets/FieldLink.h"

#include "data/Dataset.h"
#include "widgets/ErrorBox.h"

#include <QWidget>

FieldLink::FieldLink(QWidget *control)
    : QObject(control), m_control(control)
{
}

void FieldLink::bind(Dataset *dataset, const QString &field)
{
    if (m_dataset)
        disconnect(m_dataset, nullptr, this, nullptr);
    m_dataset = dataset;
    m_field = field;
    if (dataset) {
        for (auto signal : {&Dataset::afterOpen, &Dataset::afterClose, &Dataset::afterScroll,
                            &Dataset::afterInsert, &Dataset::afterCancel, &Dataset::afterPost,
                            &Dataset::afterDelete, &Dataset::currentValuesChanged})
            connect(dataset, signal, this, &FieldLink::refresh);
    }
    refresh();
}

QVariant FieldLink::value() const
{
    if (!m_dataset || !m_dataset->isActive())
        return {};
    // While browsing, an empty dataset has no row to read; in the other states value() is still
    // asked.
    if (m_dataset->state() == Dataset::State::Browse && m_dataset->isEmpty())
        return {};
    return m_dataset->value(m_field);
}

bool FieldLink::canModify() const
{
    return m_dataset && m_dataset->isActive() && !m_dataset->isReadOnly();
}

bool FieldLink::modify(const QVariant &value)
{
    if (!m_dataset)
        return false;
    // Setting the value can signal back into refresh; the flag holds back the reload that would
    // overwrite what the user is typing.
    m_writing = true;
    const bool written = runStep(m_control, [&] { m_dataset->setValue(m_field, value); });
    m_writing = false;
    if (!written)
        refresh();
    return written;
}

void FieldLink::refresh()
{
    emit editableChanged(canModify());
    if (!m_writing)
        emit refreshRequested();
}
