#pragma once
// StringFormat: how DrawString and MeasureString place text in a layout rectangle (alignment,
// line alignment, wrapping, clipping, trimming).

#include "platform/gfx/types.h"

namespace vistrel::Gdiplus {

enum StringAlignment { StringAlignmentNear = 0, StringAlignmentCenter = 1, StringAlignmentFar = 2 };

enum StringFormatFlags {
    StringFormatFlagsDirectionRightToLeft = 0x0001,
    StringFormatFlagsDirectionVertical = 0x0002,
    StringFormatFlagsNoFitBlackBox = 0x0004,
    StringFormatFlagsDisplayFormatControl = 0x0020,
    StringFormatFlagsNoFontFallback = 0x0400,
    StringFormatFlagsMeasureTrailingSpaces = 0x0800,
    StringFormatFlagsNoWrap = 0x1000,
    StringFormatFlagsLineLimit = 0x2000,
    StringFormatFlagsNoClip = 0x4000,
};

enum StringTrimming {
    StringTrimmingNone = 0,
    StringTrimmingCharacter = 1,
    StringTrimmingWord = 2,
    StringTrimmingEllipsisCharacter = 3,
    StringTrimmingEllipsisWord = 4,
    StringTrimmingEllipsisPath = 5,
};

enum HotkeyPrefix { HotkeyPrefixNone = 0, HotkeyPrefixShow = 1, HotkeyPrefixHide = 2 };

enum TextRenderingHint {
    TextRenderingHintSystemDefault = 0,
    TextRenderingHintSingleBitPerPixelGridFit = 1,
    TextRenderingHintSingleBitPerPixel = 2,
    TextRenderingHintAntiAliasGridFit = 3,
    TextRenderingHintAntiAlias = 4,
    TextRenderingHintClearTypeGridFit = 5,
};

constexpr uint16_t LANG_NEUTRAL = 0;

class StringFormat {
public:
    explicit StringFormat(int formatFlags = 0, uint16_t language = LANG_NEUTRAL)
        : flags_(formatFlags), language_(language)
    {
    }

    // No flags, near alignment, character trimming, padding of 1/6 em at each line end.
    static const StringFormat* GenericDefault();
    // Line limit and no clipping, no trimming, no padding.
    static const StringFormat* GenericTypographic();

    StringFormat* Clone() const { return new StringFormat(*this); }
    Status SetFormatFlags(int flags)
    {
        flags_ = flags;
        return Ok;
    }
    int GetFormatFlags() const { return flags_; }
    Status SetAlignment(StringAlignment align);
    StringAlignment GetAlignment() const { return align_; }
    Status SetLineAlignment(StringAlignment align);
    StringAlignment GetLineAlignment() const { return lineAlign_; }
    Status SetTrimming(StringTrimming trimming);
    StringTrimming GetTrimming() const { return trimming_; }
    Status SetHotkeyPrefix(HotkeyPrefix prefix);
    HotkeyPrefix GetHotkeyPrefix() const { return hotkey_; }
    uint16_t GetLanguage() const { return language_; }
    Status GetLastStatus() const { return status_; }

    // Whether lines are padded by 1/6 em at each end (all but the typographic format).
    bool Padded() const { return padded_; }

private:
    int flags_ = 0;
    uint16_t language_ = LANG_NEUTRAL;
    StringAlignment align_ = StringAlignmentNear;
    StringAlignment lineAlign_ = StringAlignmentNear;
    StringTrimming trimming_ = StringTrimmingCharacter;
    HotkeyPrefix hotkey_ = HotkeyPrefixNone;
    bool padded_ = true;
    mutable Status status_ = Ok;
};

} // namespace vistrel::Gdiplus
