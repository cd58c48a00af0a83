// The page picture: the page, or the printer's paper, drawn with its margins on a canvas in the
// paper colour and cut out at the margins, the shapes as printed and, when they are many, drawn on
// several threads at once.

#include "document/kanvo_doc.h"
#include "editor/kanvo_view.h"
#include "editor/page_picture.h"
#include "platform/base/processors.h"
#include "platform/win/cursor.h"
#include "shapes/back_obj.h"
#include "shapes/shape_graphics.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <queue>
#include <thread>
#include <vector>

namespace {

COLORREF PaperRgb(DWORD argb)
{
    return RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
}

// The fewest shapes worth drawing on several threads, the most threads, and the side of the
// squares of the canvas in which the last shape drawn there is kept.
constexpr size_t kFewestSharedShapes = 256;
constexpr unsigned kMostDrawingThreads = 4;
constexpr int kSquare = 32;

// Draws the shapes as printed on the canvas (the bitmap selected into canvasDC) on several threads
// at once when they are many and every one may be drawn so (DrawsPlainlyOnAnyThread); false, with
// nothing drawn, otherwise. Each thread draws on a context of its own over a bitmap sharing the
// canvas's memory, each shape whole, and a shape only once every earlier shape that can touch the
// same pixels (PlainDrawingBounds) is drawn: every pixel takes the shapes over it in the document's
// order, each rasterised as when drawn alone, so the pixels are those of drawing them one by one.
// A shape cut by a clip is not always rasterised as that part of the whole shape, which is why the
// canvas is not shared out in clipped parts.
bool DrawPrintedShapesAtOnce(CKanvoDoc* doc, CDC* canvasDC, const CBitmap& canvasBitmap, CSize canvas)
{
    // The threads' contexts are made as the canvas's was: with no mapping and no clip.
    float mapping[6];
    canvasDC->GetMappingMatrix(mapping);
    CRect clip;
    if (mapping[0] != 1.0f || mapping[1] != 0.0f || mapping[2] != 0.0f || mapping[3] != 1.0f || mapping[4] != 0.0f ||
        mapping[5] != 0.0f || canvasDC->GetDeviceClip(clip))
        return false;
    const int columns = (canvas.cx + kSquare - 1) / kSquare, rows = (canvas.cy + kSquare - 1) / kSquare;
    // Each shape with the squares it can touch (inclusive), all of them when that cannot be told.
    std::vector<CBaseObj*> printed;
    std::vector<CRect> squares;
    for (CBaseObj* shape : doc->GetShapeList()) {
        if (!CKanvoDoc::IsPrintedShape(shape))
            continue;
        if (!DrawsPlainlyOnAnyThread(shape))
            return false;
        CRect touched(0, 0, columns - 1, rows - 1);
        Gdiplus::RectF bounds;
        if (PlainDrawingBounds(shape, bounds)) {
            auto square = [](float v, int count) {
                return int(std::clamp(std::floor(v / float(kSquare)), 0.0f, float(count - 1)));
            };
            touched = CRect(square(bounds.X, columns), square(bounds.Y, rows), square(bounds.X + bounds.Width, columns),
                            square(bounds.Y + bounds.Height, rows));
        }
        printed.push_back(shape);
        squares.push_back(touched);
    }
    const unsigned threadCount = std::min(kMostDrawingThreads, vistrel::UsableProcessors());
    if (printed.size() < kFewestSharedShapes || threadCount < 2)
        return false;

    // What each shape waits for: the last shape before it in each of its squares.
    const int n = int(printed.size());
    std::vector<int> last(size_t(columns) * size_t(rows), -1);
    std::vector<int> seen(size_t(n), -1);
    std::vector<std::pair<int, int>> links; // (earlier, later)
    std::vector<int> waits(size_t(n), 0);
    for (int i = 0; i < n; ++i) {
        const CRect& t = squares[size_t(i)];
        for (int y = t.top; y <= t.bottom; ++y)
            for (int x = t.left; x <= t.right; ++x) {
                int& before = last[size_t(y) * size_t(columns) + size_t(x)];
                if (before >= 0 && seen[size_t(before)] != i) {
                    seen[size_t(before)] = i;
                    links.emplace_back(before, i);
                    ++waits[size_t(i)];
                }
                before = i;
            }
    }
    // The shapes waiting for each, as runs of one list.
    std::vector<int> firstWaiting(size_t(n) + 1, 0);
    for (const auto& link : links)
        ++firstWaiting[size_t(link.first) + 1];
    for (int i = 0; i < n; ++i)
        firstWaiting[size_t(i) + 1] += firstWaiting[size_t(i)];
    std::vector<int> waiting(links.size());
    {
        std::vector<int> at(firstWaiting.begin(), firstWaiting.end() - 1);
        for (const auto& link : links)
            waiting[size_t(at[size_t(link.first)]++)] = link.second;
    }

    // Made here, before any thread starts: contexts and bitmaps are registered in shared tables.
    // The bitmaps outlive the contexts they are selected into.
    std::vector<std::unique_ptr<CBitmap>> bitmaps;
    std::vector<std::unique_ptr<CDC>> contexts;
    for (unsigned t = 0; t < threadCount; ++t) {
        auto dc = std::make_unique<CDC>();
        auto bitmap = std::make_unique<CBitmap>();
        if (!dc->CreateCompatibleDC(nullptr) || !bitmap->CreateSharing(canvasBitmap))
            return false;
        dc->SelectObject(bitmap.get());
        contexts.push_back(std::move(dc));
        bitmaps.push_back(std::move(bitmap));
    }

    std::vector<std::atomic<int>> unmet(static_cast<size_t>(n));
    // Ready shapes are taken in the document's order, which keeps to the longest chain of waits.
    std::priority_queue<int, std::vector<int>, std::greater<int>> ready;
    for (int i = 0; i < n; ++i) {
        unmet[size_t(i)].store(waits[size_t(i)], std::memory_order_relaxed);
        if (waits[size_t(i)] == 0)
            ready.push(i);
    }
    std::mutex lock;
    std::condition_variable wake;
    int drawn = 0;
    std::exception_ptr failure;
    auto work = [&](CDC* dc) {
        std::vector<int> freed;
        std::unique_lock<std::mutex> guard(lock);
        for (;;) {
            wake.wait(guard, [&] { return !ready.empty() || drawn == n || failure; });
            if (drawn == n || failure)
                return;
            const int i = ready.top();
            ready.pop();
            guard.unlock();
            try {
                printed[size_t(i)]->DrawPlain(dc);
            } catch (...) {
                guard.lock();
                if (!failure)
                    failure = std::current_exception();
                wake.notify_all();
                return;
            }
            freed.clear();
            for (int k = firstWaiting[size_t(i)]; k < firstWaiting[size_t(i) + 1]; ++k)
                if (unmet[size_t(waiting[size_t(k)])].fetch_sub(1, std::memory_order_acq_rel) == 1)
                    freed.push_back(waiting[size_t(k)]);
            guard.lock();
            ++drawn;
            for (int f : freed)
                ready.push(f);
            // This thread takes one of the freed shapes itself.
            if (drawn == n || freed.size() > 1)
                wake.notify_all();
        }
    };
    std::vector<std::thread> threads;
    for (unsigned t = 1; t < threadCount; ++t) {
        try {
            threads.emplace_back(work, contexts[t].get());
        } catch (const std::system_error&) {
            // Fewer threads draw the shapes.
            break;
        }
    }
    work(contexts[0].get());
    for (std::thread& t : threads)
        t.join();
    if (failure)
        std::rethrow_exception(failure);
    return true;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Page picture

int WholePixels(float v)
{
    return std::isfinite(v) && v > 0.0f && v < float(1 << 28) ? int(v) : 0;
}

std::unique_ptr<Gdiplus::Bitmap> MakePagePicture(vistrel::PixelBuffer pixels)
{
    auto picture = std::make_unique<Gdiplus::Bitmap>(std::move(pixels), Gdiplus::PixelFormat32bppRGB);
    if (picture->GetLastStatus() != Gdiplus::Ok)
        return nullptr;
    return picture;
}

void CKanvoView::DrawShapesOnPaper(CDC* dc, CSize paper)
{
    CKanvoDoc* doc = GetKanvoDocument();
    const PAGEINFO& page = doc->m_PageInfo;
    // The page centred on the paper: every shape is drawn through an origin shifted by the
    // difference instead of being moved there and back.
    const int dx = int((page.PageWidth - float(paper.cx)) / 2.0f);
    const int dy = int((page.PageHeight - float(paper.cy)) / 2.0f);
    const CPoint org = dc->GetWindowOrg();
    dc->SetWindowOrg(org.x + dx, org.y + dy);
    for (CBaseObj* shape : doc->GetShapeList())
        if (CKanvoDoc::IsPrintedShape(shape))
            shape->DrawPlain(dc);
    dc->SetWindowOrg(org);
}

HBITMAP CKanvoView::RenderPageBitmap(BOOL printerPaper)
{
    CBitmap bitmap;
    if (!bitmap.CreateOverPixels(RenderPagePixels(printerPaper)))
        return nullptr;
    return static_cast<HBITMAP>(bitmap.Detach());
}

vistrel::PixelBuffer CKanvoView::RenderPagePixels(BOOL printerPaper)
{
    CKanvoDoc* doc = GetKanvoDocument();
    if (!doc)
        return {};
    CWaitCursor wait;
    const PAGEINFO& page = doc->m_PageInfo;
    // The sizes of the picture and of the canvas it is cut from.
    CSize picture, canvas;
    if (!printerPaper) {
        const Gdiplus::SizeF zoomed = doc->GetZoomedPageSize();
        picture = CSize(WholePixels(zoomed.Width), WholePixels(zoomed.Height));
        canvas = doc->GetScrollExtent();
    } else {
        picture = GetPrinterPaperSize();
        canvas = CSize(WholePixels(page.LeftMargin + page.RightMargin + float(picture.cx)),
                       WholePixels(page.TopMargin + page.BottomMargin + float(picture.cy)));
    }
    if (picture.cx <= 0 || picture.cy <= 0 || canvas.cx <= 0 || canvas.cy <= 0)
        return {};
    // A memory context drawing on the canvas's pixels in place, in the paper colour. The canvas is
    // drawn whole: cairo rasterises a shape that its target cuts otherwise than one it holds, so
    // drawing the page alone with a shifted origin would change the pixels at the page's edges.
    // No window context is asked for: a memory context is the same whatever it is made from, while
    // a window's context makes (and clears) the window's own picture when it has none.
    CDC mem;
    CBitmap bitmap;
    if (!mem.CreateCompatibleDC(nullptr) ||
        !bitmap.CreateOverPixels(vistrel::PixelBuffer(canvas.cx, canvas.cy, 0xFF000000u)))
        return {};
    CBitmap* old = mem.SelectObject(&bitmap);
    mem.FillSolidRect(0, 0, canvas.cx, canvas.cy, PaperRgb(page.PaperColor));
    // The background over the picture's size, and the shapes as printed, at their places or
    // on the paper: a picture carries no selection marks, connection points or region frame,
    // whatever the screen shows.
    if (BackgroundShape)
        BackgroundShape->DrawPageBackground(&mem, picture.cx, picture.cy);
    if (!printerPaper) {
        if (!DrawPrintedShapesAtOnce(doc, &mem, bitmap, canvas))
            doc->DrawAllShapes(&mem, this, FALSE);
    } else
        DrawShapesOnPaper(&mem, picture);
    mem.SelectObject(old);
    // The page cut out at the margins, opaque. A page inside the canvas is cut out of the canvas's
    // own buffer; one that passes an edge of the canvas (a margin below zero) is copied onto white,
    // which stays where the canvas ends.
    vistrel::PixelBuffer cut = bitmap.TakePixels();
    if (cut.IsEmpty())
        return {};
    const int64_t left = int64_t(int(page.LeftMargin)), top = int64_t(int(page.TopMargin));
    if (left < 0 || top < 0 || left + picture.cx > canvas.cx || top + picture.cy > canvas.cy) {
        const vistrel::PixelBuffer whole = std::move(cut);
        cut = vistrel::PixelBuffer(picture.cx, picture.cy, 0xFFFFFFFFu);
        if (cut.IsEmpty())
            return {};
        const int64_t x0 = std::max<int64_t>(0, -left), x1 = std::min<int64_t>(picture.cx, canvas.cx - left);
        for (int64_t y = std::max<int64_t>(0, -top), y1 = std::min<int64_t>(picture.cy, canvas.cy - top); y < y1; ++y) {
            const uint32_t* from = whole.Row(int(y + top));
            uint32_t* to = cut.Row(int(y));
            for (int64_t x = x0; x < x1; ++x)
                to[x] = from[x + left];
        }
    } else if (!cut.CropInPlace(int(left), int(top), picture.cx, picture.cy)) {
        return {};
    }
    uint32_t* pixels = cut.Data();
    for (size_t i = 0, n = cut.PixelCount(); i < n; ++i)
        pixels[i] |= 0xFF000000u;
    return cut;
}
