#pragma once
// Enhanced metafiles: a reader and player of our own for the GDI records drawings use. Loading
// checks the header and the record chain; playing checks every record's counts and offsets before
// use and skips a bad or unknown record by its size. The bits are kept exactly as read.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/types.h"

namespace vistrel::Gdiplus {

class Graphics;

// Record types of the subset played (EMR_*).
enum EmfRecordType : uint32_t {
    EmfRecordHeader = 1,
    EmfRecordPolyBezier = 2,
    EmfRecordPolygon = 3,
    EmfRecordPolyline = 4,
    EmfRecordPolyBezierTo = 5,
    EmfRecordPolylineTo = 6,
    EmfRecordPolyPolyline = 7,
    EmfRecordPolyPolygon = 8,
    EmfRecordSetWindowExtEx = 9,
    EmfRecordSetWindowOrgEx = 10,
    EmfRecordSetViewportExtEx = 11,
    EmfRecordSetViewportOrgEx = 12,
    EmfRecordEof = 14,
    EmfRecordSetMapMode = 17,
    EmfRecordSetBkMode = 18,
    EmfRecordSetPolyFillMode = 19,
    EmfRecordSetTextAlign = 22,
    EmfRecordSetTextColor = 24,
    EmfRecordMoveToEx = 27,
    EmfRecordSaveDC = 33,
    EmfRecordRestoreDC = 34,
    EmfRecordSetWorldTransform = 35,
    EmfRecordModifyWorldTransform = 36,
    EmfRecordSelectObject = 37,
    EmfRecordCreatePen = 38,
    EmfRecordCreateBrushIndirect = 39,
    EmfRecordDeleteObject = 40,
    EmfRecordEllipse = 42,
    EmfRecordRectangle = 43,
    EmfRecordLineTo = 54,
    EmfRecordBeginPath = 59,
    EmfRecordEndPath = 60,
    EmfRecordCloseFigure = 61,
    EmfRecordFillPath = 62,
    EmfRecordStrokeAndFillPath = 63,
    EmfRecordStrokePath = 64,
    EmfRecordComment = 70,
    EmfRecordStretchDIBits = 81,
    EmfRecordExtCreateFontIndirectW = 82,
    EmfRecordExtTextOutW = 84,
    EmfRecordPolyBezier16 = 85,
    EmfRecordPolygon16 = 86,
    EmfRecordPolyline16 = 87,
    EmfRecordPolyBezierTo16 = 88,
    EmfRecordPolylineTo16 = 89,
    EmfRecordPolyPolyline16 = 90,
    EmfRecordPolyPolygon16 = 91,
    EmfRecordExtCreatePen = 95,
};

class EnhMetafile {
public:
    // The metafile in data, or null when its header or record chain is not sound: the header record
    // first (type 1, " EMF" signature, a size of at least 88 bytes, a handle count of at least 1,
    // nBytes no more than the data), then records of at least 8 bytes, sizes multiples of 4, each
    // within the bytes left, the last one EMR_EOF. Bytes after nBytes are not part of it.
    static std::unique_ptr<EnhMetafile> FromBytes(const uint8_t* data, size_t size);
    static std::unique_ptr<EnhMetafile> FromFile(const std::string& path);

    std::unique_ptr<EnhMetafile> Clone() const { return std::make_unique<EnhMetafile>(*this); }
    const std::vector<uint8_t>& Bits() const { return bits_; }

    // The header's picture frame in hundredths of a millimetre and the reference device.
    struct Header {
        int32_t boundsLeft, boundsTop, boundsRight, boundsBottom;
        int32_t frameLeft, frameTop, frameRight, frameBottom;
        uint32_t records;
        uint16_t handles;
        int32_t devicePixelsX, devicePixelsY, deviceMillimetersX, deviceMillimetersY;
    };
    const Header& GetHeader() const { return header_; }
    // The frame in pixels of the reference device, as the platform reports a metafile's size.
    unsigned GetWidth() const;
    unsigned GetHeight() const;
    // The frame in the reference device's pixels: the rectangle a play maps onto its destination.
    RectF FrameInDevicePixels() const;

    // Calls visit for each record in order with its type, its bytes and its size (at least 8);
    // the bytes may be changed in place, the size not. Stops when visit returns false.
    void EnumerateRecords(const std::function<bool(uint32_t type, uint8_t* record, size_t size)>& visit);
    void EnumerateRecords(const std::function<bool(uint32_t type, const uint8_t* record, size_t size)>& visit) const;

    // Plays the records onto dest (the frame mapped onto the rectangle) or onto the parallelogram
    // of three points (upper left, upper right, lower left), through the graphics' transform and clip.
    Status Play(Graphics& g, const RectF& dest) const;
    Status Play(Graphics& g, const PointF* destPoints, int count) const;

private:
    std::vector<uint8_t> bits_;
    Header header_{};
};

} // namespace vistrel::Gdiplus
