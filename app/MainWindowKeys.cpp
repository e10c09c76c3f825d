// The main window from the keyboard: the answers by their numbers, the questions by PageDown and
// PageUp, "Результат" by Ctrl+Enter; the welcome picture starts a run by Enter.
#include "app/UTarvo_IB.h"

#include "data/Dataset.h"
#include "data/ProgramState.h"
#include "widgets/DataControls.h"
#include "widgets/RecordNavigator.h"

#include <QKeySequence>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>
#include <functional>

namespace {

bool answering()
{
    const WorkMode mode = programState().workMode;
    return mode == WorkMode::Learning || mode == WorkMode::Testing;
}

} // namespace

void TFTarvoIB::bindKeys()
{
    const auto bind = [this](const QKeySequence &keys, const std::function<void()> &action) {
        auto *shortcut = new QShortcut(keys, this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, action);
    };
    // Typing a digit into an edit stays typing: an edit takes its characters before a shortcut.
    for (int answer = 1; answer <= 4; ++answer) {
        const auto choose = [this, answer] {
            if (answering() && answerBoxes[size_t(answer - 1)]->isEnabled())
                answerClick(answer);
        };
        bind(QKeySequence(Qt::Key_0 + answer), choose);
        bind(QKeySequence(Qt::KeypadModifier | (Qt::Key_0 + answer)), choose);
    }
    const auto move = [this](RecordNavigator::Button which) {
        return [this, which] {
            QToolButton *button = navigator->button(which);
            if (button && button->isVisible() && button->isEnabled())
                button->click();
        };
    };
    bind(QKeySequence(Qt::Key_PageDown), move(RecordNavigator::Next));
    bind(QKeySequence(Qt::Key_PageUp), move(RecordNavigator::Prior));

    for (DbMemo *box : answerBoxes)
        box->setTabChangesFocus(true);  // Tab goes from answer to answer, Space chooses
    resultButton->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return));
    resultButton->setToolTip(QStringLiteral("Конец тестирования (Ctrl+Enter)"));
    bind(QKeySequence(Qt::CTRL | Qt::Key_Enter), [this] {
        if (resultButton->isEnabled())
            resultButton->click();
    });
}
