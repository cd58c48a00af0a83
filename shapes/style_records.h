#pragma once
// The style records every shape carries: line, fill, shadow, text and descriptive properties, and
// the uninterpreted attribute records. Colours are ARGB (alpha in the top byte); the opacity that
// drawing uses is each record's Alpha byte, and CopyFrom rewrites every colour's top byte from it.

#include "common/xml_navigator.h"
#include "platform/afx/archive.h"
#include "platform/afx/object.h"
#include "platform/base/cstring.h"
#include "platform/base/pixel_buffer.h"
#include "platform/base/win_types.h"

#include <memory>

class LINEINFO : public CObject {
    DECLARE_SERIAL(LINEINFO)
public:
    LINEINFO() = default;
    void CopyFrom(const LINEINFO& src);
    void Serialize(CArchive& ar) override;
    void WriteXml(CXmlNavigator& xml) const;
    void ReadXml(CXmlNavigator& xml, const char* name);

    DWORD Color = 0xFF000000;
    float Width = 1.0f;
    int Style = 1;
    int Cap = 0;
    BYTE Alpha = 255;
    int StartStyle = 0;
    int StartSize = 2;
    int EndStyle = 0;
    int EndSize = 2;
    int LineExtra = 0;
};

class REGIONINFO : public CObject {
    DECLARE_SERIAL(REGIONINFO)
public:
    REGIONINFO() = default;
    void CopyFrom(const REGIONINFO& src);
    void Serialize(CArchive& ar) override;
    void WriteXml(CXmlNavigator& xml) const;
    void ReadXml(CXmlNavigator& xml, const char* name);

    DWORD ForeColor = 0xFF000000;
    DWORD BackColor = 0xFFFFFFFF;
    int Mode = 2;
    BYTE Alpha = 255;
    // The picture of a texture fill; owned, never archived.
    std::unique_ptr<vistrel::PixelBuffer> Texture;
    int TexturePos = -2;
};

class SHADOWINFO : public CObject {
    DECLARE_SERIAL(SHADOWINFO)
public:
    SHADOWINFO() = default;
    void CopyFrom(const SHADOWINFO& src);
    void Serialize(CArchive& ar) override;
    void WriteXml(CXmlNavigator& xml) const;
    void ReadXml(CXmlNavigator& xml, const char* name);

    DWORD ForeColor = 0xFFFFFFFF;
    DWORD BackColor = 0xFF000000;
    BYTE Alpha = 255;
    int FillMode = 0;
    int ShadowMode = 0;
    // The picture of a texture shadow; owned, never archived.
    std::unique_ptr<vistrel::PixelBuffer> Texture;
    int TexturePos = -2;
    // Whole numbers at zoom 1; held as floats so that rescaling them by a zoom loses nothing, and
    // stored as whole numbers.
    float OffsetX = 0;
    float OffsetY = 0;
    int Angle = 0;
    float ShadowScale = 1.0f;
};

class TEXTINFO : public CObject {
    DECLARE_SERIAL(TEXTINFO)
public:
    TEXTINFO();
    void CopyFrom(const TEXTINFO& src);
    void Serialize(CArchive& ar) override;
    void WriteXml(CXmlNavigator& xml) const;
    void ReadXml(CXmlNavigator& xml, const char* name);
    // Walks the element as ReadXml does and throws where ReadXml throws, keeping nothing: for a
    // reader that drops what it reads.
    static void CheckXml(CXmlNavigator& xml, const char* name);

    DWORD Color = 0xFF000000;
    DWORD Color2 = 0xFFFFFF00;
    int VAlignMode = 2;
    int HAlignMode = 5;
    CString FontName;
    int FontSize = 12;
    BOOL bBold = FALSE;
    BOOL bUnderline = FALSE;
    BOOL bItalic = FALSE;
    BYTE Alpha = 255;
    // "1" draws the text struck out.
    CString Strikeout;
    // Where a new text box goes (page point): set by the view for the Text dialog's create mode.
    // Copied, never archived.
    int InsertX = 0;
    int InsertY = 0;
};

class PROPERTIESINFO : public CObject {
    DECLARE_SERIAL(PROPERTIESINFO)
public:
    struct Texts {
        CString Name;
        CString Date;
        CString Type;
        CString Function;
        CString History;
        CString Count;
        CString Detail;
        CString Career;
    };

    PROPERTIESINFO() = default;
    PROPERTIESINFO(const PROPERTIESINFO& other) : CObject(other), ID(other.ID) { Assign(other.m_texts.get()); }
    PROPERTIESINFO& operator=(const PROPERTIESINFO& other)
    {
        if (this != &other) {
            ID = other.ID;
            Assign(other.m_texts.get());
        }
        return *this;
    }
    void Serialize(CArchive& ar) override;
    void WriteXml(CXmlNavigator& xml) const;
    void ReadXml(CXmlNavigator& xml, const char* name);

    // The texts, all empty until one is set. Almost every shape has none, so they are held apart
    // from the shape, and only once some text is there.
    const Texts& GetTexts() const;
    Texts& EditTexts();

    int ID = -1;

private:
    // Holds a copy of texts, or nothing when they are absent or all empty.
    void Assign(const Texts* texts);
    std::unique_ptr<Texts> m_texts;
};

// A record the system carries without interpreting it: a string, a number and five strings.
class CAttributes : public CObject {
    DECLARE_SERIAL(CAttributes)
public:
    CAttributes() = default;
    CAttributes* Clone() const;
    void Serialize(CArchive& ar) override;

    CString Name;
    int Number = 0;
    CString Text1;
    CString Text2;
    CString Text3;
    CString Text4;
    CString Text5;
};

// The colour with its top byte replaced by alpha.
inline DWORD WithAlpha(DWORD argb, BYTE alpha)
{
    return (DWORD(alpha) << 24) | (argb & 0x00FFFFFF);
}
