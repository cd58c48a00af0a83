#pragma once
// Metafile: a recorded picture. Drawing through a Graphics made on it is recorded (over a cairo
// recording surface) and replayed, vector for vector, when the picture is drawn onto a rectangle
// or a parallelogram. The frame is the part of the recording's coordinates that maps onto the
// destination; without a frame rectangle it is the extent of what was recorded.

#include <memory>

#include "platform/gfx/bitmap.h"
#include "platform/gfx/surface.h"
#include "platform/gfx/types.h"

namespace vistrel::Gdiplus {

enum MetafileFrameUnit {
    MetafileFrameUnitPixel = UnitPixel,
    MetafileFrameUnitPoint = UnitPoint,
    MetafileFrameUnitInch = UnitInch,
    MetafileFrameUnitDocument = UnitDocument,
    MetafileFrameUnitMillimeter = UnitMillimeter,
    MetafileFrameUnitGdi = 7, // hundredths of a millimetre
};

enum EmfType { EmfTypeEmfOnly = 3, EmfTypeEmfPlusOnly = 4, EmfTypeEmfPlusDual = 5 };

// The target of a Graphics on a Metafile (the layer's own): a cairo recording surface, and the
// boxes that text drawing adds to the frame taken from the recording.
class RecordingSurface : public Surface {
public:
    RecordingSurface();
    // Widens the frame taken from the recording to a device rectangle (a text layout box).
    void IncludeInFrame(const RectF& deviceRect);
    bool HasIncluded() const { return hasIncluded_; }
    const RectF& Included() const { return included_; }

private:
    RectF included_;
    bool hasIncluded_ = false;
};

class Metafile : public Image {
public:
    // A new recording. frameRect is in frameUnit (converted at 96 dpi); an empty one takes the
    // frame from the extent of the recorded drawing.
    explicit Metafile(const RectF& frameRect = RectF(), MetafileFrameUnit frameUnit = MetafileFrameUnitGdi,
                      EmfType type = EmfTypeEmfPlusDual);
    ~Metafile() override;

    // A copy of the recording so far.
    Metafile* Clone() const override;
    ImageType GetType() const override { return ImageTypeMetafile; }
    unsigned GetWidth() const override;
    unsigned GetHeight() const override;
    Status RotateFlip(RotateFlipType) override { return Fail(NotImplemented); }

    // The frame in pixels of the recording's coordinates: the one given, or the extent of the
    // recorded ink united with the layout boxes of recorded text.
    RectF Frame() const;
    // The picture rendered into a width x height bitmap (its frame scaled to fill it).
    PixelBuffer Render(int width, int height) const;

    // The layer's own access: the recording target that a Graphics on this picture draws on.
    RecordingSurface* Recording() const { return surface_.get(); }

private:
    Metafile(const Metafile& other, bool);
    std::unique_ptr<RecordingSurface> surface_;
    RectF frame_;
    bool frameGiven_ = false;
};

} // namespace vistrel::Gdiplus
