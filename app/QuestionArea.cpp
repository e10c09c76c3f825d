/*
 * Stacks a question's text over its picture, then adapts the text box to whether the picture and
 * any text are present.
 */
#include "app/QuestionArea.h"

#include <QVBoxLayout>
#include <QWidget>

namespace {
constexpr int textAloneMinimumHeight = 150;
constexpr int textAbovePictureMinimumHeight = 48;
}

QBoxLayout *makeQuestionArea(QWidget *area, QWidget *text, QWidget *picture)
{
    auto *layout = new QVBoxLayout(area);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(text, 1);
    layout->addWidget(picture, 3);
    text->setMinimumHeight(textAloneMinimumHeight);
    return layout;
}

void arrangeQuestionArea(QWidget *text, const QWidget *picture, bool hasText)
{
    // isHidden() rather than isVisible(), which is also false while the parent window has not been
    // shown.
    const bool pictureShown = !picture->isHidden();
    text->setVisible(!pictureShown || hasText);
    text->setMinimumHeight(pictureShown ? textAbovePictureMinimumHeight : textAloneMinimumHeight);
}
