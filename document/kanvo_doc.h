#pragma once
// The drawing document: every shape of the drawing in one list in ascending z order, the page
// record, the guidelines and the undo stack. Everything that edits the drawing goes through it;
// shapes reach it, and through it the view, by the services they declare.

#include "document/doc_clipboard.h"
#include "document/guideline_obj.h"
#include "document/page_info.h"
#include "document/shape_id_index.h"
#include "document/undo_document.h"
#include "platform/afx/oblist.h"
#include "platform/base/releasable_allocator.h"
#include "platform/win/doc_view.h"
#include "shapes/kanvo_services.h"

#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

class CBaseObj;
class CDC;
class CLibraryFile;
class CUndoStack;
class CXmlNavigator;

// The horizontal (cx) and vertical (cy) pixels per inch of the display.
CSize GetScreenDpi();

class CKanvoDoc : public CDocument, public IKanvoDoc, public IUndoDocument {
    DECLARE_DYNCREATE(CKanvoDoc)

public:
    using ShapeList = CTypedPtrList<CObList, CBaseObj*>;
    using GuidelineList = CTypedPtrList<CObList, CGuidelineObj*>;

    // The largest scroll size a page extent gives, in each direction: room for the view's own
    // arithmetic on it without overflowing an int.
    static constexpr int kMaxScrollExtent = 1 << 28;

    // A new document has the default page at the A4 portrait size.
    CKanvoDoc();
    ~CKanvoDoc() override;
    CKanvoDoc(const CKanvoDoc&) = delete;
    CKanvoDoc& operator=(const CKanvoDoc&) = delete;

    // The first view of the document that is an editing view, or null.
    IKanvoView* GetView() override;

    CObList& GetObjects() { return m_objects; }
    CObList& GetGuidelines() { return m_guidelines; }
    CUndoStack& GetUndoStack() { return *m_undoStack; }
    CDocClipboard& GetClipboard() { return m_clipboard; }

    // The first top-level shape with the id; members of groups are not searched.
    CBaseObj* FindObjectById(int id);
    // The first shape with the id, looking into groups and multiple selections; never a group.
    CBaseObj* FindObjectByIdDeep(int id) override;

    // Without a position: the shape takes the place of its z value (a new one gets the next
    // value); with one: it is inserted before it as it stands. The document owns it.
    void AddObject(CBaseObj* shape) override { AddObject(shape, nullptr); }
    void AddObject(CBaseObj* shape, POSITION position);
    // Through a ZOrderRun: shapes that belong one after another near the tail are placed without a
    // walk from the head.
    void AddObjects(const std::vector<CBaseObj*>& shapes) override;

    // Adds shapes one after another exactly as AddObject without a position does, for a reader
    // that fills the list. While the list is in ascending z order (no NaN, no null entry) the
    // place is searched from the tail, which finds the same place as the search from the head;
    // the order is checked when the run starts and again whenever the list's count or tail
    // changed between two additions, never assumed.
    class ZOrderRun {
    public:
        explicit ZOrderRun(CKanvoDoc& doc) : m_doc(doc) {}
        void Add(CBaseObj* shape);

    private:
        CKanvoDoc& m_doc;
        bool m_inOrder = false;
        int m_count = -1;
        const CObject* m_tail = nullptr;
    };

    // Whether every entry is a shape and the z values never decrease, none of them NaN.
    bool IsInZOrder() const;
    // Gives the shapes z values in list order from 1.0 (a group numbers itself, then its
    // members), so that a shape put back by its z value returns to where it is drawn now.
    void RenumberShapes();
    void AddAndSelectObject(CBaseObj* shape);
    // Unlinks the shape (not deleted) and drops it from the view's selection.
    void RemoveObject(CBaseObj* shape) override;
    // RemoveObject for each of the shapes, with one walk over the list for all of them.
    void RemoveObjects(const std::vector<CBaseObj*>& shapes);
    // Drops the shape from the view's selection, then deletes it if it is in the list.
    void DeleteShape(CBaseObj* shape);
    // Deletes every shape; neither marks the document modified nor touches the view.
    void DeleteAllShapes();
    // The embedded files of the document's shapes, not owned by the list: each item goes with its
    // shape, which releases it.
    void AddItem(CEmbeddedFileItem* item) override;
    void RemoveItem(CEmbeddedFileItem* item) override;
    const std::vector<CEmbeddedFileItem*>& GetItems() const { return m_items; }
    // Deletes every item; their shapes stay, without an item.
    void DeleteAllItems();
    // Takes back every private copy of an embedded file that changed on disk (the view got the
    // focus back). TRUE when one came back.
    BOOL TakeBackChangedItems();
    void SetDocumentModified() override { SetModifiedFlag(TRUE); }
    void AddGuideline(CGuidelineObj* guideline);
    void DeleteGuideline(CGuidelineObj* guideline);

    // Every shape back to front; with interactive set (and no text edited in place) with marks.
    // Without it the drawing as printed: shapes without marks, and none of the editing aids
    // that stand in the list (the region tool's frame).
    // On the screen, shapes wholly outside area (logical units; without it, the context's clip
    // box) are passed over.
    void DrawAllShapes(CDC* dc, IKanvoView* view, BOOL interactive, const CRect* area = nullptr);
    // False for a shape that is an editing aid, drawn on the screen only (the region tool's
    // frame with its veil): printed pages and pictures leave it out.
    static bool IsPrintedShape(CBaseObj* shape);

    Gdiplus::PointF SnapToGuidelines(float x, float y) override;
    // Zoomed page plus margins: the whole canvas.
    Gdiplus::SizeF GetPageExtent() override;
    Gdiplus::SizeF GetZoomedPageSize();
    // The page extent as integer scroll sizes, each within 0 and kMaxScrollExtent.
    CSize GetScrollExtent();
    void UpdatePageRects() { m_PageInfo.UpdatePageRects(); }
    // The page size from the paper code at the screen's resolution, then the page rectangles.
    void ComputePageSize() override;

    // Rescales every shape of the list from one zoom to another: sizes by the ratio of the two,
    // centres about the left and top margins, with their labels and shadow offsets. The page
    // record's zoom of the last rescale becomes toZoom.
    void ScaleWithLabels(const std::vector<CBaseObj*>& shapes, float fromZoom, float toZoom);
    void ScaleWithLabels(float fromZoom, float toZoom) { ScaleWithLabels(GetShapeList(), fromZoom, toZoom); }

    // The archive: colour-scheme name, page record, shapes, guidelines.
    void Serialize(CArchive& ar) override;
    BOOL OnNewDocument() override;
    // Reads an archive or an XML text by the file name. FALSE when the file cannot be read: the
    // drawing, its page record, selection, undo steps, path name and modified flag are then as
    // they were. An archive that cannot be read whole is reported as damaged.
    BOOL OnOpenDocument(LPCTSTR path) override;
    // A new document read from an XML text, as OnNewDocument followed by ReadXmlDocument makes it
    // (no path name, the base step "New", modified), its base step holding what was read. FALSE
    // for a text that does not read, with the drawing as OnOpenDocument leaves it.
    BOOL ReadXmlAsNewDocument(const char* text);
    // Writes an archive or an XML text by the file name, through a temporary file beside it that
    // replaces the old one only once it is complete. FALSE when nothing was saved.
    BOOL SaveDocument(LPCTSTR path);
    // The class library's save: the archive, whatever the name, through a temporary file beside
    // it; the document is then unmodified. FALSE when nothing was saved.
    BOOL OnSaveDocument(LPCTSTR path) override;

    // Asks for a file name and a format and writes the archive, the XML text or a picture of the
    // page at 100 % (the zoom comes back afterwards). Path name and modified flag stay. A file that
    // cannot be written raises the file exception, with the old file kept.
    void SaveAs();
    // A picture of the page as the view renders it for the printer's paper, in the format of the
    // first of ".bmp", ".jpg", ".gif", ".tif", ".png" that the path holds (exact case). FALSE
    // when the path names none, without a view, or when encoding or writing failed (the old file
    // is then kept).
    BOOL SavePicture(LPCTSTR path);
    // The page as a PNG picture and an HTML page showing it with an image map: one rectangle per
    // top-level shape with a hyperlink ("href,alt"), front to back, so that a browser sends a
    // click on overlapping shapes to the front one. Both files are base + ".png" and base + ".htm"
    // under a unique base name "kv..." in the scratch folder; the base path comes back, empty
    // when no name could be had. The page is written even when the picture fails; a page that
    // cannot be written raises the file exception.
    CString ExportHtml();

    // Web transfer. The web folder is a private folder inside the scratch folder, made on first
    // use (empty when it cannot be made).
    static std::string WebFolder();
    // Downloads the URL's last part ("...kvd..." an archive, else "...xml..." XML text) into the
    // web folder and opens it. FALSE when the download fails or the file does not open.
    BOOL OpenWebFile(CString url);
    // Writes the drawing in form type (0 archive, 1 XML, 2 to 6 BMP, JPEG, GIF, TIFF, PNG, 7 the
    // ZIP package) under "KV_" and the local time in the web folder and uploads it. FALSE for
    // another type, a failed write (nothing is sent) or a failed upload.
    BOOL SaveWebFile(CString url, long type);
    // POSTs the file's bytes; FALSE when it cannot be sent, the status is 400 or more, or the
    // reply reports the failure code.
    BOOL HttpUploadFile(CString url, CString localPath);
    // Up to three downloads of the URL into the local path, each afresh; the local file is
    // replaced only by a complete download.
    BOOL HttpDownloadFile(CString url, CString localPath);
    BOOL FTPUploadFile(CString url, CString localPath, CString userName, CString password);
    BOOL FTPDownloadFile(CString url, CString localPath, CString userName, CString password);
    // The ZIP package of a page: base + ".png" and ".htm" exist; the archive is written to
    // base + ".kvd" and the three go into base + ".zip", whose path comes back. FALSE, with the
    // message "Create colorize zip failed!" for a package that cannot be made.
    BOOL PackWebPage(const std::string& base, std::string* zipPath);

    // A copy of item `item` of the library that Config.xml in the system directory lists under
    // the id (ignoring letter case), for this document, its TemplateInfo "id,item"; null when
    // the configuration, the library or the item is not there.
    CBaseObj* LoadTemplateShape(const CString& libraryId, int item) override;
    // While one lives, LoadTemplateShape reads Config.xml and each library once and keeps them;
    // an XML document read holds one. Nested scopes share the outermost one's store.
    class TemplateCacheScope {
    public:
        explicit TemplateCacheScope(CKanvoDoc& doc);
        ~TemplateCacheScope();
        TemplateCacheScope(const TemplateCacheScope&) = delete;
        TemplateCacheScope& operator=(const TemplateCacheScope&) = delete;

    private:
        CKanvoDoc& m_doc;
        bool m_owner = false;
    };

    // The XML document; the geometry is written as it is at zoom 1.0. Throws the damaged-file
    // error when that geometry breaks the rule for numbers of files.
    CString WriteXmlDocument();
    // The XML document in memory; FALSE, with nothing written, for a drawing whose file its own
    // reader would refuse.
    BOOL XmlBytes(std::string* bytes);
    // Whether every number of every record of the shapes keeps the rule for numbers of files
    // (platform/afx/file_numbers.h), that is whether their archive, their undo snapshot and the
    // document read from their XML can be read back: the records are written to a scratch archive,
    // whose writer refuses what its reader would.
    BOOL ShapesKeepNumberRule(CObList& shapes);
    // Whether every shape keeps the rule after a rescale between the two zooms; the shapes stay as
    // they are.
    BOOL CanRescale(float fromZoom, float toZoom);
    // Whether the drawing keeps the rule both as held (its archive and undo snapshots) and at zoom
    // 1.0, as its XML holds it.
    BOOL DrawingKeepsNumberRule();
    // Runs an edit of the shapes. When it leaves a drawing that breaks that rule, the shapes
    // and the page record are put back as they were before it (the view's selection with them) and
    // FALSE is returned.
    BOOL EditWithinNumberRule(const std::function<void()>& edit);
    // Reads an XML document into this one, bringing the geometry to the zoom in force. FALSE
    // for text that is not well-formed or holds a number that breaks the rule for numbers read
    // from files (platform/afx/file_numbers.h).
    BOOL ReadXmlDocument(const char* text);
    // The same for text the reader takes over rather than copies; the pages of a large one are
    // given back as its shapes are read.
    BOOL ReadXmlDocument(vistrel::ReleasableString&& text);
    static CString ColorToHex(DWORD colorWord);
    static DWORD HexToColor(const char* text);

    // Services for shapes.
    std::vector<CBaseObj*> GetShapeList() override;
    bool IsGridSnapOn() override;
    bool IsGuidelineSnapOn() override;
    float GetZoom() override { return m_PageInfo.Zoom; }
    Gdiplus::RectF GetPageRect() override
    {
        const PAGERECTF& r = m_PageInfo.PageRect;
        return Gdiplus::RectF(r.X, r.Y, r.Width, r.Height);
    }
    float GetLastRescaleZoom() override { return m_PageInfo.LastZoom; }
    void AddActionById(UINT stringId) override;
    BOOL IsSnapshotArchive(const CArchive& ar) override;

    // The undo stack's side.
    void WriteUndoSnapshot(CArchive& ar) override;
    // Cut after the shape count and after each top-level shape's record.
    void WriteUndoSnapshot(CArchive& ar, SnapshotCutter* cutter) override;
    // A snapshot that cannot be read leaves the shapes and the page record as they were.
    void ReadUndoSnapshot(CArchive& ar) override;
    // Not with embedded files, whose items go with the shapes that a whole read replaces.
    BOOL RestoreUndoChunks(const CUndoAction& action, const std::vector<int>& keep, DWORD keptShapes) override;
    void SetModifiedFlag(BOOL modified = TRUE) override { CDocument::SetModifiedFlag(modified); }
    void RepaintView(BOOL erase) override;
    void SetViewZoom(float zoom, int zoomBoxIndex) override;
    BOOL SelectZoomBoxEntry(int index) override;
    void UpdatePageDisplay() override;
    BOOL RepaintRulers() override;
    void ShowMessage(const char* text) override;

    // The string ids of the undo steps that shapes recorded, oldest first.
    const std::vector<UINT>& RecordedActions() const { return m_recordedActions; }

    void OnFileNew();

    PAGEINFO m_PageInfo;
    CString m_ColorSchemeName;

    DECLARE_MESSAGE_MAP()

private:
    // What GetView cast for each of the document's views, by place in the list, address and type:
    // shapes ask for the view at every step, and the cast across the view's bases costs far more
    // than the check. One entry per view, so that views that are not editing views (the editing
    // view need not come first) are not cast again at every call either.
    struct ViewCast {
        const CView* view = nullptr;
        const std::type_info* type = nullptr;
        IKanvoView* editing = nullptr;
    };
    std::vector<ViewCast> m_viewCasts;
    // The steps of ReadXmlDocument after parsing; throws the damaged-file error.
    BOOL ReadXmlContent(CXmlNavigator& nav);
    // Shapes read from an archive or an undo snapshot hold the stored repaint rectangle, which
    // takes in their labels' reserved rectangles at the page origin; each gets again the one
    // that what it draws gives it, so that a repaint of a small area draws only what lies there.
    static void RecomputeReadRepaintRects(const std::vector<CBaseObj*>& shapes);
    // Shapes, guidelines and the colour-scheme name gone, the page at its defaults with the
    // zoom kept.
    void ClearContents();
    // AddObject's placement; inZOrder says that the list is in ascending z order.
    void PlaceObject(CBaseObj* shape, POSITION position, bool inZOrder);
    void DeleteAllGuidelines();
    // The drawing taken out of the document while a file is read in its place, given back
    // unless the read succeeds (kanvo_doc_file.cpp).
    class DrawingHold;
    // What a new document's page shows: grid tile, scroll sizes and a repaint.
    void ShowNewPage();
    // Reads the archive into the emptied document; FALSE, after the damaged-file message for an
    // archive that does not read whole, when it cannot be read.
    BOOL OpenArchive(const char* path);
    // An opened drawing has nothing selected: the shapes lose the selection marks they were
    // saved with, and a multiple selection saved in an archive gives its members back.
    void ClearSavedSelection(const std::vector<CBaseObj*>& shapes);
    // The archive in memory; FALSE when writing it failed.
    BOOL ArchiveBytes(std::string* bytes);
    // A new document read from an XML file (ReadXmlAsNewDocument's result), as OpenWebFile
    // opens one.
    BOOL OpenXml(const char* path);
    // Reads an XML file into the emptied document, with the steps that each loaded shape and the
    // view take after it.
    BOOL ReadXmlFile(const char* path);
    // A new document made by read (an XML reader of the emptied document), kept only when read
    // answers TRUE.
    BOOL ReadAsNewDocument(const std::function<BOOL()>& read);
    // The library file of Config.xml's entry for the id; empty when there is none.
    std::string FindLibraryPath(const CString& libraryId);
    // The library read from the file, or null.
    std::unique_ptr<CLibraryFile> LoadLibrary(const std::string& path);
    // The ZIP package of SaveWebFile; path becomes the package's.
    BOOL WriteWebPackage(std::string* path);
    // The page without its margins at 100 % encoded as the MIME type says; FALSE when no picture
    // could be made or encoded.
    BOOL SavePageAtFullSize(IKanvoView* view, const char* mimeType, std::string* bytes);
    // Fresh undo stack with its base step.
    void ResetUndo(const CString& baseStep);
    // The base step of a drawing just read from XML, made while the drawing it replaces and its
    // steps are still held; null, after the bad-file message, when it cannot be written.
    std::unique_ptr<CUndoAction> MakeXmlBaseStep(const CString& name);
    // Makes the first shape in list order whose selection bit is set the view's only selected one.
    void SelectFirstMarked(IKanvoView* view);
    // RestoreUndoChunks where the kept shapes keep their order and the last snapshot written
    // describes the list: the shapes not kept are taken out and the records read put in between,
    // without going over the rest. FALSE, with nothing changed, where it cannot be done so.
    bool RestoreUndoChunksInPlace(const CUndoAction& action, const std::vector<int>& keep, DWORD keptShapes,
                                  bool* restored);
    // Reads the step's shape records that keep does not keep (keep[i] < 0), in runs, then its page
    // record; onKept(i) is called for each kept record and onRead for each shape read, in record
    // order. False, after what was read so far, when a record numbers other than the shapes its
    // chunk holds (it cannot stand beside kept ones). Throws what reading throws.
    bool ReadUnkeptUndoRecords(const CUndoAction& action, const std::vector<int>& keep,
                               const std::function<void(size_t)>& onKept, const std::function<void(CBaseObj*)>& onRead);
    // Whether the shape is the view's multiple selection; its members then go into members.
    static bool GetSelectionMembers(CBaseObj* shape, std::vector<CBaseObj*>* members);

    GuidelineList m_guidelines;
    ShapeList m_objects;
    // Look-ups of m_objects by object id.
    ShapeIdIndex m_idIndex;
    // Held by pointer, so that this header need not bring in the stack and its snapshot chunks.
    std::unique_ptr<CUndoStack> m_undoStack;
    CDocClipboard m_clipboard;
    // The embedded files of the shapes, in the order they joined.
    std::vector<CEmbeddedFileItem*> m_items;
    // What the last snapshot written through a cutter found of each top-level shape, in list order:
    // where it stands in the list, whether it and the shapes in it were in the state an Undo brings
    // a kept shape to, and whether it was selected. It describes the list while the list's change
    // count is the one kept, so that an Undo that keeps the unchanged shapes reads the others into
    // their places without going over the rest (RestoreUndoChunksInPlace).
    struct WrittenShapes {
        uint64_t listChanges = 0;
        std::vector<POSITION> places;
        // One byte a shape, so that the threads that hash the shapes each write only their own.
        std::vector<uint8_t> settled;
        std::vector<uint8_t> selected;
    };
    WrittenShapes m_written;
    std::vector<UINT> m_recordedActions;
    struct TemplateCache;
    // Shared only so that its deleter stays with the source that completes the type.
    std::shared_ptr<TemplateCache> m_templateCache;
};
