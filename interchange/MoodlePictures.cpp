/*
 * Finds the pictures that a question's HTML shows and turns their bytes into BMP for storage.
 * picturesOfHtml makes a PictureSource of each address it finds, with either bytes or the reason
 * for having none; storablePicture takes such bytes and answers BMP or a reason of its own,
 * comparing a known size with the limit before it decodes. SVG needs separate care, because a
 * drawing may state no size, so its root element is read first to choose one.
 */
#include "interchange/MoodlePictures.h"

#include "widgets/BmpPicture.h"

#include <QBuffer>
#include <QImageReader>
#include <QRegularExpression>
#include <QUrl>
#include <QXmlStreamReader>

namespace {

constexpr int svgWidthWithoutSize = 800;
// A decoded picture larger than this (about 4000 x 4000 points) is refused: memory stays bounded.
constexpr int maxPicturePixels = 16'000'000;

const QRegularExpression &imageSource()
{
    // Three groups for the three ways to write the value: in double quotes, in single quotes or
    // bare. One of them takes part in a match.
    static const QRegularExpression source(QStringLiteral(R"re(<img\b[^>]*?\bsrc\s*=\s*(?:"([^"]*)"|'([^']*)'|([^\s>]+)))re"),
                                           QRegularExpression::CaseInsensitiveOption);
    return source;
}

QString attributeValue(const QRegularExpressionMatch &match)
{
    // capturedStart is -1 for a group that took no part, which tells it from one that matched an
    // empty value.
    for (int group = 1; group <= 3; ++group)
        if (match.capturedStart(group) >= 0)
            return match.captured(group).replace(QStringLiteral("&amp;"), QStringLiteral("&")).trimmed();
    return {};
}

PictureSource dataAddress(const QString &address)
{
    PictureSource picture{QStringLiteral("data:"), {}, {}};
    const qsizetype comma = address.indexOf(u',');
    if (comma < 0) {
        picture.missing = QStringLiteral("адрес data: без данных");
        return picture;
    }
    const QString header = address.left(comma);
    picture.name = header.left(40);
    const QByteArray payload = address.mid(comma + 1).toLatin1();
    // Without ";base64" at the end of the header the data is percent-encoded, as the data: scheme
    // has it.
    picture.bytes = header.endsWith(QStringLiteral(";base64"), Qt::CaseInsensitive) ? QByteArray::fromBase64(payload)
                                                                                    : QByteArray::fromPercentEncoding(payload);
    if (picture.bytes.isEmpty())
        picture.missing = QStringLiteral("адрес data: без данных");
    return picture;
}

// The width-to-height of an SVG drawing, and whether it states its size in absolute units.
struct SvgSize {
    bool stated = false;
    double aspect = 0.75;  // height / width
};

SvgSize svgSize(const QByteArray &bytes)
{
    SvgSize size;
    QXmlStreamReader xml(bytes);
    if (!xml.readNextStartElement() || xml.name() != u"svg")
        return size;
    const QXmlStreamAttributes attributes = xml.attributes();
    const QString width = attributes.value(QLatin1String("width")).toString();
    const QString height = attributes.value(QLatin1String("height")).toString();
    // A percentage depends on the page around the drawing, so it counts as no size; both sides
    // must be stated.
    size.stated = !width.isEmpty() && !height.isEmpty() && !width.endsWith(u'%') && !height.endsWith(u'%');
    static const QRegularExpression separators(QStringLiteral("[\\s,]+"));
    const QStringList box = attributes.value(QLatin1String("viewBox")).toString().trimmed().split(separators);
    // The last two numbers of viewBox are width and height: "0 0 400 100" gives 0.25, and a
    // drawing without a stated size becomes 800 x 200. With no usable viewBox 0.75 stays, for 800
    // x 600.
    if (box.size() == 4 && box.at(2).toDouble() > 0 && box.at(3).toDouble() > 0)
        size.aspect = box.at(3).toDouble() / box.at(2).toDouble();
    return size;
}

bool looksLikeSvg(const QByteArray &bytes)
{
    const QByteArray head = bytes.left(512).trimmed();
    return head.startsWith("<svg") || ((head.startsWith("<?xml") || head.startsWith("<!")) && head.contains("<svg"));
}

} // namespace

QList<PictureSource> picturesOfHtml(const QString &html, const QHash<QString, QByteArray> &files)
{
    QList<PictureSource> pictures;
    for (auto match = imageSource().globalMatch(html); match.hasNext();) {
        const QString address = attributeValue(match.next());
        if (address.startsWith(QStringLiteral("data:"), Qt::CaseInsensitive)) {
            pictures << dataAddress(address);
        } else if (address.startsWith(QStringLiteral("@@PLUGINFILE@@/"))) {
            // 14 keeps the slash, to match the keys of files: "@@PLUGINFILE@@/my%20pic.png?x=1"
            // becomes "/my pic.png". The query is removed before decoding, so that a "?" written
            // as %3F in a name survives.
            QString path = address.mid(14);
            static const QRegularExpression query(QStringLiteral("[?#].*$"));
            path = QUrl::fromPercentEncoding(path.remove(query).toUtf8());
            const QString name = path.mid(path.lastIndexOf(u'/') + 1);
            const auto found = files.constFind(path);
            if (found == files.constEnd() || found->isEmpty())
                pictures << PictureSource{name, {}, QStringLiteral("файла рисунка нет в вопросе")};
            else
                pictures << PictureSource{name, found.value(), {}};
        } else {
            pictures << PictureSource{address.left(80), {}, QStringLiteral("рисунок по внешней ссылке не переносится")};
        }
    }
    return pictures;
}

QString withoutDataAddresses(const QString &html)
{
    static const QRegularExpression data(QStringLiteral(R"(\bsrc\s*=\s*(["']?)data:[^"'\s>]*\1)"),
                                         QRegularExpression::CaseInsensitiveOption);
    return QString(html).replace(data, QStringLiteral("src=\"\""));
}

std::optional<QByteArray> storablePicture(const QByteArray &bytes, QString *why)
{
    // OversizedPicture is far shorter than the limit, so it has to be recognised by its content.
    if (bytes.size() > MaxPictureSize || bytes == OversizedPicture) {
        *why = QStringLiteral("рисунок больше 20 МБ");
        return std::nullopt;
    }
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    if (looksLikeSvg(bytes)) {
        reader.setFormat("svg");
        const SvgSize svg = svgSize(bytes);
        // qMax keeps a very flat drawing at least one point high.
        if (!svg.stated)
            reader.setScaledSize(QSize(svgWidthWithoutSize, qMax(1, qRound(svgWidthWithoutSize * svg.aspect))));
    }
    const QSize size = reader.scaledSize().isValid() ? reader.scaledSize() : reader.size();
    // The product is taken in 64 bits, as an int would overflow at 65536 x 65536. 4000 x 4000 is
    // exactly the limit and passes.
    if (size.isValid() && qint64(size.width()) * size.height() > maxPicturePixels) {
        *why = QStringLiteral("рисунок слишком велик (%1 x %2 точек)").arg(size.width()).arg(size.height());
        return std::nullopt;
    }
    const QByteArray format = reader.format();
    QImage image;
    if (!reader.read(&image) || image.isNull()) {
        *why = format.isEmpty() ? QStringLiteral("это не рисунок известного формата")
                                : QStringLiteral("рисунок %1 повреждён и не читается").arg(QString::fromLatin1(format).toUpper());
        return std::nullopt;
    }
    // A BMP is stored byte for byte, once the decoding above has shown that it can be read.
    if (format == "bmp")
        return bytes;
    return bmpBytesOfPicture(image);
}
