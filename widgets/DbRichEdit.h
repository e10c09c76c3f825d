#pragma once

#include <QTextCharFormat>
#include <QTextEdit>

class Dataset;
class FieldLink;
class QLabel;

// The rich-text box bound to a blob column that holds RTF: the stored RTF is shown with its fonts
// and colours, a blob that is not RTF as plain text. The first change puts the row into edit
// state; the RTF is made once, when the row is posted, so typing costs nothing per keystroke.
// Read-only while the dataset is, and while the stored RTF could be shown only in part (a note
// at the bottom says why), so that posting cannot lose the rest.
class DbRichEdit : public QTextEdit {
    Q_OBJECT
public:
    explicit DbRichEdit(QWidget *parent = nullptr);
    void bind(Dataset *dataset, const QString &field);
    // Format of text typed into an empty box and of a blob shown as plain text.
    void setDefaultFormat(const QTextCharFormat &format);
    // Why the value is shown only in part; empty when it is shown whole.
    QString shownInPart() const { return m_shownInPart; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void show_();
    void noteChange();
    void storeBeforePost();
    void setEditable(bool editable);
    void placeNote();
    FieldLink *m_link;
    QLabel *m_note;
    QTextCharFormat m_defaultFormat;
    QString m_shownInPart;
    bool m_editable = false;
    bool m_showing = false;
    bool m_changed = false;
};
