#include "shapes/path.h"

#include <cstring>

#include "platform/afx/file_float_numbers.h"

#include <bit>
#include <cstdint>
#include <vector>

using namespace Gdiplus;

IMPLEMENT_SERIAL(CPath, CObject, 0)
IMPLEMENT_SERIAL(CBaseVector, CObject, 0)
IMPLEMENT_SERIAL(CVectorRegion, CObject, 0)

namespace {

// Where the type byte stands in a stored point.
enum class TypeOrder { TypeFirst, TypeLast };

// Bytes of one stored point: a type byte and two floats.
constexpr size_t kPointBytes = 9;

void StorePoints(CArchive& ar, const GraphicsPath& path, TypeOrder order)
{
    // Read in place: a copy of the points for every shape written is what writing costs most.
    const std::vector<PointF>& points = path.Points();
    const std::vector<uint8_t>& types = path.Types();
    const int count = path.GetPointCount();
    if (count <= 0) {
        ar << 0;
        return;
    }
    // The points' floats tested on their bits, both of a point in one 64-bit word, one branch for
    // them all: a magnitude above the bound sets its half's top bit once the bound's distance below
    // 2^31 is added, with no carry out of the half (file_float_numbers.h).
    constexpr uint64_t kMagnitudes = 0x7FFFFFFF7FFFFFFFull;
    constexpr uint64_t kTopBits = 0x8000000080000000ull;
    constexpr uint64_t kGaps =
        (uint64_t(0x7FFFFFFFu - kMaxFileMagnitudeBits) << 32) | (0x7FFFFFFFu - kMaxFileMagnitudeBits);
    const PointF* at = points.data();
    uint64_t overflow = 0;
    for (size_t i = 0; i < size_t(count); ++i) {
        uint64_t pair;
        if constexpr (std::endian::native == std::endian::little && sizeof(PointF) == 2 * sizeof(float)) {
            std::memcpy(&pair, &at[i], sizeof pair);
        } else {
            pair = uint64_t(std::bit_cast<uint32_t>(at[i].Y)) << 32 | std::bit_cast<uint32_t>(at[i].X);
        }
        overflow |= (pair & kMagnitudes) + kGaps;
    }
    if (overflow & kTopBits)
        ThrowDamagedNumber();
    ar << count;
    const uint8_t* type = types.data();
    if (order == TypeOrder::TypeFirst)
        ar.WriteRecords<kPointBytes>(size_t(count), [at, type](BYTE* record, size_t i) {
            CArchive::PutFixed(record, BYTE(type[i]), at[i].X, at[i].Y);
        });
    else
        ar.WriteRecords<kPointBytes>(size_t(count), [at, type](BYTE* record, size_t i) {
            CArchive::PutFixed(record, at[i].X, at[i].Y, BYTE(type[i]));
        });
}

// Reads a point count and the points; with 1 or more, path is replaced by them (appended to the
// reset path, connecting its first figure when connect is set). With 0 or less the path stays.
void LoadPoints(CArchive& ar, GraphicsPath& path, TypeOrder order, bool connect)
{
    int count = 0;
    ar >> count;
    if (count <= 0)
        return;
    ar.CheckCount(uint64_t(count), kPointBytes);

    std::vector<PointF> points(static_cast<size_t>(count));
    std::vector<BYTE> types(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        if (order == TypeOrder::TypeFirst)
            ar >> types[i] >> points[i].X >> points[i].Y;
        else
            ar >> points[i].X >> points[i].Y >> types[i];
        RequireBoundedNumbers({points[i].X, points[i].Y});
    }
    GraphicsPath loaded(points.data(), types.data(), count, FillModeAlternate);
    // Points that are no numbers cannot be drawn: the record is damaged.
    if (loaded.GetLastStatus() != Ok)
        throw CArchiveException(CArchiveException::genericException);
    path.Reset();
    path.AddPath(&loaded, connect);
}

} // namespace

Gdiplus::RectF CPath::FlatBounds() const
{
    // Compared bit for bit: -0 and 0, or two NaNs, are not taken for one another.
    const std::vector<Gdiplus::PointF>& points = Path.Points();
    if (m_boundsKnown && points.size() == m_boundsPoints.size() && Path.Types() == m_boundsTypes &&
        (points.empty() || std::memcmp(points.data(), m_boundsPoints.data(), points.size() * sizeof(points[0])) == 0))
        return m_bounds;
    Gdiplus::RectF r;
    Path.GetFlatBounds(&r, 0.25f);
    m_boundsPoints = Path.Points();
    m_boundsTypes = Path.Types();
    m_bounds = r;
    m_boundsKnown = true;
    return r;
}

void CPath::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        StorePoints(ar, Path, TypeOrder::TypeFirst);
        ar << Flags;
    } else {
        LoadPoints(ar, Path, TypeOrder::TypeFirst, false);
        ar >> Flags;
    }
}

void CBaseVector::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        StorePoints(ar, Path, TypeOrder::TypeLast);
        ar << FirstValue << SecondValue;
    } else {
        LoadPoints(ar, Path, TypeOrder::TypeLast, true);
        ar >> FirstValue >> SecondValue;
    }
}

void CVectorRegion::Serialize(CArchive& ar)
{
    FillInfo.Serialize(ar);
    if (ar.IsStoring()) {
        StorePoints(ar, Path, TypeOrder::TypeLast);
        ar << Value;
    } else {
        LoadPoints(ar, Path, TypeOrder::TypeLast, true);
        ar >> Value;
    }
}
