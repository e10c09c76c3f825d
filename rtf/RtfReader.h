#pragma once

#include <QByteArray>
#include <QString>

class QTextDocument;

// What a hostile file may cost at most. Reading stops at the first cap it reaches; the document
// keeps what was read up to there.
struct RtfLimits
{
    int maxGroupDepth = 1000;
    qint64 maxTextLength = 4'000'000;            // characters, each paragraph end counting as one
    int maxRunsPerParagraph = 2000;              // runs of differing format; laying out a paragraph grows with their square
    qint64 maxPictureBytes = 64LL * 1024 * 1024; // the data of all pictures together
    qint64 maxPicturePixels = 100'000'000;       // the decoded pictures together
};

struct RtfReadResult
{
    bool isRtf = false;
    QString stoppedBecause; // Russian; empty when the whole file was read
    explicit operator bool() const { return isRtf; }
};

// Reads RTF as word processors write it into the document (text, fonts, sizes, colours, bold,
// italic, underline, paragraphs, PNG and JPEG pictures with their bytes as stored). Returns
// isRtf false, leaving the document untouched, when the bytes are not RTF; the caller then shows
// them as plain text. Loading leaves the document unmodified, adds no undo step and lays the
// document out once, at the end.
RtfReadResult readRtf(const QByteArray &rtf, QTextDocument &document, const RtfLimits &limits = {});

// What a rich-text column holds: RTF when it is RTF, otherwise its bytes as plain text
// (UTF-8 when they are valid UTF-8, else Windows-1251), so nothing stored is ever hidden.
RtfReadResult readRtfOrPlainText(const QByteArray &bytes, QTextDocument &document, const RtfLimits &limits = {});
