#pragma once

#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <array>

class Dataset;
class QToolButton;

// The record navigator: first, prior, next, last, insert, delete, edit, post, cancel. While its
// dataset is read-only only the four moving buttons are offered. Deleting asks first.
class RecordNavigator : public QWidget {
    Q_OBJECT
public:
    enum Button { First, Prior, Next, Last, Insert, Delete, Edit, Post, Cancel };
    static constexpr int ButtonCount = 9;

    explicit RecordNavigator(QWidget *parent = nullptr);

    void setDataset(Dataset *dataset);
    Dataset *dataset() const { return m_dataset; }
    void setHints(const QStringList &hints);  // in button order
    QToolButton *button(Button which) const { return m_buttons[which]; }

    // What a press does; tests call it directly. Returns false when the step failed or was declined.
    bool press(Button which);

signals:
    // After the dataset carried out the button's action.
    void pressed(RecordNavigator::Button which);

private:
    void updateButtons();
    std::array<QToolButton *, ButtonCount> m_buttons{};
    QPointer<Dataset> m_dataset;
};
