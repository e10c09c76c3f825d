#pragma once

class QWidget;
class QBoxLayout;

// The question text box and the question picture box share the question area. A picture alone
// fills it, over the empty text box; a question with both text and picture shows the text above
// the picture, so that neither hides the other.
QBoxLayout *makeQuestionArea(QWidget *area, QWidget *text, QWidget *picture);
void arrangeQuestionArea(QWidget *text, const QWidget *picture, bool hasText);
