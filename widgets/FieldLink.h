#pragma once

#include "data/Dataset.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

class QWidget;

// Binds one control to one column of a dataset: the control shows the current row (or the edit
// buffer) and what the user types goes into the dataset, which enters edit state on the first
// change. A control is read-only while its dataset is read-only or closed.
class FieldLink : public QObject {
    Q_OBJECT
public:
    explicit FieldLink(QWidget *control);

    void bind(Dataset *dataset, const QString &field);
    Dataset *dataset() const { return m_dataset; }
    QString field() const { return m_field; }

    QVariant value() const;             // invalid when unbound or closed
    bool canModify() const;              // bound, open and not read-only
    // Writes a user's change; a refusal of the database layer is shown and the control reloads.
    bool modify(const QVariant &value);

signals:
    void refreshRequested();             // show value() again
    void editableChanged(bool editable);

private:
    void refresh();
    QWidget *m_control;
    QPointer<Dataset> m_dataset;
    QString m_field;
    bool m_writing = false;
};
