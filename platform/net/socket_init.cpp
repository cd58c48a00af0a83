#include "platform/net/socket_init.h"

#include <curl/curl.h>

#include <mutex>

BOOL AfxSocketInit(void*)
{
    static std::once_flag once;
    static BOOL ready = FALSE;
    std::call_once(once, [] { ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK ? TRUE : FALSE; });
    return ready;
}
