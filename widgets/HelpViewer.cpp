/*
 * Keeps one help window and shows numbered topics from the resources in it. showHelpTopic creates
 * the window if there is none, gives it to the active modal window if there is one, then loads the
 * topic and brings it forward. The window deletes itself on closing, and a shared QPointer then
 * turns null, so the next request makes a new one.
 */
#include "widgets/HelpViewer.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QKeyEvent>
#include <QPointer>
#include <QScreen>
#include <QShortcut>
#include <algorithm>

HelpViewer::HelpViewer(QWidget *parent)
    : QTextBrowser(parent)
{
    setWindowTitle(QStringLiteral("Справка — Обучающая программа по РЗА"));
    setAttribute(Qt::WA_DeleteOnClose);
    setOpenExternalLinks(false);
    setSearchPaths({QStringLiteral(":/help")});
    resize(640, 560);
}

void HelpViewer::keyPressEvent(QKeyEvent *event)
{
    // Esc closes only a top-level viewer; one embedded in another widget passes the key on.
    if (event->key() == Qt::Key_Escape && isWindow()) {
        close();
        return;
    }
    QTextBrowser::keyPressEvent(event);
}

QString HelpViewer::topicPath(int context)
{
    return QStringLiteral(":/help/%1.html").arg(context);
}

void HelpViewer::showTopic(int context)
{
    m_topic = context;
    if (QFile::exists(topicPath(context))) {
        // QFile takes the path as ":/help/100.html", while a URL needs the scheme in front:
        // "qrc:/help/100.html".
        setSource(QUrl(QStringLiteral("qrc") + topicPath(context)));
        return;
    }
    setHtml(QStringLiteral("<h3>Справка</h3><p>Раздел справки %1 не найден.</p>"
                           "<p><a href=\"qrc:/help/index.html\">Содержание</a></p>").arg(context));
}

namespace {

QPointer<HelpViewer> &theHelpWindow()
{
    static QPointer<HelpViewer> window;
    return window;
}

// A modal window blocks every window but its own children. The help window opened from one
// becomes its child while it is open, and stands alone again when it closes.
class ModalOwner : public QObject {
public:
    static void adopt(HelpViewer *help)
    {
        QWidget *modal = QApplication::activeModalWidget();
        // With no modal window and no parent both sides are null, so a free-standing help window
        // is left alone. One still owned by another window moves to the current modal window, or
        // to none.
        if (modal == help || help->parentWidget() == modal)
            return;
        moveTo(help, modal);
        if (modal)
            modal->installEventFilter(&instance());
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Hide) {
            // Once the modal window hides, the help is released, so it neither disappears with its
            // owner nor is deleted as its child. The parent check leaves it alone if another
            // window has adopted it since.
            watched->removeEventFilter(this);
            HelpViewer *help = theHelpWindow();
            if (help && help->parentWidget() == watched)
                moveTo(help, nullptr);
        }
        return false;
    }

private:
    static ModalOwner &instance()
    {
        static ModalOwner owner;
        return owner;
    }
    static void moveTo(HelpViewer *help, QWidget *owner)
    {
        // setParent hides the widget and may move it, so position and visibility are saved first
        // and restored after.
        const QRect geometry = help->geometry();
        const bool visible = help->isVisible();
        help->setParent(owner, Qt::Window);
        help->setGeometry(geometry);
        if (visible)
            help->show();
    }
};

// Beside the window the help was asked from: to its right when the screen has room, else to its
// left, else over the screen's right edge; never off the screen.
void placeBeside(QWidget *help, const QWidget *anchor)
{
    const QRect frame = anchor->frameGeometry();
    const QScreen *screen = anchor->screen();
    const QRect area = screen ? screen->availableGeometry() : frame;
    const QSize size = help->frameGeometry().size();
    // On a screen of columns 0 to 1919 with help 640 wide, a window ending at 999 puts it at 1000.
    // A window from 800 to 1499 leaves no room on the right, so it goes to 160. One from 300 to
    // 1499 leaves room on neither side, so this starting value of 1280 stays.
    int x = area.right() + 1 - size.width();
    if (frame.right() + size.width() <= area.right())
        x = frame.right() + 1;
    else if (frame.left() - size.width() >= area.left())
        x = frame.left() - size.width();
    // The inner max keeps the upper limit from falling below the lower one, which std::clamp
    // requires; help taller than the screen starts at its top.
    const int y = std::clamp(frame.top(), area.top(), std::max(area.top(), area.bottom() + 1 - size.height()));
    help->move(std::max(x, area.left()), y);
}

} // namespace

HelpViewer *helpWindow()
{
    return theHelpWindow();
}

void showHelpTopic(int context)
{
    QPointer<HelpViewer> &window = theHelpWindow();
    if (!window) {
        window = new HelpViewer;
        // Only a newly made window is placed; one already open stays where the user put it.
        if (const QWidget *asking = QApplication::activeWindow())
            placeBeside(window, asking);
    }
    // Adopted before it is shown, since a modal window would otherwise block input to it.
    ModalOwner::adopt(window);
    window->showTopic(context);
    window->show();
    window->raise();
    window->activateWindow();
}

void bindHelpKey(QWidget *window, const std::function<void()> &openHelp)
{
    auto *key = new QShortcut(QKeySequence::HelpContents, window);
    key->setContext(Qt::WindowShortcut);
    QObject::connect(key, &QShortcut::activated, window, openHelp);
}
