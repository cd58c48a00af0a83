#include "shapes/font_check.h"

#include "platform/gfx/gdiplus.h"

BOOL IsFontInstalled(const CString& face)
{
    if (face.IsEmpty())
        return FALSE;
    Gdiplus::InstalledFontCollection installed;
    for (const std::string& family : installed.Names())
        if (face.CompareNoCase(family.c_str()) == 0)
            return TRUE;
    return FALSE;
}
