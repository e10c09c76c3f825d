#include "phasing/PictureExport.h"

#include <QClipboard>
#include <QGuiApplication>

QString pngFileName(const QString &chosenName)
{
    if (chosenName.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive))
        return chosenName;
    return chosenName + QStringLiteral(".png");
}

bool savePictureAsPng(const QImage &picture, const QString &fileName)
{
    return picture.save(fileName, "PNG");
}

void copyPictureToClipboard(const QImage &picture)
{
    QGuiApplication::clipboard()->setImage(picture);
}
