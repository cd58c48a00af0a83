#pragma once
// A control made as a container makes it, shown so that pointer input finds it, with the view
// scrolled to the page origin (page and client points the same) and two rectangles; input goes
// through the window layer's mouse and key functions.

#include "automation_fixture.h"

#include "bench/bench_drag_drawing.h"
#include "shapes/mul_sel_obj.h"
#include "support/doc_test_support.h"
#include "support/frame_command.h"

#include <string>
#include <vector>

class ViewInputTest : public AutomationTest {
public:
    void SetUp() override
    {
        AutomationTest::SetUp();
        // Pointer input finds its window by position: the container is shown.
        host.ShowWindow(SW_SHOW);
        vistrel::PumpMessages();
        // Page and client points one and the same.
        View()->ScrollToPosition(CPoint(0, 0));
        View()->SetFocus();
        a = AddRect(300, 300, 100, 60);
        b = AddRect(500, 300, 100, 60);
    }
    // A page point as the screen point the input functions take.
    CPoint Screen(CPoint page)
    {
        const CPoint scroll = View()->GetDeviceScrollPosition();
        CPoint p(page.x - scroll.x, page.y - scroll.y);
        View()->ClientToScreen(&p);
        return p;
    }
    void Move(CPoint page) { vistrel::InputMouseMove(Screen(page)); }
    void Down(CPoint page) { vistrel::InputMouseDown(vistrel::MouseButton::Left, Screen(page)); }
    void Up(CPoint page) { vistrel::InputMouseUp(vistrel::MouseButton::Left, Screen(page)); }
    // Hover, press, move in steps to the end, release; the clock moves on so that presses never
    // pair into double clicks.
    void Drag(CPoint from, CPoint to, bool ctrl = false)
    {
        if (ctrl)
            vistrel::InputKeyDown(VK_CONTROL);
        Move(from);
        Down(from);
        if (to != from) {
            Move(from + CPoint((to.x - from.x) / 2, (to.y - from.y) / 2));
            Move(to);
        }
        Up(to);
        if (ctrl)
            vistrel::InputKeyUp(VK_CONTROL);
        vistrel::PumpMessages();
        backend->AdvanceClock(1000);
    }
    void Click(CPoint p, bool ctrl = false) { Drag(p, p, ctrl); }
    // A command through the frame, as a menu or the toolbar sends it.
    void Command(UINT id) { SendFrameCommand(Frame(), id); }
    // A key pressed and let go with modifiers held.
    void Key(std::vector<UINT> mods, UINT vk, UINT ch = 0)
    {
        for (UINT m : mods)
            vistrel::InputKeyDown(m);
        vistrel::InputKeyDown(vk, ch);
        vistrel::InputKeyUp(vk);
        for (UINT m : mods)
            vistrel::InputKeyUp(m);
        vistrel::PumpMessages();
    }
    // The drawing of the drag benchmark with the given number of objects, written into dir as XML
    // and opened: groups of sixteen, each of four connectors glued to the eight labelled shapes
    // after them, then three text boxes and a rectangle.
    bool OpenDragDrawing(doc_test::TempDir& dir, int objects)
    {
        const std::string path = dir.File("flowchart.xml");
        doc_test::WriteText(path, bench::MakeDragDrawing(objects).xml);
        return Doc()->OnOpenDocument(path.c_str());
    }
    // The shapes selected in order, gathered into one multiple selection when there are several.
    void SelectShapes(const std::vector<CBaseObj*>& shapes)
    {
        View()->DeselectAll();
        for (size_t i = 0; i < shapes.size(); ++i)
            View()->Select(shapes[i], i > 0);
        if (shapes.size() > 1)
            View()->BuildMultiSelection(FALSE);
    }
    // The name of the step Undo would take back.
    std::string LastStep() { return Doc()->GetUndoStack().GetUndoName().GetString(); }
    size_t Steps() { return Doc()->GetUndoStack().GetUndoList().size(); }
    std::vector<CBaseObj*> Shapes() { return Doc()->GetShapeList(); }
    std::vector<CBaseObj*> Members()
    {
        std::vector<CBaseObj*> out;
        auto sel = View()->GetSelection();
        if (sel.size() == 1 && sel[0]->TypeCode == TYPE_MULSEL)
            for (CBaseObj* m : static_cast<CMulSelObj*>(sel[0])->GetMembers())
                out.push_back(m);
        return out;
    }

    CVectorRect* a = nullptr;
    CVectorRect* b = nullptr;
};
