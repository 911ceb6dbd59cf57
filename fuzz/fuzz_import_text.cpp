/*
 * Fuzzing entry points: start an offscreen application once, then pass each input's bytes
 * unchanged to the text import.
 */
#include "fuzz/MFuzzInput.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    MFuzzInput::StartOffscreenApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    MFuzzInput::ImportText(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    return 0;
}
