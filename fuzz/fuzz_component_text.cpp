// Reads arbitrary text as a registry file, a property bag and script lines: every reader must take
// it without failing, and a registry file written back must keep every byte of the text.
#include "platform/base/text_lines.h"
#include "platform/com/property_bag.h"
#include "platform/com/registry.h"
#include "tools/script_parser.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    vistrel::RegistryFile registry;
    registry.Parse(text);
    const std::string written = registry.Text();
    if (written != (text.empty() || text.back() == '\n' ? text : text + '\n'))
        std::abort();
    vistrel::RegistryFile again;
    again.Parse(written);
    if (again.Text() != written)
        std::abort();
    for (const std::string& s : registry.Sections())
        registry.Get(s, "ProgID");

    CPropertyBag bag;
    bag.Parse(text);
    CPropExchange load(CPropExchange::Mode::load, &bag);
    BOOL b = FALSE;
    short n = 0;
    OLE_COLOR c = 0;
    PX_Bool(&load, "b", b);
    PX_Short(&load, "n", n);
    PX_Color(&load, "c", c);

    for (const std::string& line : vistrel::SplitLines(text)) {
        vistrel::script::Statement statement;
        std::string error;
        if (vistrel::script::ParseLine(line, &statement, &error))
            for (const VARIANT& v : statement.args)
                vistrel::script::FormatResult(v);
    }
    return 0;
}
