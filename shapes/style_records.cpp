#include "shapes/style_records.h"

#include "common/xml_color.h"
#include "platform/afx/file_numbers.h"
#include "platform/base/float_int.h"
#include "platform/base/number_text.h"

IMPLEMENT_SERIAL(LINEINFO, CObject, 0)
IMPLEMENT_SERIAL(REGIONINFO, CObject, 0)
IMPLEMENT_SERIAL(SHADOWINFO, CObject, 0)
IMPLEMENT_SERIAL(TEXTINFO, CObject, 0)
IMPLEMENT_SERIAL(PROPERTIESINFO, CObject, 0)
IMPLEMENT_SERIAL(CAttributes, CObject, 0)

namespace {

// Colours are archived as the four bytes A, R, G, B: the colour with its bytes reversed, written
// as a little-endian number.
DWORD StoredColor(DWORD argb)
{
    return (argb >> 24) | ((argb >> 8) & 0xFF00u) | ((argb << 8) & 0xFF0000u) | (argb << 24);
}

DWORD LoadColor(CArchive& ar)
{
    BYTE a, r, g, b;
    ar >> a >> r >> g >> b;
    return (DWORD(a) << 24) | (DWORD(r) << 16) | (DWORD(g) << 8) | DWORD(b);
}

// The copy of a texture picture: drawn over white into an opaque picture, as turning it into a
// device bitmap with a white background does, so the two records never share pixels.
std::unique_ptr<vistrel::PixelBuffer> CopyTexture(const vistrel::PixelBuffer* src)
{
    if (!src || src->IsEmpty())
        return nullptr;
    auto copy = std::make_unique<vistrel::PixelBuffer>(src->Width(), src->Height());
    if (copy->IsEmpty())
        return nullptr;
    for (size_t i = 0; i < src->PixelCount(); ++i) {
        const uint32_t p = src->Data()[i];
        const uint32_t a = p >> 24;
        uint32_t out = 0xFF000000u;
        for (int shift = 0; shift <= 16; shift += 8) {
            const uint32_t c = (p >> shift) & 0xFF;
            out |= ((c * a + 255 * (255 - a) + 127) / 255) << shift;
        }
        copy->Data()[i] = out;
    }
    return copy;
}

// XML colours carry red, green and blue only; read back they are opaque.
CString ArgbToHex(DWORD argb)
{
    return ColorToHex(RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF));
}

DWORD HexToArgb(const CString& text)
{
    const DWORD word = HexToColor(text.c_str());
    return 0xFF000000u | (DWORD(GetRValue(word)) << 16) | (DWORD(GetGValue(word)) << 8) | GetBValue(word);
}

CString Int(int v)
{
    CString s;
    s.Format("%d", v);
    return s;
}

CString Fixed2(double v)
{
    CString s;
    s.Format("%0.2f", v);
    return s;
}

const char* Bool(BOOL v)
{
    return v ? "TRUE" : "FALSE";
}

// Writes one child element after the last child, in the attribute order given.
class ElementWriter {
public:
    ElementWriter(CXmlNavigator& xml, const char* name) : xml_(xml)
    {
        xml_.Append(name, nullptr, FALSE, TRUE);
        xml_.Enter();
    }
    ~ElementWriter() { xml_.Leave(); }
    ElementWriter(const ElementWriter&) = delete;
    ElementWriter& operator=(const ElementWriter&) = delete;
    void Set(const char* name, const CString& value) { xml_.SetAttribute(xml_.GetCurrent(), name, value.c_str()); }

private:
    CXmlNavigator& xml_;
};

// Finds the next child of that name and stands on it while reading; nothing is read when the
// element is missing.
class ElementReader {
public:
    ElementReader(CXmlNavigator& xml, const char* name) : xml_(xml), found_(xml.FindChild(name) && xml.Enter())
    {
        if (found_)
            attributes_ = xml_.GetCurrentAttributes();
    }
    ~ElementReader()
    {
        if (found_)
            xml_.Leave();
    }
    ElementReader(const ElementReader&) = delete;
    ElementReader& operator=(const ElementReader&) = delete;
    bool Found() const { return found_; }
    CString Get(const char* name) const { return attributes_.Get(name); }
    int Int(const char* name) const { return vistrel::TextToInt(Get(name)); }
    BYTE Byte(const char* name) const { return BYTE(Int(name)); }
    BOOL Bool(const char* name) const { return Get(name).CompareNoCase("TRUE") == 0; }
    DWORD Color(const char* name) const { return HexToArgb(Get(name)); }

private:
    CXmlNavigator& xml_;
    bool found_;
    CXmlNavigator::Attributes attributes_; // read once, on entering
};

} // namespace

// ---------------------------------------------------------------------------------------------
// LINEINFO

void LINEINFO::CopyFrom(const LINEINFO& src)
{
    Color = WithAlpha(src.Color, src.Alpha);
    Width = src.Width;
    Style = src.Style;
    Cap = src.Cap;
    Alpha = src.Alpha;
    StartStyle = src.StartStyle;
    StartSize = src.StartSize;
    EndStyle = src.EndStyle;
    EndSize = src.EndSize;
    LineExtra = src.LineExtra;
}

void LINEINFO::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        RequireBoundedNumbers({Width, double(StartSize), double(EndSize)});
        ar.WriteFixed(StoredColor(Color), Width, Style, Cap, Alpha, StartStyle, StartSize, EndStyle, EndSize,
                      LineExtra);
    } else {
        Color = LoadColor(ar);
        ar >> Width >> Style >> Cap >> Alpha >> StartStyle >> StartSize >> EndStyle >> EndSize >> LineExtra;
        RequireBoundedNumbers({Width, double(StartSize), double(EndSize)});
    }
}

void LINEINFO::WriteXml(CXmlNavigator& xml) const
{
    ElementWriter e(xml, "LineInfo");
    e.Set("Width", Fixed2(Width));
    e.Set("Style", Int(Style));
    e.Set("Color", ArgbToHex(Color));
    e.Set("Alpha", Int(Alpha));
    e.Set("StartSize", Int(StartSize));
    e.Set("StartStyle", Int(StartStyle));
    e.Set("EndSize", Int(EndSize));
    e.Set("EndStyle", Int(EndStyle));
    e.Set("Cap", Int(Cap));
}

void LINEINFO::ReadXml(CXmlNavigator& xml, const char* name)
{
    ElementReader e(xml, name);
    if (!e.Found())
        return;
    Width = float(BoundedFileNumber(vistrel::TextToDouble(e.Get("Width"))));
    Style = e.Int("Style");
    Color = e.Color("Color");
    Alpha = e.Byte("Alpha");
    StartSize = e.Int("StartSize");
    StartStyle = e.Int("StartStyle");
    EndSize = e.Int("EndSize");
    EndStyle = e.Int("EndStyle");
    Cap = e.Int("Cap");
    RequireBoundedNumbers({double(StartSize), double(EndSize)});
}

// ---------------------------------------------------------------------------------------------
// REGIONINFO

void REGIONINFO::CopyFrom(const REGIONINFO& src)
{
    ForeColor = WithAlpha(src.ForeColor, src.Alpha);
    BackColor = WithAlpha(src.BackColor, src.Alpha);
    Mode = src.Mode;
    Alpha = src.Alpha;
    // A record copied from itself keeps its own picture.
    if (&src != this)
        Texture = CopyTexture(src.Texture.get());
    TexturePos = src.TexturePos;
}

void REGIONINFO::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteFixed(Alpha, Mode, TexturePos, StoredColor(ForeColor), StoredColor(BackColor));
    } else {
        ar >> Alpha >> Mode >> TexturePos;
        ForeColor = LoadColor(ar);
        BackColor = LoadColor(ar);
        Texture.reset();
    }
}

void REGIONINFO::WriteXml(CXmlNavigator& xml) const
{
    ElementWriter e(xml, "FillInfo");
    e.Set("Mode", Int(Mode));
    e.Set("ForeColor", ArgbToHex(ForeColor));
    e.Set("BackColor", ArgbToHex(BackColor));
    e.Set("Alpha", Int(Alpha));
    e.Set("TexturePos", Int(TexturePos));
}

void REGIONINFO::ReadXml(CXmlNavigator& xml, const char* name)
{
    ElementReader e(xml, name);
    if (!e.Found())
        return;
    Mode = e.Int("Mode");
    ForeColor = e.Color("ForeColor");
    BackColor = e.Color("BackColor");
    Alpha = e.Byte("Alpha");
    TexturePos = e.Int("TexturePos");
}

// ---------------------------------------------------------------------------------------------
// SHADOWINFO

void SHADOWINFO::CopyFrom(const SHADOWINFO& src)
{
    ForeColor = WithAlpha(src.ForeColor, src.Alpha);
    BackColor = WithAlpha(src.BackColor, src.Alpha);
    Alpha = src.Alpha;
    FillMode = src.FillMode;
    ShadowMode = src.ShadowMode;
    if (&src != this)
        Texture = CopyTexture(src.Texture.get());
    TexturePos = src.TexturePos;
    OffsetX = src.OffsetX;
    OffsetY = src.OffsetY;
    Angle = src.Angle;
    ShadowScale = src.ShadowScale;
}

void SHADOWINFO::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        const int x = StoredWhole(OffsetX), y = StoredWhole(OffsetY);
        RequireBoundedNumbers({double(x), double(y), double(Angle)});
        RequireFiniteNumbers({ShadowScale});
        ar.WriteFixed(Alpha, FillMode, x, y, Angle, ShadowScale, ShadowMode, TexturePos, StoredColor(ForeColor),
                      StoredColor(BackColor));
    } else {
        int x = 0, y = 0;
        ar >> Alpha >> FillMode >> x >> y >> Angle >> ShadowScale >> ShadowMode >> TexturePos;
        RequireBoundedNumbers({double(x), double(y), double(Angle)});
        OffsetX = float(x);
        OffsetY = float(y);
        RequireFiniteNumbers({ShadowScale});
        ForeColor = LoadColor(ar);
        BackColor = LoadColor(ar);
        Texture.reset();
    }
}

void SHADOWINFO::WriteXml(CXmlNavigator& xml) const
{
    ElementWriter e(xml, "ShadowInfo");
    e.Set("ShadowMode", Int(ShadowMode));
    e.Set("FillMode", Int(FillMode));
    e.Set("ForeColor", ArgbToHex(ForeColor));
    e.Set("BackColor", ArgbToHex(BackColor));
    e.Set("Alpha", Int(Alpha));
    e.Set("TexturePos", Int(TexturePos));
    e.Set("OffsetX", Int(StoredWhole(OffsetX)));
    e.Set("OffsetY", Int(StoredWhole(OffsetY)));
    e.Set("Angle", Fixed2(double(Angle)));
}

void SHADOWINFO::ReadXml(CXmlNavigator& xml, const char* name)
{
    ElementReader e(xml, name);
    if (!e.Found())
        return;
    ShadowMode = e.Int("ShadowMode");
    FillMode = e.Int("FillMode");
    ForeColor = e.Color("ForeColor");
    BackColor = e.Color("BackColor");
    Alpha = e.Byte("Alpha");
    TexturePos = e.Int("TexturePos");
    OffsetX = float(e.Int("OffsetX"));
    OffsetY = float(e.Int("OffsetY"));
    Angle = e.Int("Angle"); // "30.00" reads as 30
    RequireBoundedNumbers({double(OffsetX), double(OffsetY), double(Angle)});
}

// ---------------------------------------------------------------------------------------------
// TEXTINFO

TEXTINFO::TEXTINFO() : FontName("Arial") {}

void TEXTINFO::CopyFrom(const TEXTINFO& src)
{
    Color = WithAlpha(src.Color, src.Alpha);
    Color2 = WithAlpha(src.Color2, src.Alpha);
    VAlignMode = src.VAlignMode;
    HAlignMode = src.HAlignMode;
    FontName = src.FontName;
    FontSize = src.FontSize;
    bBold = src.bBold;
    bUnderline = src.bUnderline;
    bItalic = src.bItalic;
    Alpha = src.Alpha;
    Strikeout = src.Strikeout;
    InsertX = src.InsertX;
    InsertY = src.InsertY;
}

void TEXTINFO::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        RequireBoundedNumbers({double(FontSize)});
        ar.WriteFixed(StoredColor(Color), StoredColor(Color2), VAlignMode, HAlignMode);
        ar << FontName;
        ar.WriteFixed(FontSize, bBold, bUnderline, bItalic);
        ar << Strikeout << Alpha;
    } else {
        Color = LoadColor(ar);
        Color2 = LoadColor(ar);
        ar >> VAlignMode >> HAlignMode >> FontName >> FontSize >> bBold >> bUnderline >> bItalic >> Strikeout >> Alpha;
        RequireBoundedNumbers({double(FontSize)});
    }
}

void TEXTINFO::WriteXml(CXmlNavigator& xml) const
{
    ElementWriter e(xml, "TextInfo");
    e.Set("bBold", Bool(bBold));
    e.Set("bItalic", Bool(bItalic));
    e.Set("bUnderline", Bool(bUnderline));
    e.Set("FontName", FontName);
    e.Set("FontSize", Int(FontSize));
    e.Set("HAlignMode", Int(HAlignMode));
    e.Set("VAlignMode", Int(VAlignMode));
    e.Set("Color", ArgbToHex(Color));
    e.Set("Alpha", Int(Alpha));
}

void TEXTINFO::ReadXml(CXmlNavigator& xml, const char* name)
{
    ElementReader e(xml, name);
    if (!e.Found())
        return;
    bBold = e.Bool("bBold");
    bItalic = e.Bool("bItalic");
    bUnderline = e.Bool("bUnderline");
    FontName = e.Get("FontName");
    FontSize = e.Int("FontSize");
    RequireBoundedNumbers({double(FontSize)});
    HAlignMode = e.Int("HAlignMode");
    VAlignMode = e.Int("VAlignMode");
    Color = e.Color("Color");
    Alpha = e.Byte("Alpha");
}

void TEXTINFO::CheckXml(CXmlNavigator& xml, const char* name)
{
    // The font size is the one number ReadXml bounds.
    ElementReader e(xml, name);
    if (e.Found())
        RequireBoundedNumbers({double(e.Int("FontSize"))});
}

// ---------------------------------------------------------------------------------------------
// PROPERTIESINFO

const PROPERTIESINFO::Texts& PROPERTIESINFO::GetTexts() const
{
    static const Texts kNone;
    return m_texts ? *m_texts : kNone;
}

PROPERTIESINFO::Texts& PROPERTIESINFO::EditTexts()
{
    if (!m_texts)
        m_texts = std::make_unique<Texts>();
    return *m_texts;
}

void PROPERTIESINFO::Assign(const Texts* texts)
{
    const bool any = texts && !(texts->Name.IsEmpty() && texts->Date.IsEmpty() && texts->Type.IsEmpty() &&
                                texts->Function.IsEmpty() && texts->History.IsEmpty() && texts->Count.IsEmpty() &&
                                texts->Detail.IsEmpty() && texts->Career.IsEmpty());
    if (!any)
        m_texts.reset();
    else if (m_texts)
        *m_texts = *texts;
    else
        m_texts = std::make_unique<Texts>(*texts);
}

void PROPERTIESINFO::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        if (!m_texts) {
            // Absent texts, as nearly every shape has them: the eight empty strings' length bytes.
            constexpr BYTE kEmpty = 0;
            ar.WriteFixed(ID, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty);
            return;
        }
        const Texts& t = *m_texts;
        ar << ID << t.Name << t.Date << t.Type << t.Function << t.History << t.Count << t.Detail << t.Career;
    } else {
        Texts t;
        ar >> ID >> t.Name >> t.Date >> t.Type >> t.Function >> t.History >> t.Count >> t.Detail >> t.Career;
        Assign(&t);
    }
}

void PROPERTIESINFO::WriteXml(CXmlNavigator& xml) const
{
    const Texts& t = GetTexts();
    ElementWriter e(xml, "PropertiesInfo");
    e.Set("ID", Int(ID));
    e.Set("Name", t.Name);
    e.Set("Date", t.Date);
    e.Set("Type", t.Type);
    e.Set("Function", t.Function);
    e.Set("History", t.History);
    e.Set("Count", t.Count);
    e.Set("Detail", t.Detail);
    e.Set("Career", t.Career);
}

void PROPERTIESINFO::ReadXml(CXmlNavigator& xml, const char* name)
{
    ElementReader e(xml, name);
    if (!e.Found())
        return;
    ID = e.Int("ID");
    Texts t;
    t.Name = e.Get("Name");
    t.Date = e.Get("Date");
    t.Type = e.Get("Type");
    t.Function = e.Get("Function");
    t.History = e.Get("History");
    t.Count = e.Get("Count");
    t.Detail = e.Get("Detail");
    t.Career = e.Get("Career");
    Assign(&t);
}

// ---------------------------------------------------------------------------------------------
// CAttributes

CAttributes* CAttributes::Clone() const
{
    auto* c = new CAttributes;
    c->Name = Name;
    c->Number = Number;
    c->Text1 = Text1;
    c->Text2 = Text2;
    c->Text3 = Text3;
    c->Text4 = Text4;
    c->Text5 = Text5;
    return c;
}

void CAttributes::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        ar << Name << Number << Text1 << Text2 << Text3 << Text4 << Text5;
    else
        ar >> Name >> Number >> Text1 >> Text2 >> Text3 >> Text4 >> Text5;
}
