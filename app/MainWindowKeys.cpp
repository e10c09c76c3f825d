// The main window from the keyboard: the answers by their numbers, the questions by PageDown and
// PageUp, "Результат" by Ctrl+Enter; the welcome picture starts a run by Enter.
#include "app/UTarvo_IB.h"

#include "app/MainWindowForm.h"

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
            if (answering() && ui->answerBoxes[size_t(answer - 1)]->isEnabled())
                answerClick(answer);
        };
        const auto digit = Qt::Key(Qt::Key_0 + answer);
        bind(QKeySequence(digit), choose);
        bind(QKeySequence(QKeyCombination(Qt::KeypadModifier, digit)), choose);
    }
    const auto move = [this](RecordNavigator::Button which) {
        return [this, which] {
            QToolButton *button = ui->navigator->button(which);
            if (button && button->isVisible() && button->isEnabled())
                button->click();
        };
    };
    bind(QKeySequence(Qt::Key_PageDown), move(RecordNavigator::Next));
    bind(QKeySequence(Qt::Key_PageUp), move(RecordNavigator::Prior));

    for (DbMemo *box : ui->answerBoxes)
        box->setTabChangesFocus(true);  // Tab goes from answer to answer, Space chooses
    // At once, as a click: a button's own shortcut would click it a moment later.
    ui->resultButton->setToolTip(QStringLiteral("Конец тестирования (Ctrl+Enter)"));
    for (const Qt::Key enter : {Qt::Key_Return, Qt::Key_Enter})
        bind(QKeySequence(Qt::CTRL | enter), [this] {
            if (ui->resultButton->isEnabled())
                ui->resultButton->click();
        });
}
