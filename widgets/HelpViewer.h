#pragma once

#include <QTextBrowser>
#include <functional>

// The program's help: one HTML topic per context number (100 to 160 for the main windows, 210 to
// 270 for the workbench pages and the phasing protocol), compiled into the program.
class HelpViewer : public QTextBrowser {
    Q_OBJECT
public:
    explicit HelpViewer(QWidget *parent = nullptr);
    void showTopic(int context);  // a missing topic is reported in the window itself
    int topic() const { return m_topic; }

    static QString topicPath(int context);  // resource path of the topic's file

protected:
    void keyPressEvent(QKeyEvent *event) override;  // Esc closes the window

private:
    int m_topic = 0;
};

// Opens the help window (one for the program) at the topic of the context number. Opened from a
// modal window, it stays usable while that window is open.
void showHelpTopic(int context);

// F1 anywhere in the window does what its "Справка" does.
void bindHelpKey(QWidget *window, const std::function<void()> &openHelp);

// The help window, or nullptr when it was never opened.
HelpViewer *helpWindow();
