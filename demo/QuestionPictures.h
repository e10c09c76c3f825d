#pragma once

#include <QByteArray>
#include <QString>

// Pictures of the demo questions shown in graphic mode: the question's text on top (the text box is
// hidden under the picture) and the drawing it asks about below, as BMP byte images.

QByteArray incompleteStarQuestionPicture(const QString &question);
QByteArray deltaCurrentQuestionPicture(const QString &question);
QByteArray overcurrentGradingQuestionPicture(const QString &question);
QByteArray relayWindingsQuestionPicture(const QString &question);
QByteArray transferSwitchQuestionPicture(const QString &question);
QByteArray differentialExternalFaultQuestionPicture(const QString &question);
QByteArray distanceZonesQuestionPicture(const QString &question);
