// Automation: the line, fill, shadow and text records of shapes by object id, and their
// descriptive text. The methods work on the shapes directly: no undo step, no modified flag.
// Widths, angles, scales and offsets are refused beyond what a file holds; codes and alphas are
// stored as given.

#include "editor/vistrel_ctrl_methods.h"

#include "platform/base/float_int.h"
#include "shapes/base_obj.h"

#include <memory>

namespace vistrel::automation {

namespace {

// A setter of one record family, for every shape the id addresses.
template <class Record> struct Family {
    void (CBaseObj::*get)(Record*);
    void (CBaseObj::*set)(const Record*);
};
const Family<LINEINFO> kLine{&CBaseObj::GetLineInfo, &CBaseObj::SetLineInfo};
const Family<REGIONINFO> kFill{&CBaseObj::GetFillInfo, &CBaseObj::SetFillInfo};
const Family<SHADOWINFO> kShadow{&CBaseObj::GetShadowInfo, &CBaseObj::SetShadowInfo};

template <class Record, class Change>
void EditRecord(CVistrelCtrl& c, long id, const Family<Record>& family, Change change)
{
    for (CBaseObj* shape : AddressedShapes(c, id)) {
        // A working record at its defaults.
        Record record;
        // The shape's record.
        (shape->*family.get)(&record);
        // The fields changed.
        change(record);
        // Copied back under the copy rule, which keeps the record's alpha in every colour.
        (shape->*family.set)(&record);
        // The repaint rectangle.
        shape->InvalidateOffset(0, 0);
    } // The working record goes with its texture.
}

// A getter: the field of the one shape's record, or the empty result when the id matches none.
template <class Record, class Read>
VARIANT ReadRecord(CVistrelCtrl& c, long id, const Family<Record>& family, VARIANT none, Read read)
{
    CBaseObj* shape = FindShape(c, id);
    if (!shape)
        return none;
    Record record;
    (shape->*family.get)(&record);
    return read(record);
}

VARIANT Low16(int value)
{
    return VARIANT::Short(int16_t(value));
}

const std::vector<DispParam> kId{{VT_I4, "id"}};

// The three ways a fill or a shadow is coloured: a colour, a hatch and a gradient.
template <class Record>
void AddColoringMethods(MethodList& list, const Family<Record>& family, int Record::*mode, DISPID colorId,
                        const char* colorName, DISPID patternId, const char* patternName, DISPID gradientId,
                        const char* gradientName, bool keepNonZeroMode)
{
    list.AddVoid(colorId, colorName, {{VT_I4, "id"}, {VT_COLOR, "color"}},
                 [&family, mode, keepNonZeroMode](CVistrelCtrl& c, const Args& a) {
                     const DWORD color = ArgbFromOle(c, ColorArg(a, 1));
                     EditRecord(c, LongArg(a, 0), family, [&](Record& r) {
                         if (!keepNonZeroMode || r.*mode == kNoFill)
                             r.*mode = kSolidFill;
                         r.BackColor = color;
                     });
                 });
    // Hatches are the modes from 8 on, gradients those from 70 on.
    auto coded = [&family, mode](DISPID dispid, const char* name, const char* codeName, int base, MethodList& l) {
        l.AddVoid(dispid, name, {{VT_I4, "id"}, {VT_I2, codeName}, {VT_COLOR, "clrFore"}, {VT_COLOR, "clrBack"}},
                  [&family, mode, base](CVistrelCtrl& c, const Args& a) {
                      const int code = ShortArg(a, 1) + base;
                      const DWORD fore = ArgbFromOle(c, ColorArg(a, 2)), back = ArgbFromOle(c, ColorArg(a, 3));
                      EditRecord(c, LongArg(a, 0), family, [&](Record& r) {
                          r.*mode = code;
                          r.ForeColor = fore;
                          r.BackColor = back;
                      });
                  });
    };
    coded(patternId, patternName, "uPattern", 8, list);
    coded(gradientId, gradientName, "uType", kFirstGradientFill, list);
}

void AddLineMethods(MethodList& list)
{
    list.AddVoid(54, "SetLineColor", {{VT_I4, "id"}, {VT_COLOR, "clrLine"}}, [](CVistrelCtrl& c, const Args& a) {
        const DWORD color = ArgbFromOle(c, ColorArg(a, 1));
        EditRecord(c, LongArg(a, 0), kLine, [&](LINEINFO& r) { r.Color = color; });
    });
    list.Add(55, "GetLineColor", VT_COLOR, kId, [](CVistrelCtrl& c, const Args& a) {
        return ReadRecord(c, LongArg(a, 0), kLine, VARIANT::Color(0),
                          [](const LINEINFO& r) { return VARIANT::Color(OleFromArgb(r.Color)); });
    });
    list.AddVoid(56, "SetLineWidth", {{VT_I4, "id"}, {VT_R4, "width"}}, [](CVistrelCtrl& c, const Args& a) {
        const float width = BoundedArg(a, 1);
        EditRecord(c, LongArg(a, 0), kLine, [&](LINEINFO& r) { r.Width = width; });
    });
    list.Add(57, "GetLineWidth", VT_R4, kId, [](CVistrelCtrl& c, const Args& a) {
        return ReadRecord(c, LongArg(a, 0), kLine, VARIANT::Float(0),
                          [](const LINEINFO& r) { return VARIANT::Float(r.Width); });
    });
    list.Add(58, "GetLineStyle", VT_I2, kId, [](CVistrelCtrl& c, const Args& a) {
        return ReadRecord(c, LongArg(a, 0), kLine, Low16(0), [](const LINEINFO& r) { return Low16(r.Style); });
    });
    list.AddVoid(59, "SetLineStyle", {{VT_I4, "id"}, {VT_I2, "uStyle"}}, [](CVistrelCtrl& c, const Args& a) {
        EditRecord(c, LongArg(a, 0), kLine, [&](LINEINFO& r) { r.Style = ShortArg(a, 1); });
    });
    list.AddVoid(60, "SetLineStartCap", {{VT_I4, "id"}, {VT_I2, "uCap"}, {VT_I2, "uSize"}},
                 [](CVistrelCtrl& c, const Args& a) {
                     EditRecord(c, LongArg(a, 0), kLine, [&](LINEINFO& r) {
                         r.StartStyle = ShortArg(a, 1);
                         r.StartSize = ShortArg(a, 2);
                     });
                 });
    list.Add(61, "GetLineStartCapStyle", VT_I2, kId, [](CVistrelCtrl& c, const Args& a) {
        return ReadRecord(c, LongArg(a, 0), kLine, Low16(0), [](const LINEINFO& r) { return Low16(r.StartStyle); });
    });
    list.Add(62, "GetLineStartCapSize", VT_I2, kId, [](CVistrelCtrl& c, const Args& a) {
        return ReadRecord(c, LongArg(a, 0), kLine, Low16(0), [](const LINEINFO& r) { return Low16(r.StartSize); });
    });
    list.AddVoid(63, "SetLineEndCap", {{VT_I4, "id"}, {VT_I2, "uCap"}, {VT_I2, "uSize"}},
                 [](CVistrelCtrl& c, const Args& a) {
                     EditRecord(c, LongArg(a, 0), kLine, [&](LINEINFO& r) {
                         r.EndStyle = ShortArg(a, 1);
                         r.EndSize = ShortArg(a, 2);
                     });
                 });
    list.Add(64, "GetLineEndCapStyle", VT_I2, kId, [](CVistrelCtrl& c, const Args& a) {
        return ReadRecord(c, LongArg(a, 0), kLine, Low16(0), [](const LINEINFO& r) { return Low16(r.EndStyle); });
    });
    list.Add(65, "GetLineEndCapSize", VT_I2, kId, [](CVistrelCtrl& c, const Args& a) {
        return ReadRecord(c, LongArg(a, 0), kLine, Low16(0), [](const LINEINFO& r) { return Low16(r.EndSize); });
    });
    list.AddVoid(66, "SetLineAlpha", {{VT_I4, "id"}, {VT_I2, "alpha"}}, [](CVistrelCtrl& c, const Args& a) {
        EditRecord(c, LongArg(a, 0), kLine, [&](LINEINFO& r) { r.Alpha = BYTE(ShortArg(a, 1)); });
    });
    list.Add(67, "GetLineAlpha", VT_I2, kId, [](CVistrelCtrl& c, const Args& a) {
        return ReadRecord(c, LongArg(a, 0), kLine, Low16(0), [](const LINEINFO& r) { return Low16(r.Alpha); });
    });
}

void AddFillMethods(MethodList& list)
{
    AddColoringMethods(list, kFill, &REGIONINFO::Mode, 68, "SetColorFill", 69, "SetPatternFill", 70, "SetGradientFill",
                       true);
    // A texture picture from a file; one that does not load leaves texture mode without a picture.
    list.AddVoid(71, "SetImageFill", {{VT_I4, "id"}, {VT_BSTR, "sPath"}}, [](CVistrelCtrl& c, const Args& a) {
        EditRecord(c, LongArg(a, 0), kFill, [&](REGIONINFO& r) {
            r.Mode = kTextureFill;
            r.Texture.reset();
            std::unique_ptr<Gdiplus::Bitmap> picture(Gdiplus::Bitmap::FromFile(TextArg(a, 1), true));
            if (picture && picture->GetLastStatus() == Gdiplus::Ok && !picture->Pixels().IsEmpty())
                r.Texture = std::make_unique<vistrel::PixelBuffer>(picture->Pixels());
        });
    });
    list.Add(72, "GetFillForeColor", VT_COLOR, kId, [](CVistrelCtrl& c, const Args& a) {
        return ReadRecord(c, LongArg(a, 0), kFill, VARIANT::Color(0),
                          [](const REGIONINFO& r) { return VARIANT::Color(OleFromArgb(r.ForeColor)); });
    });
    list.Add(73, "GetFillBackColor", VT_COLOR, kId, [](CVistrelCtrl& c, const Args& a) {
        return ReadRecord(c, LongArg(a, 0), kFill, VARIANT::Color(0),
                          [](const REGIONINFO& r) { return VARIANT::Color(OleFromArgb(r.BackColor)); });
    });
    list.AddVoid(74, "SetFillAlpha", {{VT_I4, "id"}, {VT_I2, "alpha"}}, [](CVistrelCtrl& c, const Args& a) {
        EditRecord(c, LongArg(a, 0), kFill, [&](REGIONINFO& r) { r.Alpha = BYTE(ShortArg(a, 1)); });
    });
    list.Add(75, "GetFillAlpha", VT_I2, kId, [](CVistrelCtrl& c, const Args& a) {
        return ReadRecord(c, LongArg(a, 0), kFill, Low16(0), [](const REGIONINFO& r) { return Low16(r.Alpha); });
    });
    list.Add(76, "GetFillMode", VT_I2, kId, [](CVistrelCtrl& c, const Args& a) {
        return ReadRecord(c, LongArg(a, 0), kFill, Low16(0), [](const REGIONINFO& r) { return Low16(r.Mode); });
    });
}

void AddShadowMethods(MethodList& list)
{
    list.AddVoid(77, "SetShadowMode", {{VT_I4, "id"}, {VT_I2, "uMode"}}, [](CVistrelCtrl& c, const Args& a) {
        EditRecord(c, LongArg(a, 0), kShadow, [&](SHADOWINFO& r) { r.ShadowMode = ShortArg(a, 1); });
    });
    list.Add(78, "GetShadowMode", VT_I2, kId, [](CVistrelCtrl& c, const Args& a) {
        return ReadRecord(c, LongArg(a, 0), kShadow, Low16(0), [](const SHADOWINFO& r) { return Low16(r.ShadowMode); });
    });
    // A shadow colour makes the shadow's filling solid whatever it was.
    AddColoringMethods(list, kShadow, &SHADOWINFO::FillMode, 79, "SetColorShadow", 81, "SetPatternShadow", 83,
                       "SetGradientShadow", false);
    list.Add(80, "GetShadowForeColor", VT_COLOR, kId, [](CVistrelCtrl& c, const Args& a) {
        return ReadRecord(c, LongArg(a, 0), kShadow, VARIANT::Color(0),
                          [](const SHADOWINFO& r) { return VARIANT::Color(OleFromArgb(r.ForeColor)); });
    });
    list.Add(82, "GetShadowBackColor", VT_COLOR, kId, [](CVistrelCtrl& c, const Args& a) {
        return ReadRecord(c, LongArg(a, 0), kShadow, VARIANT::Color(0),
                          [](const SHADOWINFO& r) { return VARIANT::Color(OleFromArgb(r.BackColor)); });
    });
    list.Add(84, "GetShadowAlpha", VT_I2, kId, [](CVistrelCtrl& c, const Args& a) {
        return ReadRecord(c, LongArg(a, 0), kShadow, Low16(0), [](const SHADOWINFO& r) { return Low16(r.Alpha); });
    });
    list.AddVoid(85, "SetShadowAngle", {{VT_I4, "id"}, {VT_R4, "angle"}}, [](CVistrelCtrl& c, const Args& a) {
        const int angle = TruncToInt(BoundedArg(a, 1));
        EditRecord(c, LongArg(a, 0), kShadow, [&](SHADOWINFO& r) { r.Angle = angle; });
    });
    list.AddVoid(86, "SetShadowAlpha", {{VT_I4, "id"}, {VT_I2, "alpha"}}, [](CVistrelCtrl& c, const Args& a) {
        EditRecord(c, LongArg(a, 0), kShadow, [&](SHADOWINFO& r) { r.Alpha = BYTE(ShortArg(a, 1)); });
    });
    list.AddVoid(87, "SetShadowScale", {{VT_I4, "id"}, {VT_R4, "scale"}}, [](CVistrelCtrl& c, const Args& a) {
        const float scale = BoundedArg(a, 1);
        EditRecord(c, LongArg(a, 0), kShadow, [&](SHADOWINFO& r) { r.ShadowScale = scale; });
    });
    list.AddVoid(88, "SetShadowOffset", {{VT_I4, "id"}, {VT_R4, "x"}, {VT_R4, "y"}},
                 [](CVistrelCtrl& c, const Args& a) {
                     const int x = TruncToInt(BoundedArg(a, 1)), y = TruncToInt(BoundedArg(a, 2));
                     EditRecord(c, LongArg(a, 0), kShadow, [&](SHADOWINFO& r) {
                         r.OffsetX = float(x);
                         r.OffsetY = float(y);
                     });
                 });
    list.Add(89, "GetShadowScale", VT_R4, kId, [](CVistrelCtrl& c, const Args& a) {
        return ReadRecord(c, LongArg(a, 0), kShadow, VARIANT::Float(0),
                          [](const SHADOWINFO& r) { return VARIANT::Float(r.ShadowScale); });
    });
    list.Add(90, "GetShadowAngle", VT_R4, kId, [](CVistrelCtrl& c, const Args& a) {
        return ReadRecord(c, LongArg(a, 0), kShadow, VARIANT::Float(0),
                          [](const SHADOWINFO& r) { return VARIANT::Float(float(r.Angle)); });
    });
    list.Add(91, "GetShadowHOffset", VT_R4, kId, [](CVistrelCtrl& c, const Args& a) {
        return ReadRecord(c, LongArg(a, 0), kShadow, VARIANT::Float(0),
                          [](const SHADOWINFO& r) { return VARIANT::Float(float(StoredWhole(r.OffsetX))); });
    });
    list.Add(92, "GetShadowVOffset", VT_R4, kId, [](CVistrelCtrl& c, const Args& a) {
        return ReadRecord(c, LongArg(a, 0), kShadow, VARIANT::Float(0),
                          [](const SHADOWINFO& r) { return VARIANT::Float(float(StoredWhole(r.OffsetY))); });
    });
}

// The text record of the shape's first label; a shape without labels gives the defaults.
template <class Read> VARIANT ReadText(CVistrelCtrl& c, const Args& a, VARIANT none, Read read)
{
    CBaseObj* shape = FindShape(c, LongArg(a, 0));
    if (!shape)
        return none;
    TEXTINFO record;
    shape->GetTextInfo(&record);
    return read(record);
}

void AddTextMethods(MethodList& list)
{
    list.Add(93, "GetTextColor", VT_COLOR, kId, [](CVistrelCtrl& c, const Args& a) {
        return ReadText(c, a, VARIANT::Color(0),
                        [](const TEXTINFO& r) { return VARIANT::Color(OleFromArgb(r.Color)); });
    });
    // An id that matches no shape is FALSE for the three switches.
    list.Add(94, "GetTextBold", VT_BOOL, kId, [](CVistrelCtrl& c, const Args& a) {
        return ReadText(c, a, VARIANT::Bool(false), [](const TEXTINFO& r) { return VARIANT::Bool(r.bBold != 0); });
    });
    list.Add(95, "GetTextItalic", VT_BOOL, kId, [](CVistrelCtrl& c, const Args& a) {
        return ReadText(c, a, VARIANT::Bool(false), [](const TEXTINFO& r) { return VARIANT::Bool(r.bItalic != 0); });
    });
    list.Add(96, "GetTextUnderline", VT_BOOL, kId, [](CVistrelCtrl& c, const Args& a) {
        return ReadText(c, a, VARIANT::Bool(false), [](const TEXTINFO& r) { return VARIANT::Bool(r.bUnderline != 0); });
    });
    list.Add(97, "GetTextFontName", VT_BSTR, kId, [](CVistrelCtrl& c, const Args& a) {
        return ReadText(c, a, VARIANT::String(""), [](const TEXTINFO& r) { return VARIANT::String(r.FontName.str()); });
    });
    list.Add(98, "GetTextFontSize", VT_R4, kId, [](CVistrelCtrl& c, const Args& a) {
        return ReadText(c, a, VARIANT::Float(0), [](const TEXTINFO& r) { return VARIANT::Float(float(r.FontSize)); });
    });
    list.Add(99, "GetTextHAlignMode", VT_I2, kId, [](CVistrelCtrl& c, const Args& a) {
        return ReadText(c, a, Low16(0), [](const TEXTINFO& r) { return Low16(r.HAlignMode - 3); });
    });
    list.Add(100, "GetTextVAlignMode", VT_I2, kId, [](CVistrelCtrl& c, const Args& a) {
        return ReadText(c, a, Low16(0), [](const TEXTINFO& r) { return Low16(r.VAlignMode); });
    });
}

void AddDescriptionMethods(MethodList& list)
{
    list.AddVoid(52, "SetObjectProperty", {{VT_I4, "id"}, {VT_BSTR, "properity"}}, [](CVistrelCtrl& c, const Args& a) {
        if (CBaseObj* shape = FindShape(c, LongArg(a, 0)))
            shape->SetTemplateInfo(CString(TextArg(a, 1).c_str()));
    });
    list.Add(53, "GetObjectProperty", VT_BSTR, kId, [](CVistrelCtrl& c, const Args& a) {
        CBaseObj* shape = FindShape(c, LongArg(a, 0));
        return VARIANT::String(shape ? shape->GetTemplateInfo().str() : std::string());
    });
}

} // namespace

void AddStyleMethods(MethodList& list)
{
    AddDescriptionMethods(list);
    AddLineMethods(list);
    AddFillMethods(list);
    AddShadowMethods(list);
    AddTextMethods(list);
}

} // namespace vistrel::automation
