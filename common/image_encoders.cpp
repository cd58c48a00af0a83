#include "common/image_encoders.h"

#include <cstring>
#include <new>
#include <vector>

int FindEncoderClsid(const char* format, vistrel::CLSID* pClsid)
{
    // The number of encoders and the size of their descriptions.
    uint32_t count = 0, size = 0;
    Gdiplus::GetImageEncodersSize(&count, &size);
    if (size == 0 || count == 0 || !format)
        return -1;
    // The descriptions.
    std::vector<Gdiplus::ImageCodecInfo> encoders;
    try {
        encoders.resize((size + sizeof(Gdiplus::ImageCodecInfo) - 1) / sizeof(Gdiplus::ImageCodecInfo));
    } catch (const std::bad_alloc&) {
        return -1;
    }
    if (encoders.size() < count || Gdiplus::GetImageEncoders(count, size, encoders.data()) != Gdiplus::Ok)
        return -1;
    // The first exact match.
    for (uint32_t i = 0; i < count; ++i)
        if (encoders[i].MimeType && std::strcmp(encoders[i].MimeType, format) == 0) {
            if (pClsid)
                *pClsid = encoders[i].Clsid;
            return int(i);
        }
    // No encoder for the format.
    return -1;
}
