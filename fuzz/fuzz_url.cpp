// Splits arbitrary text as a URL, as the web transfers do before they connect: a URL that splits
// has a host, an object path starting with '/' and a port.
#include "platform/net/internet.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string url(reinterpret_cast<const char*>(data), size);
    DWORD service = 0;
    CString server, object;
    INTERNET_PORT port = 0;
    if (AfxParseURL(url.c_str(), service, server, object, port)) {
        if (server.IsEmpty() || object.IsEmpty() || object.GetAt(0) != '/' || port == 0)
            std::abort();
    }
    return 0;
}
