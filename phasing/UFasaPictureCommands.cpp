// Taking the shown picture to the panel: saving it as PNG or copying it, from the context menu.
#include "phasing/UFasa.h"

#include "phasing/DrawSurface.h"
#include "phasing/PictureExport.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QTabWidget>

// Both actions have the window as parent, so they are deleted with it, and both end in
// exportedPicture(), so the file and the clipboard get the same image.
void TFFasa::addPictureCommands()
{
    auto *save = new QAction(QStringLiteral("Сохранить рисунок в файл PNG..."), this);
    save->setObjectName(QStringLiteral("SavePicture"));
    connect(save, &QAction::triggered, this, &TFFasa::savePictureClick);
    addAction(save);
    auto *copy = new QAction(QStringLiteral("Копировать рисунок"), this);
    copy->setObjectName(QStringLiteral("CopyPicture"));
    connect(copy, &QAction::triggered, this, &TFFasa::copyPictureClick);
    addAction(copy);
}

// TabSheet8 holds a second tab control, so its inner page decides between two surfaces. A page
// without a branch here falls through to DrawSurface7, so a new page with its own surface needs
// its own test.
DrawSurface *TFFasa::shownPicture() const
{
    QWidget *page = PageControl->currentWidget();
    if (page == TabSheet8)
        return PageControl4->currentWidget() == TabSheet11 ? DrawSurface3 : DrawSurface1;
    if (page == TabSheet12)
        return DrawSurface4;
    if (page == TabSheet13)
        return DrawSurface5;
    if (page == TabSheet14)
        return DrawSurface6;
    return DrawSurface7;
}

QStringList TFFasa::shownVerdict() const
{
    // value() yields null for a surface that has no verdict label. Empty text is caught as well,
    // because splitting it would give a list holding one empty line.
    const QLabel *text = verdictTexts.value(shownPicture());
    if (!text || text->text().isEmpty())
        return {};
    return text->text().split(u'\n');
}

QImage TFFasa::exportedPicture() const
{
    return pictureWithVerdict(shownPicture()->image(), shownVerdict());
}

// The name goes through pngFileName() here, so a caller may pass it as typed. False means the file
// was not written.
bool TFFasa::savePicture(const QString &fileName)
{
    return savePictureAsPng(exportedPicture(), pngFileName(fileName));
}

void TFFasa::savePictureClick()
{
    QFileDialog dialog(this, QStringLiteral("Сохранить рисунок"), QDir::homePath(),
                       QStringLiteral("Рисунки PNG (*.png)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("png"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    // The name is completed before saving, so the warning below can show the completed name.
    const QString fileName = pngFileName(dialog.selectedFiles().constFirst());
    if (!savePicture(fileName))
        QMessageBox::warning(this, QStringLiteral("Сохранение рисунка"),
                             QStringLiteral("Не удалось записать рисунок в файл\n%1").arg(QDir::toNativeSeparators(fileName)));
}

void TFFasa::copyPictureClick()
{
    copyPictureToClipboard(exportedPicture());
}
