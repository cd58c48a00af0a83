// The XML document: the page settings and every shape's "object" element.

#include "document/kanvo_doc.h"

#include "common/xml_color.h"
#include "common/xml_navigator.h"
#include "document/document_file.h"
#include "document/page_info_xml.h"
#include "platform/afx/file.h"
#include "platform/base/number_text.h"
#include "platform/win/dialog.h"
#include "shapes/base_obj.h"
#include "shapes/object_counter.h"
#include "shapes/pack_obj.h"
#include "shapes/pack_obj_connector.h"
#include "shapes/shape_registry.h"

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr const char* kBadXmlMessage = kBadXmlFileMessage;

// Lines write no glue to XML while the shape they are glued to writes its records: after a load
// each such record is made two-sided. A free end named by a record is glued to that shape; a
// record naming an end glued elsewhere is dropped; records naming no connector end, or a
// connection point the shape does not have, are left for UpdateConnectors to skip.
void MakeGlueTwoSided(IKanvoDoc& doc, const std::vector<CBaseObj*>& shapes)
{
    for (CBaseObj* s : CPackObj::CollectLeafShapes(shapes)) {
        CExtendObj* shape = (s->TypeCode & TYPE_EXTEND) ? AsExtendObj(s) : nullptr;
        if (!shape)
            continue;
        auto& records = shape->ConnectInfo;
        for (auto it = records.begin(); it != records.end();) {
            CBaseObj* connector = doc.FindObjectByIdDeep(it->ObjID);
            IGroupConnector* ends = AsGroupConnector(connector);
            ConnectionRecord* end = ends ? ends->GetEndRecord(it->Port) : nullptr;
            if (!end || !shape->GetConnectPoint(it->Index)) {
                ++it;
                continue;
            }
            if (end->Index < 0) {
                connector->Connect(it->Index, it->Port, shape);
                ++it;
            } else if (end->ObjID == shape->ObjectId && end->Index == it->Index) {
                ++it;
            } else {
                it = records.erase(it);
            }
        }
    }
}

// A file that only counts what is written to it: an archive written to see whether it can be.
class DiscardingFile : public CFile {
public:
    void Write(const void*, UINT count) override { m_length += count; }
    uint64_t GetLength() const override { return m_length; }
    uint64_t GetPosition() const override { return m_length; }
    void Flush() override {}
    void Close() override {}
    void Abort() override {}

private:
    uint64_t m_length = 0;
};

// Copies of the shapes rescaled from one zoom to another, made through an archive so that ids,
// glue records and everything else come along; the document's own shapes stay as they are. Throws
// the damaged-file error for a shape whose record breaks the rule for numbers of files.
class ScaledCopies {
public:
    ScaledCopies(CKanvoDoc& doc, CObList& shapes, float fromZoom, float toZoom)
    {
        CMemFile file(4096);
        {
            CArchive ar(&file, CArchive::store);
            ar.m_pDocument = &doc;
            shapes.Serialize(ar);
            ar.Close();
        }
        file.SeekToBegin();
        CArchive ar(&file, CArchive::load);
        ar.m_pDocument = &doc;
        m_shapes.Serialize(ar);
        ar.Close();
        Rescale(doc, fromZoom, toZoom);
    }
    // The copies rescaled on, as the document's shapes would be by a further zoom.
    void Rescale(CKanvoDoc& doc, float fromZoom, float toZoom)
    {
        const float lastZoom = doc.m_PageInfo.LastZoom;
        std::vector<CBaseObj*> list;
        for (POSITION pos = m_shapes.GetHeadPosition(); pos;)
            list.push_back(m_shapes.GetNext(pos));
        doc.ScaleWithLabels(list, fromZoom, toZoom);
        doc.m_PageInfo.LastZoom = lastZoom;
    }
    ~ScaledCopies()
    {
        while (!m_shapes.IsEmpty())
            delete m_shapes.RemoveHead();
    }
    CObList& Shapes() { return m_shapes; }

private:
    CKanvoDoc::ShapeList m_shapes;
};

} // namespace

CString CKanvoDoc::ColorToHex(DWORD colorWord)
{
    return ::ColorToHex(colorWord);
}

DWORD CKanvoDoc::HexToColor(const char* text)
{
    return ::HexToColor(text ? text : "");
}

CString CKanvoDoc::WriteXmlDocument()
{
    // A navigator of its own.
    CXmlNavigator nav;
    // KanvoDocument, Page, PageInfo.
    nav.Append("KanvoDocument");
    nav.Append("Page", nullptr, FALSE, TRUE);
    nav.Enter();
    nav.Append("PageInfo", nullptr, FALSE, TRUE);
    nav.Enter();
    // Paper, Margin, Grid, RulerAndGuideline.
    WritePageInfoXml(nav, m_PageInfo);
    // Objects.
    nav.Leave();
    nav.Append("Objects", nullptr, FALSE, TRUE);
    nav.Enter();
    // Every shape, back to front, with the geometry it has at zoom 1.0.
    std::unique_ptr<ScaledCopies> unitZoom;
    CObList* shapes = &m_objects;
    if (m_PageInfo.Zoom != 1.0f) {
        unitZoom = std::make_unique<ScaledCopies>(*this, m_objects, m_PageInfo.Zoom, 1.0f);
        shapes = &unitZoom->Shapes();
        // The reader refuses a number past the rule at zoom 1.0 as much as at the zoom in force.
        if (!ShapesKeepNumberRule(*shapes))
            throw CArchiveException(CArchiveException::genericException);
    }
    std::vector<int> memberIds;
    for (POSITION pos = shapes->GetHeadPosition(); pos;) {
        auto* shape = dynamic_cast<CBaseObj*>(shapes->GetNext(pos));
        if (!shape)
            continue;
        std::vector<CBaseObj*> members;
        if (!GetSelectionMembers(shape, &members)) {
            shape->WriteXml(nav);
            continue;
        }
        // The view's multiple selection is written as its members, whose ids are listed.
        for (CBaseObj* member : members) {
            member->WriteXml(nav);
            memberIds.push_back(member->ObjectId);
        }
    }
    // MulSelObjects with the member ids.
    nav.Leave();
    nav.Append("MulSelObjects", nullptr, FALSE, TRUE);
    nav.Enter();
    nav.SetIntAttribute(nav.GetCurrent(), "Count", int(memberIds.size()));
    for (int id : memberIds)
        nav.Append("Object", vistrel::FormatInt(id).c_str(), FALSE, TRUE);
    // Out of MulSelObjects and Page.
    nav.Leave();
    nav.Leave();
    return nav.GetText();
}

BOOL CKanvoDoc::XmlBytes(std::string* bytes)
{
    // The shapes as held are what the reader gives back; a file it would refuse is not written.
    if (!ShapesKeepNumberRule(m_objects))
        return FALSE;
    try {
        *bytes = WriteXmlDocument().str();
    } catch (const CException&) {
        return FALSE;
    }
    return TRUE;
}

BOOL CKanvoDoc::ShapesKeepNumberRule(CObList& shapes)
{
    // The archive's writer refuses every number that its reader would refuse.
    try {
        DiscardingFile file;
        CArchive ar(&file, CArchive::store);
        ar.m_pDocument = this;
        shapes.Serialize(ar);
        ar.Close();
    } catch (const CException&) {
        return FALSE;
    }
    return TRUE;
}

BOOL CKanvoDoc::CanRescale(float fromZoom, float toZoom)
{
    if (m_objects.IsEmpty() || fromZoom == toZoom)
        return TRUE;
    // The copies draw ids that no shape keeps: the next shape made gets the id it would have got.
    // One shape at a time, so that no more than one copy is held.
    const int counter = PeekObjectCounter();
    BOOL kept = TRUE;
    for (POSITION pos = m_objects.GetHeadPosition(); pos && kept;) {
        CObList one;
        one.AddTail(m_objects.GetNext(pos));
        try {
            ScaledCopies copy(*this, one, fromZoom, toZoom);
            kept = ShapesKeepNumberRule(copy.Shapes());
            // Rescales round: a drawing held at another zoom must come back to zoom 1.0 within the
            // rule too, or neither its XML nor its archive (whose reader checks the same) could be
            // read, nor a zoom back to 1.0 be made.
            if (kept && toZoom != 1.0f) {
                copy.Rescale(*this, toZoom, 1.0f);
                kept = ShapesKeepNumberRule(copy.Shapes());
            }
        } catch (const CException&) {
            kept = FALSE;
        }
        RewindObjectCounter(counter);
    }
    return kept;
}

BOOL CKanvoDoc::DrawingKeepsNumberRule()
{
    return ShapesKeepNumberRule(m_objects) && (m_PageInfo.Zoom == 1.0f || CanRescale(m_PageInfo.Zoom, 1.0f));
}

BOOL CKanvoDoc::ReadXmlDocument(const char* text)
{
    return ReadXmlDocument(vistrel::ReleasableString(text ? text : ""));
}

BOOL CKanvoDoc::ReadXmlDocument(vistrel::ReleasableString&& text)
{
    // Parse.
    CXmlNavigator nav;
    if (!nav.Parse(std::move(text))) {
        AfxMessageBox(kBadXmlMessage, MB_OK);
        return FALSE;
    }
    // Each library that the shapes name is read once for the whole document.
    TemplateCacheScope libraries(*this);
    // A number that breaks the rule for numbers from files damages the file as bad XML does.
    try {
        return ReadXmlContent(nav);
    } catch (const CException&) {
        AfxMessageBox(kBadXmlMessage, MB_OK);
        return FALSE;
    }
}

BOOL CKanvoDoc::ReadXmlContent(CXmlNavigator& nav)
{
    // KanvoDocument and its Page.
    if (!nav.FindNext("KanvoDocument") || !nav.FindChild("Page"))
        return TRUE;
    // The page settings.
    nav.Enter();
    if (nav.FindChild("PageInfo")) {
        nav.Enter();
        ReadPageInfoXml(nav, m_PageInfo);
        nav.Leave();
        ComputePageSize();
    }
    // The shapes, placed by their z values; the file holds them at zoom 1.0.
    if (nav.FindChild("Objects")) {
        nav.Enter();
        const int objects = nav.GetCurrent();
        std::vector<CBaseObj*> read;
        ZOrderRun placement(*this);
        while (nav.FindChild("object")) {
            nav.Enter();
            const CXmlNavigator::Attributes object = nav.GetCurrentAttributes();
            const CString type = object.Get("type");
            const int id = vistrel::TextToInt(object.Get("guid").str());
            // Held until it is placed, so that a damaged element leaks nothing.
            std::unique_ptr<CBaseObj> held{MakeShapeForXml(type, object.Get("TemplateInfo"), this)};
            if (CBaseObj* shape = held.get()) {
                shape->SetDocument(this);
                shape->ObjectId = AdoptLoadedId(id, shape->ObjectId);
                shape->ReadXml(nav, "Content");
                placement.Add(held.release());
                read.push_back(shape);
            }
            nav.Leave();
            // The elements read are not visited again: their text and records go. Only when the
            // shape's reader left the navigator where it found it, among the objects.
            if (nav.GetCurrent() == objects)
                nav.ForgetEarlierChildren();
        }
        nav.Leave();
        ClearSavedSelection(read);
        MakeGlueTwoSided(*this, read);
        if (m_PageInfo.Zoom != 1.0f)
            ScaleWithLabels(read, 1.0f, m_PageInfo.Zoom);
    }
    // The multiple selection, gathered again from the member ids.
    if (nav.FindChild("MulSelObjects")) {
        nav.Enter();
        const int count = vistrel::TextToInt(nav.GetCurrentAttribute("Count").str());
        if (count > 0) {
            IKanvoView* view = GetView();
            while (nav.FindChild("Object")) {
                const int id = vistrel::TextToInt(nav.GetChildContent().str());
                CBaseObj* shape = FindObjectById(id);
                if (shape && view) {
                    view->Select(shape, TRUE);
                    view->BuildMultiSelection(TRUE);
                }
            }
        }
        nav.Leave();
    }
    // Out of Page.
    nav.Leave();
    return TRUE;
}
