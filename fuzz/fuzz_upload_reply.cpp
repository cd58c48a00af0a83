// Reads arbitrary bytes as the reply to a web upload, as HttpUploadFile does: its lines joined,
// then the rule for the failure code. A reply without the code never fails the upload.
#include "document/upload_reply.h"
#include "platform/base/text_lines.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string reply;
    for (const std::string& line : vistrel::SplitLines(std::string_view(reinterpret_cast<const char*>(data), size)))
        reply += line + "\n";
    if (UploadReplyReportsFailure(reply) && reply.find("-1940") == std::string::npos)
        std::abort();
    return 0;
}
