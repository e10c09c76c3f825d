#pragma once

#include <QWidget>

class Connection;
class Dataset;
class QLineEdit;
class QPushButton;
class QTableView;

// "Работа с темами вопросов": the themes of the catalogue; with editing unlocked a theme can be
// added (a new question table with its catalogue row) or deleted. Works on the main window's
// connection, catalogue view and question view, which outlive it.
class TFNevTable : public QWidget {
    Q_OBJECT
public:
    TFNevTable(Connection &mainConnection, Dataset &catalogue, Dataset *questionView,
               QWidget *parent = nullptr);

    void FormCreate();
    void BitBtn1Click();  // "Справка"
    void BitBtn2Click();  // "Допуск"
    void BitBtn3Click();  // "Создать"
    void BitBtn4Click();  // "Удалить"

signals:
    // After "Допуск": the owner may have to attach its views with the account editing now uses.
    void accessChanged();

private:
    void buildLayout();
    void enableEditing();
    void followCatalogue();

    Connection &m_connection;
    Dataset &m_catalogue;
    Dataset *m_questionView;
    QLineEdit *m_tableName;
    QLineEdit *m_title;
    QTableView *m_grid;
    QPushButton *m_create;
    QPushButton *m_delete;
};
