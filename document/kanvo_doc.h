#pragma once
// The drawing document: the shapes in z order, the page record and the guidelines. Shapes reach
// it, and through it the view, by the services they declare.
// FIXME: the container-document base, undo stack, clipboard, archive and XML reading and writing come
// with the document's own work; this holds what shapes and guidelines call.

#include "document/guideline_obj.h"
#include "document/page_info.h"
#include "platform/afx/oblist.h"
#include "platform/win/doc_view.h"
#include "shapes/kanvo_services.h"

#include <vector>

class CKanvoDoc : public CDocument, public IKanvoDoc {
public:
    CKanvoDoc();
    ~CKanvoDoc() override;
    CKanvoDoc(const CKanvoDoc&) = delete;
    CKanvoDoc& operator=(const CKanvoDoc&) = delete;

    // The first view of the document that is an editing view, or null.
    IKanvoView* GetView() override;

    CObList& GetObjects() { return m_objects; }
    CObList& GetGuidelines() { return m_guidelines; }

    CBaseObj* FindObjectById(int id);
    CBaseObj* FindObjectByIdDeep(int id) override;

    // Adds a shape at the place of its z value (a new one gets the next value) and owns it.
    void AddObject(CBaseObj* shape) override;
    void RemoveObject(CBaseObj* shape) override;
    void AddGuideline(CGuidelineObj* guideline);

    Gdiplus::PointF SnapToGuidelines(float x, float y) override;
    Gdiplus::SizeF GetPageExtent() override;

    std::vector<CBaseObj*> GetShapeList() override;
    bool IsGridSnapOn() override;
    bool IsGuidelineSnapOn() override;
    float GetZoom() override { return m_PageInfo.Zoom; }
    float GetLastRescaleZoom() override { return m_PageInfo.LastZoom; }
    void AddActionById(UINT stringId) override;

    // The string ids of the undo steps recorded so far, oldest first.
    const std::vector<UINT>& RecordedActions() const { return m_recordedActions; }

    PAGEINFO m_PageInfo;

private:
    CObList m_guidelines;
    CObList m_objects;
    std::vector<UINT> m_recordedActions;
};
