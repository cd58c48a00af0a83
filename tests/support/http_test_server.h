#pragma once
// The HTTP test server with its folders: files it serves, the requests it recorded, the reply it
// gives to uploads.

#include "platform/net/internet.h"
#include "support/doc_test_support.h"
#include "support/test_servers.h"

#include <filesystem>
#include <string>

namespace test_servers {

struct RecordedRequest {
    std::string line;
    std::string headers;
    std::string body;
};

class HttpTestServer {
public:
    // TLS with the certificate and key files when both are given.
    bool Start(const std::string& cert = {}, const std::string& key = {})
    {
        std::filesystem::create_directory(root_.Path() + "/files");
        std::filesystem::create_directory(root_.Path() + "/log");
        std::vector<std::string> args = {Root(), Log()};
        if (!cert.empty()) {
            args.push_back(cert);
            args.push_back(key);
        }
        return process_.Start(ServerScript("http_server.py"), args);
    }
    std::string Root() const { return root_.Path() + "/files"; }
    std::string Log() const { return root_.Path() + "/log"; }
    std::string Url(const std::string& path, const char* scheme = "http") const { return process_.Base(scheme) + path; }
    int Port() const { return process_.Port(); }

    void Serve(const std::string& name, const std::string& bytes) const
    {
        doc_test::WriteText(Root() + "/" + name, bytes);
    }
    void SetUploadReply(int status, const std::string& body) const
    {
        doc_test::WriteText(Log() + "/reply.status", std::to_string(status));
        doc_test::WriteText(Log() + "/reply.body", body);
    }
    // The requests recorded so far, in arrival order.
    std::vector<RecordedRequest> Requests() const
    {
        std::vector<RecordedRequest> all;
        for (int n = 1;; ++n) {
            const std::string base = Log() + "/" + std::to_string(n);
            if (!std::filesystem::exists(base + ".line"))
                break;
            all.push_back({doc_test::ReadText(base + ".line"), doc_test::ReadText(base + ".headers"),
                           doc_test::ReadText(base + ".body")});
        }
        return all;
    }

private:
    doc_test::TempDir root_;
    ServerProcess process_;
};

// Loopback without proxies, and short time bounds for transfers that are meant to fail.
inline void UseLoopbackSettings()
{
    NoProxyForLoopback();
    vistrel::net::SetTransferLimits({5, 5});
}

// The server a test suite shares, started with the loopback settings; null when it did not
// start (the suite's tests then fail on it).
inline HttpTestServer* StartSuiteServer()
{
    UseLoopbackSettings();
    auto* server = new HttpTestServer;
    EXPECT_TRUE(server->Start());
    return server;
}

} // namespace test_servers
