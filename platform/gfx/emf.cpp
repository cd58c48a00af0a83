// The enhanced-metafile reader: the header and the record chain checked on loading, the size as
// the platform reports it, and the enumeration of records for rewriting. Record layouts are those
// of the EMF format ([MS-EMF] 2.3); all numbers are little-endian.

#include "platform/gfx/emf.h"

#include <cmath>

#include "platform/base/regular_file.h"
#include "platform/gfx/emf_internal.h"

namespace vistrel::Gdiplus {

namespace {

constexpr uint32_t kSignature = 0x464D4520; // " EMF"
constexpr size_t kMinHeader = 88;
// The largest metafile read from a file.
constexpr uint64_t kMaxFileBytes = uint64_t(1) << 28;

// Calls visit for each record up to EMR_EOF; the chain was checked on loading.
template <typename Byte, typename Visit> void WalkRecords(Byte* bits, size_t size, const Visit& visit)
{
    for (size_t at = 0; at + 8 <= size;) {
        const uint32_t type = detail::U32(bits, at), n = detail::U32(bits, at + 4);
        if (!visit(type, bits + at, n) || type == EmfRecordEof)
            return;
        at += n;
    }
}

} // namespace

std::unique_ptr<EnhMetafile> EnhMetafile::FromBytes(const uint8_t* data, size_t size)
{
    using detail::I32;
    using detail::U32;
    if (!data || size < kMinHeader)
        return nullptr;
    // The header: its type, size, signature, the whole length and the handle count.
    const uint32_t type = U32(data, 0), headerSize = U32(data, 4), total = U32(data, 48);
    if (type != EmfRecordHeader || headerSize < kMinHeader || headerSize % 4 || headerSize > size ||
        U32(data, 40) != kSignature || total > size || total < headerSize + 20 || total % 4)
        return nullptr;
    const uint16_t handles = uint16_t(data[56] | data[57] << 8);
    if (handles == 0)
        return nullptr;
    // The chain: every record at least 8 bytes, a multiple of 4, within the bytes left; the
    // last one EMR_EOF.
    size_t at = headerSize;
    bool ended = false;
    while (at < total) {
        if (total - at < 8)
            return nullptr;
        const uint32_t t = U32(data, at), n = U32(data, at + 4);
        if (n < 8 || n % 4 || n > total - at)
            return nullptr;
        at += n;
        if (t == EmfRecordEof) {
            ended = at == total;
            break;
        }
    }
    if (!ended)
        return nullptr;
    auto emf = std::unique_ptr<EnhMetafile>(new EnhMetafile);
    emf->bits_.assign(data, data + total);
    Header& h = emf->header_;
    h.boundsLeft = I32(data, 8), h.boundsTop = I32(data, 12), h.boundsRight = I32(data, 16),
    h.boundsBottom = I32(data, 20);
    h.frameLeft = I32(data, 24), h.frameTop = I32(data, 28), h.frameRight = I32(data, 32),
    h.frameBottom = I32(data, 36);
    h.records = U32(data, 52);
    h.handles = handles;
    h.devicePixelsX = I32(data, 72), h.devicePixelsY = I32(data, 76);
    h.deviceMillimetersX = I32(data, 80), h.deviceMillimetersY = I32(data, 84);
    // A reference device without a size is taken as 96 pixels per inch.
    if (h.devicePixelsX <= 0 || h.devicePixelsY <= 0 || h.deviceMillimetersX <= 0 || h.deviceMillimetersY <= 0) {
        h.devicePixelsX = 1000, h.devicePixelsY = 1000;
        h.deviceMillimetersX = 264, h.deviceMillimetersY = 264;
    }
    return emf;
}

std::unique_ptr<EnhMetafile> EnhMetafile::FromFile(const std::string& path)
{
    std::vector<uint8_t> bytes;
    if (!ReadRegularFile(path.c_str(), kMaxFileBytes, bytes))
        return nullptr;
    return FromBytes(bytes.data(), bytes.size());
}

RectF EnhMetafile::FrameInDevicePixels() const
{
    const Header& h = header_;
    const double sx = double(h.devicePixelsX) / (double(h.deviceMillimetersX) * 100.0);
    const double sy = double(h.devicePixelsY) / (double(h.deviceMillimetersY) * 100.0);
    const double l = h.frameLeft * sx, t = h.frameTop * sy;
    const double r = h.frameRight * sx, b = h.frameBottom * sy;
    return RectF(float(l), float(t), float(r - l), float(b - t));
}

unsigned EnhMetafile::GetWidth() const
{
    const RectF f = FrameInDevicePixels();
    return f.Width > 0 ? unsigned(std::lround(f.Width)) : 0;
}

unsigned EnhMetafile::GetHeight() const
{
    const RectF f = FrameInDevicePixels();
    return f.Height > 0 ? unsigned(std::lround(f.Height)) : 0;
}

void EnhMetafile::EnumerateRecords(const std::function<bool(uint32_t, uint8_t*, size_t)>& visit)
{
    WalkRecords(bits_.data(), bits_.size(), visit);
}

void EnhMetafile::EnumerateRecords(const std::function<bool(uint32_t, const uint8_t*, size_t)>& visit) const
{
    WalkRecords(bits_.data(), bits_.size(), visit);
}

} // namespace vistrel::Gdiplus
