#include "document/kanvo_doc.h"

#include "shapes/base_obj.h"

CKanvoDoc::CKanvoDoc() = default;

CKanvoDoc::~CKanvoDoc()
{
    for (POSITION pos = m_objects.GetHeadPosition(); pos;)
        delete m_objects.GetNext(pos);
    m_objects.RemoveAll();
    for (POSITION pos = m_guidelines.GetHeadPosition(); pos;)
        delete m_guidelines.GetNext(pos);
    m_guidelines.RemoveAll();
}

IKanvoView* CKanvoDoc::GetView()
{
    for (CView* view : Views())
        if (auto* editing = dynamic_cast<IKanvoView*>(view))
            return editing;
    return nullptr;
}

std::vector<CBaseObj*> CKanvoDoc::GetShapeList()
{
    std::vector<CBaseObj*> shapes;
    shapes.reserve(size_t(m_objects.GetCount()));
    for (POSITION pos = m_objects.GetHeadPosition(); pos;)
        if (auto* shape = dynamic_cast<CBaseObj*>(m_objects.GetNext(pos)))
            shapes.push_back(shape);
    return shapes;
}

CBaseObj* CKanvoDoc::FindObjectById(int id)
{
    for (POSITION pos = m_objects.GetHeadPosition(); pos;)
        if (auto* shape = dynamic_cast<CBaseObj*>(m_objects.GetNext(pos)))
            if (shape->ObjectId == id)
                return shape;
    return nullptr;
}

CBaseObj* CKanvoDoc::FindObjectByIdDeep(int id)
{
    for (POSITION pos = m_objects.GetHeadPosition(); pos;) {
        auto* shape = dynamic_cast<CBaseObj*>(m_objects.GetNext(pos));
        if (!shape)
            continue;
        if (shape->TypeCode & TYPE_GROUP_FAMILY) {
            // FIXME: search the members through the group's FindMember once groups exist; the
            // group's own id is never compared.
            continue;
        }
        if (shape->ObjectId == id)
            return shape;
    }
    return nullptr;
}

void CKanvoDoc::AddObject(CBaseObj* shape)
{
    if (!shape)
        return;
    if (shape->ZValue <= 0.0f) {
        if (m_objects.IsEmpty()) {
            shape->ZValue = 1.0f;
        } else if (auto* tail = dynamic_cast<CBaseObj*>(m_objects.GetTail())) {
            // FIXME: a group at the tail hands out its largest member value once groups exist.
            shape->ZValue = tail->ZValue + 1.0f;
        }
    }
    POSITION pos = m_objects.GetHeadPosition();
    while (pos) {
        POSITION at = pos;
        auto* other = dynamic_cast<CBaseObj*>(m_objects.GetNext(pos));
        if (other && other->ZValue > shape->ZValue) {
            m_objects.InsertBefore(at, shape);
            shape->SetDocument(this);
            return;
        }
    }
    m_objects.AddTail(shape);
    shape->SetDocument(this);
}

void CKanvoDoc::RemoveObject(CBaseObj* shape)
{
    if (!shape)
        return;
    if (POSITION at = m_objects.Find(shape))
        m_objects.RemoveAt(at);
    if (IKanvoView* view = GetView())
        view->Deselect(shape);
    SetModifiedFlag();
}

void CKanvoDoc::AddGuideline(CGuidelineObj* guideline)
{
    if (!guideline)
        return;
    guideline->m_document = this;
    m_guidelines.AddTail(guideline);
}

Gdiplus::PointF CKanvoDoc::SnapToGuidelines(float x, float y)
{
    Gdiplus::PointF result(-1.0f, -1.0f);
    for (POSITION pos = m_guidelines.GetHeadPosition(); pos;) {
        auto* g = dynamic_cast<CGuidelineObj*>(m_guidelines.GetNext(pos));
        if (!g)
            continue;
        const float p = g->GetPosition();
        if (g->IsHorizontal()) {
            if (p - 3.0f < y && y < p + 3.0f)
                result.Y = p;
        } else if (p - 3.0f < x && x < p + 3.0f) {
            result.X = p;
        }
    }
    return result;
}

Gdiplus::SizeF CKanvoDoc::GetPageExtent()
{
    const PAGEINFO& p = m_PageInfo;
    return Gdiplus::SizeF(p.PageWidth * p.Zoom + p.LeftMargin + p.RightMargin,
                          p.PageHeight * p.Zoom + p.TopMargin + p.BottomMargin);
}

bool CKanvoDoc::IsGridSnapOn()
{
    return m_PageInfo.bShowGrid && m_PageInfo.SnapMode == "snapgrid";
}

bool CKanvoDoc::IsGuidelineSnapOn()
{
    return m_PageInfo.bShowGuideline != 0;
}

void CKanvoDoc::AddActionById(UINT stringId)
{
    m_recordedActions.push_back(stringId);
}
