/*
 * Lays out a fixed-size dialog with two check boxes, loads their state through the connection
 * while the dialog is being constructed, and writes both values back when OK is pressed. The read
 * and the write both go through runStep. Toggling a box stores nothing by itself, so Cancel only
 * has to close the dialog.
 */
#include "exam/UExamOptions.h"

#include "widgets/ErrorBox.h"
#include "widgets/FormStyle.h"
#include "widgets/HelpViewer.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// The connection is kept by reference for OkClick, so it must outlive the dialog.
TFExamOptions::TFExamOptions(Connection &connection, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_connection(connection)
{
    setObjectName(QStringLiteral("FExamOptions"));
    setWindowTitle(QStringLiteral("Параметры тестирования"));
    applyFormStyle(this);

    auto *intro = new QLabel(QStringLiteral("Действуют на всех рабочих местах для тестов, зарегистрированных после записи."), this);
    intro->setWordWrap(true);
    ShuffleBox = new QCheckBox(QStringLiteral("Перемешивать порядок ответов в каждом вопросе"), this);
    ShuffleBox->setObjectName(QStringLiteral("ShuffleBox"));
    ShuffleBox->setToolTip(QStringLiteral("Протокол и журнал сохраняют исходную нумерацию ответов"));
    SeveralBox = new QCheckBox(QStringLiteral("Подсказывать «Отметьте все правильные ответы», когда их несколько"), this);
    SeveralBox->setObjectName(QStringLiteral("SeveralBox"));

    HelpButton = new QPushButton(QStringLiteral("Справка"), this);
    HelpButton->setObjectName(QStringLiteral("HelpButton"));
    OkButton = new QPushButton(QStringLiteral("ОК"), this);
    OkButton->setObjectName(QStringLiteral("OkButton"));
    OkButton->setDefault(true);
    CancelButton = new QPushButton(QStringLiteral("Отмена"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(HelpButton);
    buttons->addStretch();
    buttons->addWidget(OkButton);
    buttons->addWidget(CancelButton);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addWidget(ShuffleBox);
    layout->addWidget(SeveralBox);
    layout->addStretch();
    layout->addLayout(buttons);

    connect(HelpButton, &QPushButton::clicked, this, [] { showHelpTopic(HelpContext); });
    bindHelpKey(this, [] { showHelpTopic(HelpContext); });
    connect(OkButton, &QPushButton::clicked, this, &TFExamOptions::OkClick);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);

    runStep(this, [this] {
        const ExamOptions stored = readExamOptions(m_connection);
        ShuffleBox->setChecked(stored.shuffleAnswers);
        SeveralBox->setChecked(stored.markSeveralRight);
    });
    // Runs after the layout is filled, since the hint depends on its contents. The width is at
    // least 480 and the height stays as hinted: a hint of 400 x 180 gives 480 x 180, and 520 x 180
    // is kept.
    setFixedSize(sizeHint().expandedTo(QSize(480, 0)));
}

void TFExamOptions::OkClick()
{
    // The values are matched by position and both are bool, so a swapped pair would still compile
    // and store each choice under the other option.
    const ExamOptions chosen{ShuffleBox->isChecked(), SeveralBox->isChecked()};
    if (runStep(this, [&] { writeExamOptions(m_connection, chosen); }))
        accept();
}
