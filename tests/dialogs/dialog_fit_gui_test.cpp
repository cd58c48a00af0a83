// Every dialog template shown on a real display at its own size: each label's and check box's text,
// as GTK draws it, lies inside its box, no control lies over another, and the dialog opens centred on its owner.

#include "platform/win/controls.h"
#include "platform/win/dialog.h"
#include "platform/win/gtk/gtk_backend.h"
#include "platform/win/gtk_test_support.h"
#include "platform/win/up_down.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Every registered template, by id.
std::vector<const DialogTemplate*> AllTemplates()
{
    // Probes every id from 1 to 0xFFFF and keeps those that yield a template, so a newly
    // registered dialog is tested without being listed here.
    std::vector<const DialogTemplate*> out;
    for (UINT id = 1; id < 0x10000; ++id)
        if (const DialogTemplate* t = vistrel::FindDialogTemplate(id))
            out.push_back(t);
    return out;
}

std::string Describe(const DialogTemplate& t, CWnd* c)
{
    return "dialog " + std::to_string(t.id) + " \"" + t.caption + "\", control " + std::to_string(c->GetDlgCtrlID()) +
           " \"" + c->GetWindowText() + "\"";
}

// A control whose text GTK draws in its box: a text label, a check box or a radio button.
bool ShowsText(CWnd* c)
{
    // A control without text draws no ink, which the fit check would report as a fault.
    if (c->GetWindowText().empty())
        return false;
    if (auto* s = dynamic_cast<CStatic*>(c))
        return s->IsTextStatic();
    if (auto* b = dynamic_cast<CButton*>(c)) {
        // Push buttons and group boxes fall through to false, so their captions are not measured.
        const DWORD type = b->ButtonType();
        return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE || type == BS_AUTO3STATE ||
               type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
    }
    return false;
}

bool IsGroupBox(CWnd* c)
{
    auto* b = dynamic_cast<CButton*>(c);
    return b && b->ButtonType() == BS_GROUPBOX;
}

} // namespace

class DialogFitGui : public GtkTest {};

// Opens every template in turn over one owner and collects faults as text instead of stopping at
// the first, so a single run names every control and dialog that is off.
TEST_F(DialogFitGui, EveryLabelFitsNoControlOverlapsAndTheDialogIsCentred)
{
    const std::vector<const DialogTemplate*> templates = AllTemplates();
    // With no templates the loop would check nothing and the fault list would stay empty.
    ASSERT_FALSE(templates.empty());
    TestFrame owner(CRect(40, 30, 840, 630));
    backend->RunUntilIdle();
    std::vector<std::string> faults;
    int labels = 0;
    for (const DialogTemplate* t : templates) {
        // A plain CDialog built from the template id, so what is measured is the template's own
        // layout and texts.
        CDialog dialog(t->id, owner.wnd);
        bool shown = false;
        backend->onDialog = [&](CDialog& d) {
            shown = true;
            // The dialog must be shown and the event loop run until idle before measuring, since
            // text ink and native positions come from what GTK has laid out.
            d.ShowWindow(SW_SHOW);
            backend->RunUntilIdle();
            std::vector<CWnd*> controls;
            for (CWnd* c : d.Children())
                if (c->IsWindowVisible())
                    controls.push_back(c);
            for (CWnd* c : controls) {
                if (!ShowsText(c))
                    continue;
                CRect box;
                c->GetClientRect(&box);
                const CRect ink = backend->NativeTextInk(c);
                ++labels;
                CRect inside;
                // The intersection equals the ink only if the ink lies wholly inside the box. With
                // a box of 60 x 14 and ink from 2,1 to 64,13, it ends at 60 and differs, so the
                // text is reported. Empty ink is a fault too, as the control has text to show.
                if (ink.IsRectEmpty() || !inside.IntersectRect(ink, box) || inside != ink)
                    faults.push_back(Describe(*t, c) + ": its text shows at " + std::to_string(ink.left) + "," +
                                     std::to_string(ink.top) + "-" + std::to_string(ink.right) + "," +
                                     std::to_string(ink.bottom) + ", its box is " + std::to_string(box.Width()) + "x" +
                                     std::to_string(box.Height()));
            }
            // Controls side by side, group boxes around them; a spin button sits beside its buddy.
            for (size_t i = 0; i < controls.size(); ++i)
                for (size_t j = i + 1; j < controls.size(); ++j) {
                    CWnd* a = controls[i];
                    CWnd* b = controls[j];
                    // A group box surrounds other controls, so its rectangle overlaps theirs by
                    // design.
                    if (IsGroupBox(a) || IsGroupBox(b))
                        continue;
                    // Both rectangles are taken relative to the dialog so that they can be
                    // compared. Controls that merely share an edge have an empty intersection and
                    // pass.
                    CRect ra = RectIn(&d, a), rb = RectIn(&d, b), both;
                    if (both.IntersectRect(ra, rb))
                        faults.push_back(Describe(*t, a) + " overlaps control " + std::to_string(b->GetDlgCtrlID()) +
                                         " \"" + b->GetWindowText() + "\"");
                }
            // Centred on the owner where the display shows both.
            CRect dr, orr;
            d.GetWindowRect(&dr);
            owner.wnd->GetWindowRect(&orr);
            POINT dn{}, on{};
            if (backend->NativeClientOrigin(&d, &dn) && backend->NativeClientOrigin(owner.wnd, &on)) {
                // Compares offsets from the owner, not absolute positions, so it does not matter
                // where the display put the owner. With the owner at 40,30 and the dialog at
                // 240,180, the native windows must also lie 200,150 apart.
                if (dn.x - on.x != dr.left - orr.left || dn.y - on.y != dr.top - orr.top)
                    faults.push_back("dialog " + std::to_string(t->id) + " shows at " + std::to_string(dn.x - on.x) +
                                     "," + std::to_string(dn.y - on.y) + " from its owner, not at " +
                                     std::to_string(dr.left - orr.left) + "," + std::to_string(dr.top - orr.top));
            } else {
                faults.push_back("dialog " + std::to_string(t->id) + " has no native window");
            }
            const CPoint centre = dr.CenterPoint(), ownerCentre = orr.CenterPoint();
            // One pixel of slack covers halving an odd difference: in an owner spanning 40 to 840,
            // a dialog 301 wide placed at 289 ends at 590, with its centre at 439 against 440.
            if (std::abs(centre.x - ownerCentre.x) > 1 || std::abs(centre.y - ownerCentre.y) > 1)
                faults.push_back("dialog " + std::to_string(t->id) + " is not centred on its owner");
            // Ends the modal loop, letting DoModal return and the next template have its turn.
            d.EndDialog(IDCANCEL);
        };
        dialog.DoModal();
        // The handler refers to locals of this pass, so it is dropped before they go out of scope.
        backend->onDialog = nullptr;
        // All checks sit in the handler, so a dialog that never reached it would otherwise pass
        // unexamined.
        EXPECT_TRUE(shown) << "dialog " << t->id;
    }
    // Guards against ShowsText matching no control at all, which would leave the fit check without
    // any work.
    EXPECT_GT(labels, 0);
    std::string all;
    for (const std::string& f : faults)
        all += f + "\n";
    EXPECT_TRUE(faults.empty()) << all;
}
