// libFuzzer target: every input goes through the RTF reader, the document it gives through the
// writer, and the writer's RTF through the reader again. Built only by a compiler that knows
// -fsanitize=fuzzer (see scripts/fuzz.sh), with the address and undefined-behaviour sanitizers.
#include "rtf/RtfReader.h"
#include "rtf/RtfWriter.h"

#include <QGuiApplication>
#include <QTextDocument>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {}); // damaged pictures are the point
    static QGuiApplication application(*argc, *argv); // fonts need one
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    QTextDocument document;
    if (!readRtfOrPlainText(input, document))
        return 0;
    const QByteArray written = rtfFromDocument(document);
    QTextDocument again;
    if (!readRtf(written, again))
        std::abort(); // the writer must always write RTF
    return 0;
}
