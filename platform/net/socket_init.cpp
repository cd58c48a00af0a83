/*
 * Starts libcurl at most once per process and remembers the outcome.
 */
#include "platform/net/socket_init.h"

#include "platform/net/curl_library.h"

#include <mutex>

BOOL AfxSocketInit(void*)
{
    return TRUE;
}

namespace vistrel::net {

bool StartTransfers()
{
    static std::once_flag once;
    static bool ready = false;
    // Concurrent first callers block here until ready is set.
    std::call_once(once, [] {
        const CurlLibrary* curl = Curl();
        ready = curl && curl->global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    });
    return ready;
}

} // namespace vistrel::net
