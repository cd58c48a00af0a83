#pragma once
// A shape library (".fcl"): its name, one icon per template, the templates' display names, a
// second list of strings it carries, and the template shapes. Read and written through the
// archive; the library owns its icons and shapes.

#include "platform/afx/object.h"
#include "platform/afx/oblist.h"
#include "platform/base/cstring.h"
#include "platform/gfx/gdiplus.h"

#include <memory>
#include <vector>

class CBaseObj;

class CLibraryFile : public CObject {
    DECLARE_SERIAL(CLibraryFile)

public:
    // One icon: the bytes of its block as read (written back unchanged) and its picture, decoded
    // from them only when first asked for, since most readers of a library never show its icons. A
    // missing icon keeps its place with neither.
    class Icon {
    public:
        std::vector<BYTE> block;
        // The picture given, else the one the block decodes to (decoded at the first call); null
        // for an empty block or one that does not decode.
        Gdiplus::Bitmap* Picture() const;
        // A picture of its own for an icon without a block (the block, if any, is written instead).
        void SetPicture(std::unique_ptr<Gdiplus::Bitmap> picture);
        // Whether the picture has been decoded (or given) yet.
        bool IsDecoded() const { return decoded_; }

    private:
        mutable std::unique_ptr<Gdiplus::Bitmap> picture_;
        mutable bool decoded_ = false;
    };

    CLibraryFile() = default;
    ~CLibraryFile() override;
    CLibraryFile(const CLibraryFile&) = delete;
    CLibraryFile& operator=(const CLibraryFile&) = delete;

    // Reading checks every count and length against the bytes left. An icon block longer than
    // what follows ends the loading there: the library keeps its name and the icons before it,
    // and has no strings and no templates. Anything else that does not read (a count past the
    // end, a template that is no shape, a cut-short record) throws the archive exception with the
    // library emptied.
    void Serialize(CArchive& ar) override;

    // The template at the zero-based index, or null; the library keeps it.
    CBaseObj* GetItem(int index) const;

    // Deletes every icon, string and template.
    void Clear();

    CString m_Name;
    std::vector<Icon> m_Images;
    std::vector<CString> m_Names;
    std::vector<CString> m_Strings;
    CTypedPtrList<CObList, CBaseObj*> m_Templates;

private:
    void ReadImages(CArchive& ar, bool* complete);
    void WriteImages(CArchive& ar) const;
    static void ReadStrings(CArchive& ar, std::vector<CString>& list);
    static void WriteStrings(CArchive& ar, const std::vector<CString>& list);
};
