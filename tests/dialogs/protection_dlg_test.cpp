// The Protection dialog driven through its boxes and buttons: what it shows of a mask, the mask its
// Ok gives, and the view's Protection command and automation reaching it.

#include "dialogs/protection_dlg.h"

#include "common/shape_codes.h"
#include "editor/command_enable_probe.h"
#include "editor/dialog_runners.h"
#include "editor/view_input_fixture.h"

#include <functional>
#include <string>
#include <vector>

namespace {

// The boxes with their bits, in the order of the table of the template.
struct Box {
    int id;
    DWORD bit;
};
constexpr Box kBoxes[] = {
    {CProtectionDlg::kWidth, 0x1},
    {CProtectionDlg::kHeight, 0x2},
    {CProtectionDlg::kAspectRatio, 0x20},
    {CProtectionDlg::kXPosition, 0x4},
    {CProtectionDlg::kYPosition, 0x8},
    {CProtectionDlg::kRotation, 0x10},
    {CProtectionDlg::kBeginPoint, 0x40},
    {CProtectionDlg::kEndPoint, 0x80},
    {CProtectionDlg::kText, 0x4000},
    {CProtectionDlg::kFormat, 0x8000},
    {CProtectionDlg::kFromSelection, 0x1000},
    {CProtectionDlg::kFromDeletion, 0x2000},
};

// The bits of the boxes checked on screen.
DWORD CheckedBits(CDialog& d)
{
    DWORD bits = 0;
    for (const Box& b : kBoxes) {
        auto* box = dynamic_cast<CButton*>(d.GetDlgItem(b.id));
        if (box && box->GetCheck() == BST_CHECKED)
            bits |= b.bit;
    }
    return bits;
}

class ProtectionDialog : public ViewInputTest {};

} // namespace

TEST_F(ProtectionDialog, ShowsTheMaskAndOkGivesOnlyTheTwelveBitsChecked)
{
    struct Row {
        const char* what;
        DWORD in;
        DWORD shown; // the boxes checked when it opens
        std::function<void(CDialog&)> act;
        INT_PTR result;
        DWORD out; // the mask after the run
    };
    auto click = [](std::vector<int> ids) {
        return [ids](CDialog& d) {
            for (int id : ids)
                d.ClickButton(id);
        };
    };
    const std::vector<Row> rows = {
        {"Width and Height", 0x0003, 0x0003, click({CProtectionDlg::kOkButton}), IDOK, 0x0003},
        {"Select All", 0, 0, click({CProtectionDlg::kSelectAll, CProtectionDlg::kOkButton}), IDOK, 0xF0FF},
        {"None", 0xFFFFFFFF, 0xF0FF, click({CProtectionDlg::kNone, CProtectionDlg::kOkButton}), IDOK, 0},
        {"bits outside the boxes are dropped", 0x0100, 0, click({CProtectionDlg::kOkButton}), IDOK, 0},
        {"and above them", 0xFFFF0F05, 0x0005, click({CProtectionDlg::kOkButton}), IDOK, 0x0005},
        {"boxes clicked", 0x0004, 0x0004,
         click({CProtectionDlg::kXPosition, CProtectionDlg::kText, CProtectionDlg::kFromDeletion,
                CProtectionDlg::kOkButton}),
         IDOK, 0x6000},
        {"Enter presses Ok", 0x0100, 0,
         [](CDialog& d) {
             d.ClickButton(CProtectionDlg::kEndPoint);
             d.GetDlgItem(CProtectionDlg::kEndPoint)->SetFocus();
             vistrel::InputKeyDown(VK_RETURN);
             vistrel::InputKeyUp(VK_RETURN);
         },
         IDOK, 0x0080},
        {"Cancel leaves the mask", 0x0105, 0x0005, click({CProtectionDlg::kSelectAll, IDCANCEL}), IDCANCEL, 0x0105},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        DWORD shown = 0xDEAD;
        backend->onDialog = [&](CDialog& d) {
            EXPECT_EQ(d.GetWindowText(), "Protection");
            shown = CheckedBits(d);
            r.act(d);
        };
        DWORD mask = r.in;
        EXPECT_EQ(vistrel::GetDialogRunners().protection(mask, *View()), r.result);
        EXPECT_EQ(shown, r.shown);
        EXPECT_EQ(mask, r.out);
    }
}

TEST_F(ProtectionDialog, TheCommandWritesTheSelectionAndRecordsItsStepEvenWithNothingSelected)
{
    const DWORD before = a->LockState;
    // The dialog is linked: its menu entry is no longer greyed.
    EXPECT_EQ(MenuEnabled(View(), 32869), 1);
    // Nothing selected: every box clear, no shape changes, the step is recorded all the same.
    View()->DeselectAll();
    DWORD shown = 0xDEAD;
    backend->onDialog = [&](CDialog& d) {
        shown = CheckedBits(d);
        d.ClickButton(CProtectionDlg::kSelectAll);
        d.ClickButton(CProtectionDlg::kOkButton);
    };
    const size_t steps = Steps();
    Call("ShowDialog", {L(8)});
    EXPECT_EQ(shown, 0u);
    EXPECT_EQ(a->LockState, before);
    EXPECT_EQ(b->LockState, before);
    EXPECT_EQ(Steps(), steps + 1);
    EXPECT_EQ(LastStep(), "Properity Setup");

    // One shape selected: it opens with that shape's bits and takes the new mask.
    a->LockState = LOCK_WIDTH | LOCK_TEXT;
    View()->Select(a, FALSE);
    backend->onDialog = [&](CDialog& d) {
        shown = CheckedBits(d);
        d.ClickButton(CProtectionDlg::kWidth);
        d.ClickButton(CProtectionDlg::kRotation);
        d.ClickButton(CProtectionDlg::kOkButton);
    };
    Call("PortectDlg");
    EXPECT_EQ(shown, DWORD(LOCK_WIDTH | LOCK_TEXT));
    EXPECT_EQ(a->LockState, DWORD(LOCK_ROTATION | LOCK_TEXT));
    EXPECT_EQ(Steps(), steps + 2);

    // Cancel: nothing written, no step.
    backend->onDialog = [&](CDialog& d) {
        d.ClickButton(CProtectionDlg::kNone);
        d.ClickButton(IDCANCEL);
    };
    Call("ShowDialog", {L(8)});
    EXPECT_EQ(a->LockState, DWORD(LOCK_ROTATION | LOCK_TEXT));
    EXPECT_EQ(Steps(), steps + 2);
}
