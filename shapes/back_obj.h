#pragma once
// The page background: an enhanced metafile from the background library folder played over the
// whole page behind every shape, on screen, in page pictures and in print. It names its metafile by
// a bare file name, looked up ignoring letter case; only the name is archived.

#include "platform/gfx/emf.h"
#include "shapes/extend_obj.h"

#include <memory>

class CBackObj : public CExtendObj {
    DECLARE_SERIAL(CBackObj)

public:
    CBackObj();
    ~CBackObj() override;

    // Overrides, in the order of the root interface.
    void Serialize(CArchive& ar) override;
    void HashOwnedState(vistrel::StateHasher& hasher) const override;
    CBaseObj* Clone(IKanvoDoc* document) override;
    void CopyTo(CBaseObj* dest, CBaseObj* src, IKanvoDoc* document) override;
    void DrawBody(CDC* ctx) override;
    void SetPosition(Gdiplus::PointF c, float w, float h, int subID) override;

    // Opens the metafile the file name names in the background folder; none when the name is not a
    // bare file name or names no readable metafile. The name is kept either way.
    void LoadMetafile();
    // Plays the metafile over (0, 0, cx, cy) in hundredths of an inch on a printer, else over the
    // page's corner and (cx, cy).
    void DrawPageBackground(CDC* ctx, int cx, int cy);

    const Gdiplus::EnhMetafile* GetMetafile() const { return Metafile.get(); }

    // The metafile's name in the background folder; "0.emf" stands for no background.
    CString FileName;

private:
    std::unique_ptr<Gdiplus::EnhMetafile> Metafile;
};

// The folders where background metafiles are looked up, in order (Libraries/BkGround beside the
// executable).
std::vector<std::string> BackgroundFolders();
