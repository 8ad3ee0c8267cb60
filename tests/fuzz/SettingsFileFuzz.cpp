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
    const std::optional<SettingsIni> parsed = SettingsIni::Parse(FuzzSandbox::Bytes(data, size));
    if (!parsed)
        return 0;
    const QByteArray written = parsed->Text();
    const std::optional<SettingsIni> reread = SettingsIni::Parse(written);
    if (!reread || reread->Text() != written)
        std::abort();
    return 0;
}
