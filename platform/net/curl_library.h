#pragma once
// libcurl, opened at its first use rather than at program start: a process that never transfers
// (the harness, an export, the unit tests) then maps none of the TLS, Kerberos, LDAP and SSH
// libraries that libcurl brings, about a third of the libraries a headless start would map.

#include <curl/curl.h>

namespace vistrel::net {

// The functions of libcurl the network layer calls, each with libcurl's own type.
struct CurlLibrary {
    decltype(&::curl_global_init) global_init;
    decltype(&::curl_easy_init) easy_init;
    decltype(&::curl_easy_setopt) easy_setopt;
    decltype(&::curl_easy_perform) easy_perform;
    decltype(&::curl_easy_getinfo) easy_getinfo;
    decltype(&::curl_easy_cleanup) easy_cleanup;
    decltype(&::curl_slist_append) slist_append;
    decltype(&::curl_slist_free_all) slist_free_all;
    decltype(&::curl_multi_init) multi_init;
    decltype(&::curl_multi_add_handle) multi_add_handle;
    decltype(&::curl_multi_remove_handle) multi_remove_handle;
    decltype(&::curl_multi_perform) multi_perform;
    decltype(&::curl_multi_poll) multi_poll;
    decltype(&::curl_multi_info_read) multi_info_read;
    decltype(&::curl_multi_cleanup) multi_cleanup;
    decltype(&::curl_url) url;
    decltype(&::curl_url_cleanup) url_cleanup;
    decltype(&::curl_url_set) url_set;
    decltype(&::curl_url_get) url_get;
    decltype(&::curl_free) free;
};

// libcurl with every function found, loaded (not started) on the first call and kept to the end;
// nullptr when it cannot be loaded, then and on every later call.
const CurlLibrary* Curl();

} // namespace vistrel::net
