#pragma once

#include <QWidget>
#include <memory>

class Connection;
class Dataset;
class RecordNavigator;
class DbRichEdit;
class QLabel;
class QPushButton;

// "неВредные советы": the tips of SOVET one at a time, read-only unless editing was unlocked when
// the window was made. Its own connection lives as long as the window.
class TFSovet : public QWidget {
    Q_OBJECT
public:
    explicit TFSovet(QWidget *parent = nullptr);
    ~TFSovet() override;

    bool isEditingMode() const { return m_editing; }
    Dataset *tips() const { return m_tips.get(); }

    void FormCreate();
    void BitBtn1Click();  // "Выход"

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildLayout();

    const bool m_editing;
    std::unique_ptr<Connection> m_connection;
    std::unique_ptr<Dataset> m_tips;
    DbRichEdit *m_text;
    QLabel *m_count;
    RecordNavigator *m_navigator;
    QPushButton *m_exit;
};
