#include "platform/net/internet.h"

#include <gtest/gtest.h>

TEST(UrlParse, SplitsSchemeHostObjectAndPort)
{
    const std::string longPath = "/" + std::string(600, 'p');
    struct Case {
        std::string url;
        bool ok;
        DWORD service;
        const char* server;
        std::string object;
        int port;
    } cases[] = {
        {"http://example.org/a/b.kvd", true, AFX_INET_SERVICE_HTTP, "example.org", "/a/b.kvd", 80},
        {"https://example.org", true, AFX_INET_SERVICE_HTTPS, "example.org", "/", 443},
        {"ftp://127.0.0.1/%2Fdir/f", true, AFX_INET_SERVICE_FTP, "127.0.0.1", "/%2Fdir/f", 21},
        {"http://127.0.0.1:8080/up.php?a=1&b=2#part", true, AFX_INET_SERVICE_HTTP, "127.0.0.1", "/up.php?a=1&b=2",
         8080},
        {"HTTP://Example.org:1/x", true, AFX_INET_SERVICE_HTTP, "Example.org", "/x", 1},
        {"http://[::1]:9/x", true, AFX_INET_SERVICE_HTTP, "[::1]", "/x", 9},
        {"http://example.org" + longPath, true, AFX_INET_SERVICE_HTTP, "example.org", longPath, 80},
        {"", false, 0, "", "", 0},
        {"example.org/no-scheme", false, 0, "", "", 0},
        {"http://", false, 0, "", "", 0},
        {"http://host:99999/x", false, 0, "", "", 0},
        {"file:///etc/hostname", false, 0, "", "", 0},
        {"not a url", false, 0, "", "", 0},
    };
    for (const Case& c : cases) {
        DWORD service = 99;
        CString server = "old", object = "old";
        INTERNET_PORT port = 7;
        EXPECT_EQ(AfxParseURL(c.url.c_str(), service, server, object, port), c.ok ? TRUE : FALSE) << c.url;
        if (!c.ok)
            continue;
        EXPECT_EQ(service, c.service) << c.url;
        EXPECT_EQ(server.str(), c.server) << c.url;
        EXPECT_EQ(object.str(), c.object) << c.url;
        EXPECT_EQ(port, c.port) << c.url;
    }
}
