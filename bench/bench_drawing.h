#pragma once
// The drawing several benchmarks edit or write: filled rectangles on a grid, added as a reader adds
// them.
#include "document/kanvo_doc.h"
#include "shapes/vector_rect.h"

#include <vector>

namespace bench {

// Adds that many rectangles to the document; their ids go to ids when it is given.
inline void FillRectangleGrid(CKanvoDoc& doc, int shapes, std::vector<int>* ids = nullptr)
{
    CKanvoDoc::ZOrderRun placement(doc);
    for (int i = 0; i < shapes; ++i) {
        auto* r = new CVectorRect;
        placement.Add(r);
        r->SetPosition(Gdiplus::PointF(200.0f + float(i % 100) * 7.0f, 200.0f + float(i / 100) * 9.0f), 30, 20, 0);
        r->FillInfo.Mode = 2;
        r->FillInfo.BackColor = 0xFF3080C0;
        if (ids)
            ids->push_back(r->ObjectId);
    }
}

} // namespace bench
