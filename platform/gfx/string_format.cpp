#include "platform/gfx/string_format.h"

namespace vistrel::Gdiplus {

const StringFormat* StringFormat::GenericDefault()
{
    static const StringFormat f;
    return &f;
}

const StringFormat* StringFormat::GenericTypographic()
{
    static const StringFormat f = [] {
        StringFormat t(StringFormatFlagsLineLimit | StringFormatFlagsNoClip | StringFormatFlagsNoFitBlackBox);
        t.trimming_ = StringTrimmingNone;
        t.padded_ = false;
        return t;
    }();
    return &f;
}

Status StringFormat::SetAlignment(StringAlignment align)
{
    if (align < StringAlignmentNear || align > StringAlignmentFar)
        return status_ = InvalidParameter;
    align_ = align;
    return status_ = Ok;
}

Status StringFormat::SetLineAlignment(StringAlignment align)
{
    if (align < StringAlignmentNear || align > StringAlignmentFar)
        return status_ = InvalidParameter;
    lineAlign_ = align;
    return status_ = Ok;
}

Status StringFormat::SetTrimming(StringTrimming trimming)
{
    if (trimming < StringTrimmingNone || trimming > StringTrimmingEllipsisPath)
        return status_ = InvalidParameter;
    trimming_ = trimming;
    return status_ = Ok;
}

Status StringFormat::SetHotkeyPrefix(HotkeyPrefix prefix)
{
    if (prefix < HotkeyPrefixNone || prefix > HotkeyPrefixHide)
        return status_ = InvalidParameter;
    hotkey_ = prefix;
    return status_ = Ok;
}

} // namespace vistrel::Gdiplus
