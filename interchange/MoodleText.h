#pragma once

#include <QString>

// Texts of Moodle questions and answers come in several formats; the program keeps plain text.
// Tags are removed, paragraphs and line breaks become line breaks, entities are decoded and
// blanks tidied (runs of blanks become one, lines are trimmed, at most one empty line in a row).
// format: "html", "moodle_auto_format", "plain_text" or "markdown"; an unknown or missing format
// is read as HTML, as Moodle does.
QString plainTextOf(const QString &text, const QString &format);

// Plain text as HTML for a question text: special characters escaped, line breaks as <br>.
QString htmlOfPlainText(const QString &text);
