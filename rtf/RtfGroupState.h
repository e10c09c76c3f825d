#pragma once

#include <QTextCharFormat>

// Where the text of a group goes.
enum class RtfDestination { Text, Skip, FontTable, ColorTable, Picture };

// Everything a group may change; a closing brace restores the enclosing group's values.
struct RtfGroupState
{
    RtfDestination destination = RtfDestination::Text;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    bool hidden = false;
    QTextCharFormat::VerticalAlignment verticalAlignment = QTextCharFormat::AlignNormal;
    int font = -1;
    int halfPoints = 24;
    int color = 0;
    int highlight = 0;
    int unicodeSkip = 1;
    Qt::Alignment alignment = Qt::AlignLeft;
};
