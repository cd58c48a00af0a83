#include "platform/win/open_document.h"

#include "win_test_support.h"

using vistrel::OpenUrlResult;

TEST_F(WinTest, OnlyWebAndMailAddressesReachTheDesktop)
{
    struct Case {
        const char* url;
        OpenUrlResult result;
    };
    const Case cases[] = {
        {"http://example.org/", OpenUrlResult::opened},
        {"HTTPS://Example.org/a?b=1&c=2#top", OpenUrlResult::opened},
        {"hTtP://user@example.org:8080", OpenUrlResult::opened},
        {"MailTo:someone@example.org?subject=Hi", OpenUrlResult::opened},
        {"file:///etc/passwd", OpenUrlResult::refused},
        {"FILE:/home", OpenUrlResult::refused},
        {"javascript:alert(1)", OpenUrlResult::refused},
        {"ftp://example.org/", OpenUrlResult::refused},
        {"/usr/bin/xterm", OpenUrlResult::refused},
        {"example.org", OpenUrlResult::refused},
        {"", OpenUrlResult::refused},
        {"http:example.org", OpenUrlResult::refused},
        {"http://", OpenUrlResult::refused},
        {"https://user@/", OpenUrlResult::refused},
        {"http://:80/", OpenUrlResult::refused},
        {"mailto:", OpenUrlResult::refused},
        {"http://example.org/a b", OpenUrlResult::refused},
        {"http://example.org/\n--new-window", OpenUrlResult::refused},
        {"https://example.org/\x7f", OpenUrlResult::refused},
        {"httpx://example.org/", OpenUrlResult::refused},
        {"-https://example.org/", OpenUrlResult::refused},
        {"--new-window", OpenUrlResult::refused},
    };
    std::vector<std::string> opened;
    for (const Case& c : cases) {
        EXPECT_EQ(vistrel::OpenUrl(c.url), c.result) << c.url;
        if (c.result == OpenUrlResult::opened)
            opened.push_back(c.url);
    }
    // Each address reached the desktop whole, as one argument; refused ones never did.
    EXPECT_EQ(backend->OpenedUrls(), opened);
    EXPECT_TRUE(backend->OpenedDocuments().empty());
}

TEST_F(WinTest, AnAddressNoHandlerTakesIsReportedFailed)
{
    backend->SetUrlOpensFail(true);
    EXPECT_EQ(vistrel::OpenUrl("https://example.org/"), OpenUrlResult::failed);
    EXPECT_EQ(backend->OpenedUrls(), std::vector<std::string>{"https://example.org/"});
    EXPECT_EQ(vistrel::OpenUrl("file:///tmp/x"), OpenUrlResult::refused);
    EXPECT_EQ(backend->OpenedUrls().size(), 1u);
}
