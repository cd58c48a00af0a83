#pragma once
// The template bar docked on the left of the frame (dialog 151): a side bar with one folder per
// shape library, every folder showing the one gallery of the selected library's icons and names.
// The libraries come from Config.xml in the system folder and from the libraries built into the
// control, which automation loads and unloads. Config.xml and library files are only read.

#include "editor/outbar_ctrl.h"
#include "editor/qm_list_ctrl.h"
#include "platform/base/cstring.h"
#include "platform/win/dialog_bar.h"
#include "platform/win/image_list.h"

#include <map>
#include <memory>
#include <string>

class CMainFrame;
class CLibraryFile;

class CTemplateBar : public CDialogBar {
    DECLARE_DYNAMIC(CTemplateBar)

public:
    static constexpr UINT IDD = 151;
    static constexpr UINT kControlId = 59402;
    // Posted to itself once the window exists: the libraries are listed then.
    static constexpr UINT kLoadLibraryListMessage = WM_USER + 1;
    static constexpr UINT kOutBarId = 32800;
    static constexpr UINT kGalleryId = 32801;
    static constexpr DWORD kOutBarStyle = 252;
    // The small picture every gallery item shares.
    static constexpr UINT kSmallItemBitmap = 155;
    // The numbers of libraries built into the control that drawings and scripts have used from the
    // first; each is extracted to the bar's private folder when LoadTemplate first asks for it.
    static constexpr int kBuiltInLibraries[] = {3005, 241, 3007};

    struct LibraryEntry {
        int folder = 0;
        int id = 0;
        CString path;
        CString name;
    };

    CTemplateBar();
    ~CTemplateBar() override;
    CTemplateBar(const CTemplateBar&) = delete;
    CTemplateBar& operator=(const CTemplateBar&) = delete;

    void LoadLibraryList();
    // The folder index of the new folder; -1 when a library of that path or id is in the bar
    // already, or when the library cannot be read (reported, nothing changed).
    int AddLibrary(CString path, const CString& name, BOOL bLoad, int id);
    BOOL IsLibraryLoaded(CString path) const;
    // Loads the library of an id into the gallery; FALSE, reported and with nothing changed, when
    // it cannot be read.
    BOOL OpenLibrary(int id);
    // The gallery's items for the current library; their pictures are decoded and added to the
    // image lists only when the gallery first paints or starts a drag.
    void FillGallery();
    BOOL LoadTemplateLibrary(int id, const CString& name);
    void UnloadTemplateLibrary(int id);
    void RemoveLibraryFolder(int folder);
    int GetCurrentLibraryId();
    CString GetLibraryPath(int id) const;
    CString GetLibraryName(int id) const;
    // The side bar's notification; the result goes back to it.
    LRESULT OnOutBarNotify(int code, const OutBarNotifyInfo* info);

    // The file a built-in library is extracted to; empty until the private folder has been made,
    // at the first extraction.
    CString BuiltInLibraryPath(int id) const;
    const std::string& GetTempFolder() const { return m_strTempFolder; }
    const std::map<int, LibraryEntry>& GetLibraries() const { return m_libraries; }
    CLibraryFile* GetCurrentLibrary() const { return m_pLibrary; }
    int GetCurrentId() const { return m_nCurrentId; }
    CKVOutBarCtrl& GetOutBar() { return m_wndOutBar; }
    CQmListCtrl& GetGallery() { return m_wndGallery; }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    CQmListCtrl m_wndGallery;
    CLibraryFile* m_pLibrary = nullptr;
    std::map<int, LibraryEntry> m_libraries;
    CKVOutBarCtrl m_wndOutBar;
    BOOL m_bDestroying = FALSE;
    CMainFrame* m_pFrame = nullptr;
    int m_nCurrentId = 0;
    std::string m_strTempFolder; // ends in a separator; empty when it could not be made
    std::unique_ptr<CImageList> m_pLargeImages, m_pSmallImages;
    // The id whose library AddLibrary has just read into m_pLibrary, so that the selection of its
    // new folder does not read it again; 0 outside AddLibrary.
    int m_nFreshId = 0;

private:
    void MakeTempFolder();
    void ExtractLibraryResource(int id);
    // The current library's icons added to the gallery's image lists.
    void FillGalleryPictures();
    // The library at path named name, or null after the error was reported.
    std::unique_ptr<CLibraryFile> ReadLibrary(const CString& path, const CString& name);
    void FitOutBar();
    // Config.xml's path of a library under the system folder, found whatever its letter case.
    static CString ResolveLibraryPath(const std::string& system, const CString& relative);
};
