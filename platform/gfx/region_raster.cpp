// Clipping to a Region. Rectangles, paths and intersections of them clip directly; any other
// combination is rendered to a one-bit mask at device resolution and clipped to as pixel rectangles.

#include "platform/gfx/cairo_internal.h"

namespace vistrel::Gdiplus::detail {

namespace {

using Node = Region::Node;

bool Direct(const Node& n)
{
    return n.kind != Node::Combined || (n.mode == CombineModeIntersect && Direct(*n.left) && Direct(*n.right));
}

void ClipDirect(cairo_t* cr, const Node& n)
{
    switch (n.kind) {
    case Node::Infinite:
        return;
    case Node::Empty:
        cairo_new_path(cr);
        cairo_rectangle(cr, 0, 0, 0, 0);
        cairo_clip(cr);
        return;
    case Node::Path:
        cairo_new_path(cr);
        AppendPath(cr, n.path);
        cairo_set_fill_rule(cr, FillRule(n.path.GetFillMode()));
        cairo_clip(cr);
        return;
    case Node::Combined:
        ClipDirect(cr, *n.left);
        ClipDirect(cr, *n.right);
        return;
    }
}

// An A8 mask of the node, 255 inside.
cairo_surface_t* RenderMask(const Node& n, const cairo_matrix_t& base, int width, int height)
{
    // The operands first, so that a deep tree holds no mask of its own while they are drawn.
    cairo_surface_t* left = nullptr;
    cairo_surface_t* right = nullptr;
    if (n.kind == Node::Combined) {
        left = RenderMask(*n.left, base, width, height);
        right = RenderMask(*n.right, base, width, height);
    }
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_A8, width, height);
    cairo_t* cr = cairo_create(s);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_source_rgba(cr, 0, 0, 0, 1);
    switch (n.kind) {
    case Node::Empty:
        break;
    case Node::Infinite:
        cairo_paint(cr);
        break;
    case Node::Path:
        cairo_set_matrix(cr, &base);
        AppendPath(cr, n.path);
        cairo_set_fill_rule(cr, FillRule(n.path.GetFillMode()));
        cairo_fill(cr);
        break;
    case Node::Combined: {
        cairo_surface_t* first = n.mode == CombineModeComplement ? right : left;
        cairo_surface_t* second = n.mode == CombineModeComplement ? left : right;
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_surface(cr, first, 0, 0);
        cairo_paint(cr);
        switch (n.mode) {
        case CombineModeIntersect:
            cairo_set_operator(cr, CAIRO_OPERATOR_DEST_IN);
            break;
        case CombineModeUnion:
            cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
            break;
        case CombineModeXor:
            cairo_set_operator(cr, CAIRO_OPERATOR_XOR);
            break;
        default: // exclude, complement: first minus second
            cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
            break;
        }
        cairo_set_source_surface(cr, second, 0, 0);
        cairo_paint(cr);
        cairo_surface_destroy(left);
        cairo_surface_destroy(right);
        break;
    }
    }
    cairo_destroy(cr);
    cairo_surface_flush(s);
    return s;
}

} // namespace

void ClipToRegion(cairo_t* cr, const Region& region, const cairo_matrix_t& base, int width, int height)
{
    const Node& root = *region.Root();
    // The clip survives the matrix change; cairo_save/restore would undo it as well.
    cairo_matrix_t saved;
    cairo_get_matrix(cr, &saved);
    cairo_set_matrix(cr, &base);
    if (Direct(root)) {
        ClipDirect(cr, root);
    } else {
        int w = std::max(width, 1), h = std::max(height, 1);
        cairo_matrix_t identity;
        cairo_matrix_init_identity(&identity);
        cairo_surface_t* mask = RenderMask(root, identity, w, h);
        const unsigned char* data = cairo_image_surface_get_data(mask);
        int stride = cairo_image_surface_get_stride(mask);
        cairo_new_path(cr);
        for (int y = 0; y < h; ++y) {
            const unsigned char* row = data + size_t(y) * size_t(stride);
            for (int x = 0; x < w;) {
                if (row[x] < 128) {
                    ++x;
                    continue;
                }
                int start = x;
                while (x < w && row[x] >= 128)
                    ++x;
                cairo_rectangle(cr, start, y, x - start, 1);
            }
        }
        cairo_surface_destroy(mask);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        cairo_clip(cr);
    }
    cairo_new_path(cr);
    cairo_set_matrix(cr, &saved);
}

} // namespace vistrel::Gdiplus::detail
