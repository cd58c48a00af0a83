// Writes the seeds of the fuzz targets with the project's own writers: a small drawing as a .kvd
// file, an undo snapshot and XML text, an archive of style records, a picture in every format, a
// CF_DIB block, RTF, and a registry file and property bag followed by script lines. Run as
// `make_seeds <folder>`; each target's seeds go to <folder>/<target>/.
#include "document/kanvo_doc.h"
#include "lines/arc_line.h"
#include "lines/bezier_line.h"
#include "lines/con_bar_vector_obj.h"
#include "lines/curve_line.h"
#include "parametric/base_mul_objs.h"
#include "parametric/compose_obj.h"
#include "parametric/net_topo.h"
#include "parametric/remark_obj.h"
#include "parametric/sarrow/sarrow.h"
#include "parametric/srect.h"
#include "platform/afx/archive.h"
#include "platform/afx/file.h"
#include "platform/afx/oblist.h"
#include "platform/com/property_bag.h"
#include "platform/com/registry.h"
#include "platform/gfx/image_codec.h"
#include "platform/win/clipboard.h"
#include "platform/win/headless/headless_backend.h"
#include "platform/win/rich_edit.h"
#include "shapes/embedded_file_item.h"
#include "shapes/ole_draw_obj.h"
#include "shapes/pack_obj.h"
#include "shapes/style_records.h"
#include "shapes/text_obj.h"
#include "shapes/vector_rect.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

std::filesystem::path g_root;

void Put(const std::string& target, const std::string& name, const void* data, size_t size)
{
    const std::filesystem::path dir = g_root / target;
    std::filesystem::create_directories(dir);
    std::ofstream out(dir / name, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), std::streamsize(size));
}

void Put(const std::string& target, const std::string& name, const std::vector<BYTE>& bytes)
{
    Put(target, name, bytes.data(), bytes.size());
}

void Put(const std::string& target, const std::string& name, const std::string& text)
{
    Put(target, name, text.data(), text.size());
}

// The shape marked as item `kind` of the library named after its class, as the fuzz targets'
// documents hand out templates: predefined shapes are written to XML as templates.
template <class T> T* AsTemplate(T* shape, int kind)
{
    shape->SetTemplateInfo(
        CString(std::string(shape->GetRuntimeClass()->m_lpszClassName) + "," + std::to_string(kind)));
    return shape;
}

// A new shape of class T in the document, placed as kind `kind`; a predefined one is marked as
// that item of its class's library.
template <class T> T* Add(CKanvoDoc& doc, Gdiplus::PointF c, float w, float h, int kind, bool predefined = true)
{
    auto* shape = new T;
    if (predefined)
        AsTemplate(shape, kind);
    shape->SetDocument(&doc);
    doc.AddObject(shape);
    shape->SetPosition(c, w, h, kind);
    return shape;
}

struct Doc : CKanvoDoc {
    Doc() { m_bAutoDelete = FALSE; }
};

// A rectangle with a label, an ellipse with a shadow, a group of two, two predefined shapes (one
// with its adjustment value dragged, one turned) and a guideline.
void Build(CKanvoDoc& doc)
{
    auto* rect = new CVectorRect;
    rect->SetPosition(Gdiplus::PointF(300, 260), 120, 60, 0);
    if (auto* label = dynamic_cast<CTextObj*>(rect->Labels.IsEmpty() ? nullptr : rect->Labels.GetHead()))
        label->Text = "Start";
    doc.AddObject(rect);
    auto* ellipse = new CVectorEllipse;
    ellipse->SetPosition(Gdiplus::PointF(480, 300), 80, 50, 0);
    ellipse->RotateGeometry(30.0f, Gdiplus::PointF(480, 300));
    ellipse->ShadowInfo.ShadowMode = 1;
    ellipse->ShadowInfo.OffsetX = 6;
    ellipse->ShadowInfo.OffsetY = 6;
    ellipse->UpdateShadowAnchor();
    doc.AddObject(ellipse);
    auto* group = new CPackObj;
    auto* a = new CVectorRect;
    a->SetPosition(Gdiplus::PointF(300, 420), 40, 40, 0);
    auto* b = new CVectorEllipse;
    b->SetPosition(Gdiplus::PointF(360, 420), 40, 40, 0);
    group->AppendMember(a);
    group->AppendMember(b);
    doc.AddObject(group);
    auto* process = AsTemplate(new CSRect, 1);
    process->SetPosition(Gdiplus::PointF(520, 420), 100, 50, 1);
    process->AdjustValue = 12;
    doc.AddObject(process);
    auto* arrow = AsTemplate(new CSRect, 24);
    arrow->SetPosition(Gdiplus::PointF(180, 420), 90, 40, 24);
    arrow->RotateBy(45.0f);
    doc.AddObject(arrow);
    doc.AddGuideline(new CGuidelineObj);
}

// Labels whose explicit bidi controls nest past the bidi algorithm's 125 levels: embeddings
// then an isolate, overrides past embeddings, isolates alone, and terminators of nothing.
const char* const kDeepBidiLabels[] = {"deep embeddings", "deep overrides", "deep isolates", "stray ends"};

std::string DeepBidiText(int kind)
{
    auto times = [](const char* control, int n) {
        std::string run;
        for (int i = 0; i < n; ++i)
            run += control;
        return run;
    };
    switch (kind) {
    case 0:
        return times("\u202A", 63) + "\u2067\u2069";
    case 1:
        return times("\u202B", 62) + "\u202D\u2067a\u2069\u202C";
    case 2:
        return times("\u2067", 70) + "\u05D0" + times("\u2069", 70);
    default:
        return "\u202C\u2069" + times("\u202A", 64) + "\n\u2068b\u2069";
    }
}

// A rectangle and a text object for each of those labels.
void BuildDeepBidi(CKanvoDoc& doc)
{
    for (int kind = 0; kind < int(std::size(kDeepBidiLabels)); ++kind) {
        auto* rect = new CVectorRect;
        rect->SetPosition(Gdiplus::PointF(150 + 160 * kind, 200), 120, 60, 0);
        if (auto* label = dynamic_cast<CTextObj*>(rect->Labels.IsEmpty() ? nullptr : rect->Labels.GetHead()))
            label->Text = CString(DeepBidiText(kind));
        doc.AddObject(rect);
        auto* text = new CTextObj;
        text->SetPosition(Gdiplus::PointF(150 + 160 * kind, 320), 120, 60, 0);
        text->Text = CString(DeepBidiText(kind));
        doc.AddObject(text);
    }
}

// Shapes of several outlines: a callout whose tip is glued to a rectangle, a hub with a link
// pulled out and glued to it, three stacked documents and a box in oblique projection.
void BuildLinked(CKanvoDoc& doc)
{
    auto* rect = new CVectorRect;
    doc.AddObject(rect);
    rect->SetPosition(Gdiplus::PointF(400, 300), 100, 50, 0);
    auto* callout = Add<CRemarkObj>(doc, Gdiplus::PointF(200, 150), 120, 60, 7);
    auto* hub = Add<CNetTopo>(doc, Gdiplus::PointF(200, 400), 80, 40, 8);
    hub->AddLinkHandle(Gdiplus::PointF(400, 325), 0, 0, {-1, 0, 0, 0});
    // Glued as a drop on the rectangle's left and bottom connection points glues them.
    const struct {
        CMultiConVector* shape;
        int index;
    } links[] = {{callout, 3}, {hub, 2}};
    for (const auto& l : links) {
        l.shape->Connect(l.index, 0, rect);
        rect->AddConnection(l.index, 0, l.shape);
        l.shape->MoveConnectedEnd(0, rect->GetConnectPointPos(nullptr, l.index));
    }
    Add<CBaseComObjs>(doc, Gdiplus::PointF(520, 150), 90, 45, 2);
    auto* box = Add<CBaseMulObjs>(doc, Gdiplus::PointF(520, 450), 80, 40, 4);
    box->RotateBy(20.0f);
}

// A line of class T drawn as its tool draws it: made at the press, dragged and released.
template <class T> void DrawDragged(CKanvoDoc& doc, CPoint from, CPoint to)
{
    auto* line = new T(from, from);
    line->SetDocument(&doc);
    doc.AddObject(line);
    line->CreationMode = LINE_MODE_GLUE;
    line->TrackMouse(0, to.x, to.y);
    line->EndTrack(0, to.x, to.y);
}

// Glues end `end` of the connector to connection point `index` of the shape, on both sides.
void Glue(CConVectorObj* connector, int end, CExtendObj* shape, int index)
{
    connector->Connect(index, end, shape);
    shape->AddConnection(index, end, connector);
    connector->MoveConnectedEnd(end, shape->GetConnectPointPos(nullptr, index));
}

// The curved lines and the connectors with a thickness: a Bezier line, an arc and a curve drawn as
// their tools draw them, a bar connector glued to two shapes at both ends, a block arrow glued to
// one of them at its start, and a turned arrow of another kind with a label.
void BuildCurved(CKanvoDoc& doc)
{
    DrawDragged<CBezierLine>(doc, CPoint(100, 100), CPoint(260, 160));
    DrawDragged<CArcLine>(doc, CPoint(100, 220), CPoint(240, 300));
    auto* curve = new CCurveLine(CPoint(320, 100), CPoint(320, 100));
    curve->SetDocument(&doc);
    doc.AddObject(curve);
    curve->CreationMode = LINE_MODE_GLUE;
    curve->EndTrack(0, 320, 100);
    for (const CPoint at : {CPoint(360, 60), CPoint(420, 140), CPoint(470, 90)}) {
        curve->TrackMouse(0, at.x, at.y);
        curve->EndTrack(0, at.x, at.y);
    }
    curve->OnDoubleClick(0, 470, 90);
    auto* left = Add<CSRect>(doc, Gdiplus::PointF(150, 450), 100, 50, 1);
    auto* right = Add<CSRect>(doc, Gdiplus::PointF(450, 450), 100, 50, 1);
    auto* bar = Add<CConBarVectorObj>(doc, Gdiplus::PointF(300, 450), 200, 30, 0, false);
    Glue(bar, END_END, left, 1);
    Glue(bar, END_START, right, 3);
    auto* arrow = Add<CSArrow>(doc, Gdiplus::PointF(450, 560), 160, 50, 1);
    Glue(arrow, END_START, right, 2);
    auto* turned = Add<CSArrow>(doc, Gdiplus::PointF(620, 300), 180, 60, 24);
    turned->RotateBy(30.0f);
    if (auto* label = dynamic_cast<CTextObj*>(turned->Labels.IsEmpty() ? nullptr : turned->Labels.GetHead()))
        label->Text = "Flow";
}

std::vector<BYTE> Archive(const std::function<void(CArchive&)>& write)
{
    CMemFile file(4096);
    CArchive ar(&file, CArchive::store);
    write(ar);
    ar.Close();
    return file.Data();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_seeds <folder>\n");
        return 2;
    }
    g_root = argv[1];
    vistrel::HeadlessBackend::Install();

    // Documents: empty, the small drawing, shapes of several outlines with their links, and the
    // curved lines with the bar connector and block arrows.
    for (const std::string name : {"empty", "drawing", "linked", "curved", "bidi_deep"}) {
        Doc doc;
        if (name == "bidi_deep")
            BuildDeepBidi(doc);
        else if (name == "drawing")
            Build(doc);
        else if (name == "linked")
            BuildLinked(doc);
        else if (name == "curved")
            BuildCurved(doc);
        Put("fuzz_document_archive", name + ".kvd", Archive([&](CArchive& ar) { doc.Serialize(ar); }));
        Put("fuzz_undo_snapshot", name + ".snapshot", Archive([&](CArchive& ar) { doc.WriteUndoSnapshot(ar); }));
        const std::string xml = doc.WriteXmlDocument().str();
        Put("fuzz_document_xml", name + ".xml", xml);
        Put("fuzz_xml_navigator", name + ".xml", xml);
        // A document opened and drawn in the view: the drawing as an archive, the curves as XML.
        if (name == "drawing")
            Put("fuzz_document_view", name + ".kvd", Archive([&](CArchive& ar) { doc.Serialize(ar); }));
        if (name == "curved" || name == "bidi_deep")
            Put("fuzz_document_view", name + ".xml", xml);
        // The clipboard block of a copy: the shapes as one object list, as a copy writes the
        // selection.
        if (name == "drawing" || name == "linked" || name == "bidi_deep")
            Put("fuzz_clipboard_block", name + ".block", Archive([&](CArchive& ar) {
                    CObList list;
                    for (CBaseObj* shape : doc.GetShapeList())
                        list.AddTail(shape);
                    list.Serialize(ar);
                }));
    }
    // Style records as the archive target reads them: a string, an object list, a text record.
    Put("fuzz_archive", "records.bin", Archive([](CArchive& ar) {
            ar << CString("scheme");
            CObList list;
            LINEINFO line;
            line.Width = 3.0f;
            TEXTINFO text;
            list.AddTail(&line);
            list.AddTail(&text);
            list.Serialize(ar);
            text.Serialize(ar);
        }));
    // Pictures: 7 x 5 with transparency, written by every encoder.
    vistrel::PixelBuffer px(7, 5);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x)
            px.SetPixel(x, y,
                        uint32_t((x + y) % 3 ? 0xFF000000u : 0x80000000u) | uint32_t(x * 36) << 16 | uint32_t(y * 50));
    using vistrel::Gdiplus::ImageFileKind;
    const struct {
        ImageFileKind kind;
        const char* target;
        const char* extension;
    } pictures[] = {{ImageFileKind::Bmp, "fuzz_image_bmp", "bmp"},
                    {ImageFileKind::Png, "fuzz_image_png", "png"},
                    {ImageFileKind::Jpeg, "fuzz_image_jpeg", "jpg"},
                    {ImageFileKind::Gif, "fuzz_image_gif", "gif"},
                    {ImageFileKind::Tiff, "fuzz_image_tiff", "tif"}};
    for (const auto& p : pictures)
        for (bool alpha : {false, true}) {
            std::vector<uint8_t> bytes;
            if (vistrel::Gdiplus::EncodeImage({px, alpha}, p.kind, bytes))
                Put(p.target, std::string(alpha ? "alpha." : "opaque.") + p.extension, bytes.data(), bytes.size());
        }
    // Embedded files: the item of a text file (shown as the icon) and of a picture, and a shape
    // holding the picture, class-tagged.
    {
        Doc doc;
        const std::vector<uint8_t> png = [&] {
            std::vector<uint8_t> bytes;
            vistrel::Gdiplus::EncodeImage({px, false}, ImageFileKind::Png, bytes);
            return bytes;
        }();
        CEmbeddedFileItem text;
        text.SetContent({'n', 'o', 't', 'e', 's'}, "notes.txt");
        Put("fuzz_embedded_item", "text.item", Archive([&](CArchive& ar) { text.Serialize(ar); }));
        auto* shape = new COleDrawObj(CPoint(100, 100), CPoint(0, 0));
        shape->SetDocument(&doc);
        auto* picture = new CEmbeddedFileItem(&doc, shape);
        shape->SetItem(picture);
        picture->SetContent(png, "picture.png");
        shape->UpdateExtent();
        doc.AddObject(shape);
        Put("fuzz_embedded_item", "picture.item", Archive([&](CArchive& ar) { picture->Serialize(ar); }));
        Put("fuzz_embedded_item", "shape.bin", Archive([&](CArchive& ar) { ar.WriteObject(shape); }));
    }
    const std::vector<uint8_t> dib = vistrel::PixelsToDib(px);
    Put("fuzz_dib", "picture.dib", dib.data(), dib.size());
    // RTF: two runs of different formats.
    CHARFORMAT plain{}, bold{};
    bold.dwMask = CFM_BOLD;
    bold.dwEffects = CFE_BOLD;
    const std::u16string text = u"Plain bold";
    std::vector<const CHARFORMAT*> formats;
    for (size_t i = 0; i < text.size(); ++i)
        formats.push_back(i < 6 ? &plain : &bold);
    Put("fuzz_rtf", "runs.rtf", vistrel::WriteRtf(text, formats));
    // RTF of a label nested past the bidi limit, in one format.
    {
        std::u16string deep;
        for (int i = 0; i < 63; ++i)
            deep += u'\u202A';
        deep += u"\u2067x\u2069";
        Put("fuzz_rtf", "bidi_deep.rtf", vistrel::WriteRtf(deep, std::vector<const CHARFORMAT*>(deep.size(), &plain)));
    }
    // The component texts: a registry file with a class entry, a property bag, script lines.
    vistrel::RegistryFile registry;
    registry.Set("CLSID\\{00000000-0000-0000-0000-000000000001}", "ProgID", "Vistrel.Control.1");
    registry.Set("CLSID\\{00000000-0000-0000-0000-000000000001}", "InprocServer32", "libvistrel.so");
    CPropertyBag bag;
    bag.Write("b", "TRUE");
    bag.Write("n", "120");
    bag.Write("c", "255");
    Put("fuzz_component_text", "registry_bag_script.txt",
        registry.Text() + bag.Text() + "bShowGrid\nnLeftMargin = 120\nnLeftMargin\n");
    return 0;
}
