#include "platform/SettingsIni.h"
#include "tests/fuzz/FuzzSandbox.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

// The program's settings file, read at every start and before every change
// of it. Whatever the parse takes is written whole, and what is written
// reads back as the same settings, written again unchanged.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray written = SettingsIni::Parse(FuzzSandbox::Bytes(data, size)).Text();
    if (SettingsIni::Parse(written).Text() != written)
        std::abort();
    return 0;
}
