#pragma once

#include <QByteArray>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QWidget>

class Dataset;
class FieldLink;

// One-line text bound to a dataset column.
class DbEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit DbEdit(QWidget *parent = nullptr);
    void bind(Dataset *dataset, const QString &field);
    void setAlwaysReadOnly(bool on);  // shows the column but never writes it

private:
    void show_();
    FieldLink *m_link;
    bool m_alwaysReadOnly = false;
};

// Multi-line plain text bound to a text blob column.
class DbMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit DbMemo(QWidget *parent = nullptr);
    void bind(Dataset *dataset, const QString &field);
    void setAlwaysReadOnly(bool on);

signals:
    void clicked();  // also Space while read-only, where the memo is chosen like a button

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;  // a read-only memo with the focus shows a frame

private:
    void show_();
    FieldLink *m_link;
    bool m_alwaysReadOnly = false;
    bool m_showing = false;
};

// A drop-down of fixed items, each with the value it stores; the column's value selects the item
// whose stored value equals it, blanks around both ignored.
class DbComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit DbComboBox(QWidget *parent = nullptr);
    void bind(Dataset *dataset, const QString &field);
    void addChoice(const QString &text, const QString &storedValue);
    // Any typed text is stored as it is; the items only offer common values.
    void setFreeTyping(bool on);

private:
    void show_();
    FieldLink *m_link;
    bool m_showing = false;
};

// A picture bound to a binary blob column that holds BMP byte images; the picture is stretched to
// the control keeping its proportions.
class DbImage : public QWidget {
    Q_OBJECT
public:
    explicit DbImage(QWidget *parent = nullptr);
    void bind(Dataset *dataset, const QString &field);
    bool canModify() const;
    QImage image() const { return m_image; }
    // Stores the picture file as a BMP byte image (any format Qt reads). On failure the stored
    // picture stays and the reason is returned.
    bool loadPictureFile(const QString &path, QString *error);

signals:
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void show_();
    FieldLink *m_link;
    QImage m_image;
};
