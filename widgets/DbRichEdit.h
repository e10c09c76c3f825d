#pragma once

#include <QTextCharFormat>
#include <QTextEdit>

class Dataset;
class FieldLink;

// The rich-text box bound to a blob column that holds RTF: the stored RTF is shown with its fonts
// and colours, a blob that is not RTF as plain text; what the user types goes back as RTF and puts
// the row into edit state. Read-only while the dataset is.
class DbRichEdit : public QTextEdit {
    Q_OBJECT
public:
    explicit DbRichEdit(QWidget *parent = nullptr);
    void bind(Dataset *dataset, const QString &field);
    // Format of text typed into an empty box and of a blob shown as plain text.
    void setDefaultFormat(const QTextCharFormat &format);

private:
    void show_();
    void store();
    FieldLink *m_link;
    QTextCharFormat m_defaultFormat;
    bool m_showing = false;
};
