#pragma once

#include <QWidget>
#include <array>
#include <functional>
#include <memory>

class Connection;
class Dataset;
class DbComboBox;
class DbEdit;
class DbImage;
class QLabel;
class QLineEdit;
class QPushButton;
class RecordNavigator;

// "Трансформаторы тока": the current-transformer schemes of TTOKA. The mode is fixed when the
// window is made: with editing unlocked the exercises are edited, otherwise they are solved.
// The values typed into the entry boxes belong to the window and are never stored.
class TFTrToka : public QWidget {
    Q_OBJECT
public:
    explicit TFTrToka(QWidget *parent = nullptr);
    ~TFTrToka() override;

    bool isEditingMode() const { return m_editing; }
    Dataset *schemes() const { return m_schemes.get(); }
    QString largePictureColumn() const { return m_largeColumn; }

    // The file chosen for a picture; the open-picture dialog unless a test sets another chooser.
    void setPictureFileChooser(std::function<QString()> chooser) { m_chooseFile = std::move(chooser); }

    void FormCreate();
    void DBNavigator1Click(int button);   // after the navigator carried out its button
    void BitBtn2Click();                  // "Результат"
    void DBImage1DblClick();              // large picture
    void DBImage2DblClick();              // small picture (CXEMA2)
    void BitBtn1Click();                  // "Справка"

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildLayout();
    void resetScheme();
    void loadPicture(DbImage *picture);
    QString chooseFile();
    bool currentPresent(int element) const;
    void checkTypedCurrents();
    void clearCheckMark(int element);

    const bool m_editing;
    std::unique_ptr<Connection> m_connection;
    std::unique_ptr<Dataset> m_schemes;
    QString m_largeColumn;
    std::function<QString()> m_chooseFile;

    DbEdit *m_number;
    DbComboBox *m_primary;
    DbComboBox *m_secondary;
    DbEdit *m_load;
    DbImage *m_large;
    DbImage *m_small;
    std::array<QLineEdit *, 4> m_entries{};
    std::array<DbEdit *, 4> m_answers{};
    QLabel *m_checkCaption;  // how many typed currents were right, after "Результат"
    QLineEdit *m_count;
    RecordNavigator *m_navigator;
};
