#pragma once
// The embedded file in place of an OLE object: a file's bytes kept inside the drawing with its name
// and a presentation (the picture itself for a file our decoders read, else a document icon with
// the name under it). It opens in the desktop's application through a private copy, and a copy
// changed there is taken back. It belongs to the document's item list; its shape points to it.

#include "platform/afx/object.h"
#include "platform/base/cstring.h"
#include "platform/base/win_geometry.h"
#include "platform/com/ole_verbs.h"
#include "platform/gfx/gdiplus.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CDC;
class COleDrawObj;
class IKanvoDoc;

class CEmbeddedFileItem : public CObject {
    DECLARE_SERIAL(CEmbeddedFileItem)

public:
    CEmbeddedFileItem();
    // An item of the document for the shape; it joins the document's item list.
    CEmbeddedFileItem(IKanvoDoc* document, COleDrawObj* shape);
    // Leaves the document's item list and clears its shape's pointer.
    ~CEmbeddedFileItem() override;
    CEmbeddedFileItem(const CEmbeddedFileItem&) = delete;
    CEmbeddedFileItem& operator=(const CEmbeddedFileItem&) = delete;

    // The display name, N and the file's N bytes, P and the presentation's P bytes of PNG (0: the
    // icon). Reading checks N and P against the bytes left.
    void Serialize(CArchive& ar) override;

    // Joins a document's item list (leaving the one it was in).
    void Attach(IKanvoDoc* document, COleDrawObj* shape);

    // Takes a file: its bytes and its base name. FALSE, with nothing changed, when it cannot be
    // read as a regular file or is longer than the record's 32-bit length.
    BOOL CreateFromFile(const CString& path);
    // Takes bytes under a display name and makes their presentation.
    void SetContent(std::vector<uint8_t> bytes, const CString& name);
    // The same file, name and presentation as another item.
    BOOL CreateCloneFrom(const CEmbeddedFileItem* source);

    // The presentation's size in HIMETRIC at 96 pixels per inch; FALSE when it has none.
    BOOL GetExtent(CSize* size) const;
    // Draws the presentation into a page rectangle.
    void Draw(CDC* ctx, const CRect& r) const;

    // Hands a private copy (0600, in the scratch folder) to the desktop's application. A program,
    // script or launcher is refused with a message. FALSE when nothing was opened.
    BOOL DoVerb(int verb);
    // Takes back a copy that changed on disk since it was handed out: bytes, presentation, the
    // shape's extent, the document modified. TRUE when it took one.
    BOOL TakeBackChangedCopy();
    // Name, type and size in a message box.
    void ShowProperties() const;
    // Leaves the document and is freed.
    void Delete();

    // Whether the file is a program, script or desktop launcher: by its first bytes, by the name its
    // copy gets, or by the desktop's content type of both.
    bool IsRunnable() const;
    // A readable name of the file's type.
    CString GetTypeName() const;
    // The base name the private copy gets: no separators, controls or leading dots.
    std::string SafeCopyName() const;
    const std::string& GetCopyPath() const { return CopyPath; }
    bool HasPicture() const { return !PresentationBytes.empty(); }

    IKanvoDoc* Document = nullptr;
    COleDrawObj* Shape = nullptr;
    CString DisplayName;
    std::vector<uint8_t> FileBytes;
    // The presentation as PNG; empty for the icon. Bytes read that do not decode are kept.
    std::vector<uint8_t> PresentationBytes;

private:
    // The presentation made from the file: its picture, or none (the icon).
    void MakePresentation();
    // The picture shown, from PresentationBytes or the icon.
    void LoadPresentation();
    bool WriteCopy();

    std::unique_ptr<Gdiplus::Bitmap> Presentation;
    std::string CopyFolder;
    std::string CopyPath;
    // The copy's modification time (ns) and size when it was written or last looked at.
    int64_t CopyTime = 0;
    int64_t CopySize = -1;
};

// The container item of the system this format comes from. Its record holds that system's OLE
// data, whose layout and length are unknown, so nothing after it can be found: reading one fails
// with a message.
class CKanvoCntrItem : public CObject {
    DECLARE_SERIAL(CKanvoCntrItem)

public:
    void Serialize(CArchive& ar) override;
};
