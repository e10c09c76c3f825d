#pragma once

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QRadioButton;

// A captioned group of radio items, one of them chosen, laid out in one or more columns.
class RadioGroup : public QGroupBox {
    Q_OBJECT
public:
    RadioGroup(const QString &caption, const QStringList &items, int columns = 1, QWidget *parent = nullptr);

    int itemIndex() const;
    // Chooses an item without announcing it.
    void setItemIndex(int index);
    // Chooses an item as a user's click does.
    void clickItem(int index);
    QRadioButton *item(int index) const;
    int count() const;

signals:
    void clicked(int index);

private:
    QButtonGroup *buttons;
};
