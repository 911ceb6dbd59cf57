#include "fuzz/MFuzzInput.h"

#include <QGuiApplication>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // Maps are built and drawn, with their names measured: a font system is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    MFuzzInput::ImportText(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    return 0;
}
