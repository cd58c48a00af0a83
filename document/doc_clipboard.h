#pragma once
// Shapes through the system clipboard. Each document owns one manager: a copy puts the view's
// selection on the clipboard in the registered format "Lumaplan" (an object archive of the
// selection list) and as a bitmap of the first selected shape, scaled down to a bounded size when
// the shape is large; a paste adds the copied shapes again, 40 page pixels further right and down
// with every paste since the last copy.

#include "platform/afx/archive.h"
#include "platform/afx/object.h"
#include "platform/win/clipboard.h"

#include <cstdint>

class CKanvoDoc;
class IKanvoView;

class CDocClipboard : public CObject {
public:
    // The name under which the own format is registered.
    static constexpr const char* kFormatName = "Lumaplan";
    // How far each paste of the own format lies from the one before, in page pixels.
    static constexpr float kPasteOffset = 40.0f;
    // Bounds of the copy's bitmap: a first selected shape whose picture at the view's zoom would be
    // wider or higher than kMaxPictureSide pixels, or hold more than kMaxPicturePixels, is drawn
    // smaller in its own proportions. Its memory then stays within 16 MiB at four bytes a pixel
    // (the selection of shapes far apart covers all the space between them).
    static constexpr int kMaxPictureSide = 4096;
    static constexpr int64_t kMaxPicturePixels = int64_t(1) << 22;

    CDocClipboard() = default;
    CDocClipboard(const CDocClipboard&) = delete;
    CDocClipboard& operator=(const CDocClipboard&) = delete;

    // TRUE for the registered id of the own format and for CF_BITMAP.
    BOOL IsFormatSupported(UINT format);
    // Puts the view's selection on the clipboard, replacing what it held; with nothing selected,
    // or when no archive could be written, the clipboard keeps its contents.
    void Copy();
    // Copy, then every selected shape deleted and the view repainted.
    void Cut();
    // Clears the selection and adds what the clipboard holds in the own format, selected. Data in
    // the own format that does not read as a list of shapes raises the archive exception and
    // leaves the document as the cleared selection left it.
    void Paste();
    // TRUE when the clipboard offers the own format or a bitmap.
    BOOL CanPaste();
    // TRUE when the view's selection list is not empty.
    BOOL HasSelection();
    // Embeds the one local file that the clipboard offers as a file list, at the page point
    // (x, y), selected. Anything else shows the creation failure message and changes nothing.
    void PasteOleObject(COleDataObject& data, int x, int y);
    // Storing: the view's selection list as an object list. Loading: the list read, then its first
    // entry pasted.
    void SerializeSelection(CArchive& ar);

    // Pastes of the own format into this document since the last copy made from it.
    int PasteCount = 0;
    // The id under which the own format was registered at the last copy.
    UINT FormatId = 0xFFFFFFFF;
    // The owning document; not owned.
    CKanvoDoc* Document = nullptr;

private:
    void LoadSelection(CArchive& ar);
    void PasteBitmap(COleDataObject& data, IKanvoView* view);
};

// The data source of one copy; the clipboard owns it once the copy put it there.
class CDrawDataSource : public COleDataSource {
public:
    explicit CDrawDataSource(CDocClipboard* owner) : m_owner(owner) {}
    // Copy fills the cache with everything; this answers only delayed requests, which never come
    // from a copy: an empty block for the two formats of the manager, FALSE for any other.
    BOOL OnRenderGlobalData(LPFORMATETC lpFormatEtc, HGLOBAL* phGlobal) override;

private:
    CDocClipboard* m_owner;
};
