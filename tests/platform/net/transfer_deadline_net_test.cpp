// The total time bound of a transfer: servers that move their data quickly enough for the
// low-speed rule but take longer than the bound fail the transfer, in every direction.

#include "platform/net/internet.h"
#include "support/doc_test_support.h"
#include "support/http_test_server.h"
#include "support/test_servers.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace {

using doc_test::ReadText;
using doc_test::TempDir;
using doc_test::WriteText;

constexpr const char* kUser = "bob";
constexpr const char* kPassword = "pw-7hTq2mWz";
// The FTP server's data speed: a file of kFtpBytes takes several seconds either way.
constexpr const char* kFtpSpeed = "2048";
constexpr size_t kFtpBytes = 16384;

// The limits of the environment with a low-speed rule no trickle breaks, and the total bound
// given in seconds (null: its default).
void UseTotalBound(const char* seconds)
{
    test_servers::NoProxyForLoopback();
    ::setenv("VISTREL_NET_CONNECT_TIMEOUT", "5", 1);
    ::setenv("VISTREL_NET_LOW_SPEED_LIMIT", "1", 1);
    ::setenv("VISTREL_NET_LOW_SPEED_TIME", "30", 1);
    if (seconds)
        ::setenv("VISTREL_NET_TOTAL_TIMEOUT", seconds, 1);
    else
        ::unsetenv("VISTREL_NET_TOTAL_TIMEOUT");
    vistrel::net::SetTransferLimits(vistrel::net::TransferLimitsFromEnvironment());
}

// The whole body of a URL read through OpenURL, or false when it cannot be opened or a read fails.
bool ReadUrl(const std::string& url, std::string& body)
{
    body.clear();
    CInternetSession session("deadline test");
    std::unique_ptr<CInternetFile> file = session.OpenURL(url.c_str());
    if (!file)
        return false;
    try {
        char buffer[256];
        while (UINT n = file->Read(buffer, sizeof buffer))
            body.append(buffer, n);
    } catch (const CInternetException&) {
        return false;
    }
    return true;
}

bool Post(int port, std::string& reply)
{
    CInternetSession session("deadline test");
    auto connection = session.GetHttpConnection("127.0.0.1", INTERNET_PORT(port));
    auto request = connection->OpenRequest(HTTP_VERB_POST, "/trickle");
    const std::string body = "a request body";
    if (!request->SendRequest(nullptr, 0, body.data(), DWORD(body.size())))
        return false;
    reply.clear();
    CString line;
    while (request->ReadString(line))
        reply += line.GetString();
    return true;
}

class TransferDeadline : public ::testing::Test {
protected:
    void TearDown() override
    {
        ::unsetenv("VISTREL_NET_TOTAL_TIMEOUT");
        UseTotalBound(nullptr);
    }
};

} // namespace

// The trickle route sends 72 bytes in six seconds: whole within the default bound, cut by one of
// two seconds whether the body is read through OpenURL or comes as the reply of a request.
TEST_F(TransferDeadline, AnHttpTransferLongerThanTheBoundFails)
{
    test_servers::HttpTestServer server;
    ASSERT_TRUE(server.Start());
    const std::string whole(72, 't');
    std::string body;

    UseTotalBound(nullptr);
    EXPECT_TRUE(ReadUrl(server.Url("/trickle/a.kvd"), body));
    EXPECT_EQ(body, whole);
    EXPECT_TRUE(Post(server.Port(), body));
    EXPECT_EQ(body, whole);

    UseTotalBound("2");
    EXPECT_FALSE(ReadUrl(server.Url("/trickle/a.kvd"), body));
    EXPECT_LT(body.size(), whole.size());
    EXPECT_FALSE(Post(server.Port(), body));
}

// An FTP server that moves its data slowly: a download longer than the bound fails and keeps the
// local file as it was, alone in its folder; an upload fails too.
TEST_F(TransferDeadline, AnFtpTransferLongerThanTheBoundFailsAndKeepsTheLocalFile)
{
    TempDir home, dir;
    test_servers::ServerProcess server;
    ASSERT_TRUE(server.Start(test_servers::ServerScript("ftp_server.py"), {home.Path(), kUser, kPassword, kFtpSpeed}));
    const std::string bytes(kFtpBytes, 'f');
    WriteText(home.File("remote.kvd"), bytes);
    const std::string local = dir.File("local.kvd");
    const std::string upload = dir.File("upload.kvd");
    WriteText(upload, bytes);
    CInternetSession session;

    UseTotalBound("2");
    {
        auto ftp = session.GetFtpConnection("127.0.0.1", kUser, kPassword, INTERNET_PORT(server.Port()), TRUE);
        WriteText(local, "older");
        EXPECT_FALSE(ftp->GetFile("remote.kvd", local.c_str(), FALSE));
        EXPECT_TRUE(ReadText(local) == "older");
        int entries = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.Path()))
            ++entries;
        EXPECT_EQ(entries, 2); // local.kvd and upload.kvd: no temporary file is left
        EXPECT_FALSE(ftp->PutFile(upload.c_str(), "uploaded.kvd"));
    }

    UseTotalBound(nullptr);
    {
        auto ftp = session.GetFtpConnection("127.0.0.1", kUser, kPassword, INTERNET_PORT(server.Port()), TRUE);
        EXPECT_TRUE(ftp->GetFile("remote.kvd", local.c_str(), FALSE));
        EXPECT_TRUE(ReadText(local) == bytes);
        EXPECT_TRUE(ftp->PutFile(upload.c_str(), "uploaded.kvd"));
        EXPECT_TRUE(ReadText(home.File("uploaded.kvd")) == bytes);
    }
}
