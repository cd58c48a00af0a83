#pragma once
// A stand-in for every dialog of the view's dialog seam: it records what each runner was given
// and answers OK or Cancel. On OK it edits as a user would (the edits below) and writes as the
// dialogs do: the style records by the view's Apply rule, text formats into the edited text, the
// protection bits, hyperlink fields and the chosen text format back to the caller. It frees the
// page picture it is handed, as the Full Screen dialog does. The seam is left as found.

#include "editor/dialog_runners.h"
#include "editor/kanvo_view.h"
#include "platform/win/gdi_objects.h"
#include "shapes/text_obj.h"

#include <string>
#include <vector>

class DialogStandIn {
public:
    DialogStandIn() : saved_(vistrel::GetDialogRunners())
    {
        vistrel::DialogRunners& r = vistrel::GetDialogRunners();
        r.line = [this](LINEINFO& line, CKanvoView& view) {
            Opened("line");
            given.line.CopyFrom(line);
            if (answer != IDOK)
                return answer;
            line.Width = chosenLineWidth;
            line.Color = chosenColor;
            view.ApplyLineRecord(line);
            return answer;
        };
        auto styles = [this](const char* name) {
            return [this, name](SHADOWINFO& shadow, REGIONINFO& fill, CKanvoView& view) {
                Opened(name);
                given.shadow.CopyFrom(shadow);
                given.fill.CopyFrom(fill);
                if (answer != IDOK)
                    return answer;
                fill.ForeColor = chosenColor;
                shadow.OffsetX = chosenShadowOffset;
                view.ApplyFillRecord(fill);
                view.ApplyShadowRecord(shadow);
                return answer;
            };
        };
        r.fillShadow = styles("fill");
        r.shadow = styles("shadow");
        r.text = [this](vistrel::TextDialogRequest& request) {
            Opened(request.mode == vistrel::TextDialogRequest::kCreate ? "text create" : "text edit");
            given.text.CopyFrom(*request.text);
            given.body = request.body;
            given.target = request.target;
            if (answer != IDOK)
                return answer;
            request.text->FontName = chosenFont;
            if (request.target) {
                request.target->TextInfo.CopyFrom(*request.text);
                request.target->Text = chosenText;
            }
            return answer;
        };
        r.protection = [this](DWORD& mask, CKanvoView&) {
            Opened("protection");
            given.mask = mask;
            if (answer == IDOK)
                mask = (mask | setBits) & ~clearBits;
            return answer;
        };
        r.pageSetup = [this](CKanvoDoc& doc, CKanvoView&) {
            Opened("page setup");
            given.document = &doc;
            return answer;
        };
        r.colorSchemes = [this](const CString& scheme, CKanvoView&) {
            Opened("color schemes");
            given.scheme = scheme;
            return answer;
        };
        r.hyperlink = [this](CString& href, CString& alt, CKanvoView&) {
            Opened("hyperlink");
            given.href = href;
            given.alt = alt;
            if (answer == IDOK) {
                href = chosenHref;
                alt = chosenAlt;
            }
            return answer;
        };
        r.fullScreen = [this](HBITMAP page, CKanvoView&) {
            Opened("full screen");
            given.page = page;
            // The dialog owns the picture.
            DeleteObject(page);
            return answer;
        };
        r.about = [this](bool plain, CKanvoView&) {
            Opened(plain ? "about plain" : "about");
            return answer;
        };
    }
    ~DialogStandIn() { vistrel::GetDialogRunners() = saved_; }
    DialogStandIn(const DialogStandIn&) = delete;
    DialogStandIn& operator=(const DialogStandIn&) = delete;

    // The dialogs run, in order.
    std::vector<std::string> opened;
    // What the last run of each was given.
    struct Given {
        LINEINFO line;
        SHADOWINFO shadow;
        REGIONINFO fill;
        TEXTINFO text;
        CString body;
        CTextObj* target = nullptr;
        DWORD mask = 0xDEAD;
        CKanvoDoc* document = nullptr;
        CString scheme{"unset"};
        CString href{"unset"};
        CString alt{"unset"};
        HBITMAP page = nullptr;
    } given;

    // The answer, and what OK writes.
    INT_PTR answer = IDOK;
    float chosenLineWidth = 7.0f;
    DWORD chosenColor = 0xFF123456;
    int chosenShadowOffset = 9;
    CString chosenFont{"Courier"};
    CString chosenText{"edited"};
    DWORD setBits = 0;
    DWORD clearBits = 0;
    CString chosenHref{"page.htm"};
    CString chosenAlt{"Next"};

private:
    void Opened(const char* name) { opened.emplace_back(name); }
    vistrel::DialogRunners saved_;
};

// Empties the seam for a test and puts it back afterwards.
class EmptyDialogSeam {
public:
    EmptyDialogSeam() : saved_(vistrel::GetDialogRunners()) { vistrel::GetDialogRunners() = {}; }
    ~EmptyDialogSeam() { vistrel::GetDialogRunners() = saved_; }
    EmptyDialogSeam(const EmptyDialogSeam&) = delete;
    EmptyDialogSeam& operator=(const EmptyDialogSeam&) = delete;

private:
    vistrel::DialogRunners saved_;
};
