/*
 * Passes RTF bytes to the external unrtf program through a file in a temporary folder and cuts the
 * text out of what it prints. Each failing step returns early with its message as the only line,
 * so a comparison in a test shows the cause.
 */
#include "support/UnrtfText.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTemporaryDir>

QStringList unrtfTextLines(const QByteArray &rtf)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("text.rtf");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(rtf) != rtf.size())
        return {"cannot write " + path};
    // Flushes the buffered bytes to disk, where unrtf reads them.
    file.close();
    const QString unrtf = QStandardPaths::findExecutable("unrtf");
    if (unrtf.isEmpty())
        return {"unrtf is not installed"};
    QProcess process;
    process.setWorkingDirectory(dir.path()); // unrtf saves pictures it meets into the current folder
    process.start(unrtf, {"--text", path});
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return {"unrtf failed: " + QString::fromLocal8Bit(process.readAllStandardError())};
    QStringDecoder windows1251("windows-1251");
    const QString output = windows1251.decode(process.readAllStandardOutput());
    // The text follows unrtf's header, which ends in a line of dashes.
    const QString separator = "-----------------\n";
    // The line break in the pattern ties the match to the end of a dashed line, even a longer one.
    const qsizetype start = output.indexOf(separator);
    if (start < 0)
        return {"no text in: " + output};
    QStringList lines = output.mid(start + separator.size()).split('\n');
    // Splitting "a\nb\n" yields an empty third piece; only that one is dropped, and blank lines of
    // the text itself stay.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}
