#pragma once

#include "rtf/RtfPicture.h"

#include <QByteArray>
#include <QColor>
#include <QHash>
#include <QString>
#include <vector>

// The groups whose content is not text of the document: the font and colour tables, pictures and
// the destinations that are skipped.

// Destinations whose content is not text of the document (document information, headers,
// fields' instructions, objects' data...).
bool isSkippedDestination(const QByteArray &word);

// \fonttbl: font numbers with their family and code page.
class RtfFontTable
{
public:
    int documentCodePage = 1251;  // Russian documents often omit \ansicpg; 1251 is what they mean

    void word(const QByteArray &word, int parameter);
    void byte(char c);      // text of the table: a family name, ';' ends the entry
    void nameByte(char c);  // a byte given in hex, always part of the name
    void finishEntry();   // also at the table's end, where the last ';' may be missing
    int codePageOf(int font) const;  // the font's own, else the document's
    QString familyOf(int font) const;

private:
    struct Font
    {
        QString family;
        int codePage = 0;  // 0: the document's code page
    };
    QHash<int, Font> m_fonts;
    int m_number = -1;
    int m_codePage = 0;
    QByteArray m_name;
};

// \colortbl: colours by their index; an entry without components is the default colour.
class RtfColorTable
{
public:
    void start();
    void word(const QByteArray &word, int parameter);
    void byte(char c);  // ';' ends the entry
    QColor color(int index) const;  // invalid for the default colour and for indexes not in the table

private:
    std::vector<QColor> m_colors;
    int m_red = 0;
    int m_green = 0;
    int m_blue = 0;
    bool m_componentsSet = false;
};

// \pict: the picture's properties and its data, given in hex digits or after \bin. The data of
// all pictures together is capped.
class RtfPictureReader
{
public:
    explicit RtfPictureReader(qint64 maxBytes) : m_maxBytes(maxBytes) {}

    void start();
    void word(const QByteArray &word, int parameter);
    // False when the data would pass the cap; overCap() then says so.
    bool hexDigit(char c);
    bool binary(QByteArrayView data);
    QString overCap() const;
    RtfPicture take();  // the picture read so far; its data counts against the cap from now on

private:
    bool room(qsizetype bytes) const;

    const qint64 m_maxBytes;
    qint64 m_takenBytes = 0;
    RtfPicture m_picture;
    int m_highNibble = -1;
};
