/*
 * Loads, saves and frees a shape library, with Serialize driving both directions through the
 * archive in the same order. Loading starts from an emptied library and empties it again on an
 * exception, while an over-long icon block just ends it early. Icons keep their raw block and
 * decode it on demand; a picture is encoded at saving only where there is no block.
 */
#include "document/library_file.h"

#include "common/image_encoders.h"
#include "shapes/base_obj.h"

IMPLEMENT_SERIAL(CLibraryFile, CObject, 0)

CLibraryFile::~CLibraryFile()
{
    Clear();
}

void CLibraryFile::Clear()
{
    m_Images.clear();
    m_Names.clear();
    m_Strings.clear();
    // The list holds plain pointers, so each shape is taken off first and then deleted; the list
    // never points at a freed one.
    while (!m_Templates.IsEmpty())
        delete m_Templates.RemoveHead();
}

CBaseObj* CLibraryFile::GetItem(int index) const
{
    if (index < 0 || index >= m_Templates.GetCount())
        return nullptr;
    POSITION pos = m_Templates.FindIndex(index);
    return pos ? m_Templates.GetAt(pos) : nullptr;
}

Gdiplus::Bitmap* CLibraryFile::Icon::Picture() const
{
    if (!decoded_) {
        // Set before the attempt, so a block that fails to decode is not tried again at each call.
        decoded_ = true;
        if (!block.empty()) {
            picture_.reset(Gdiplus::Bitmap::FromStream(block, false));
            // FromStream can return an object in a failed state; dropping it leaves callers only
            // null to test for.
            if (picture_ && picture_->GetLastStatus() != Gdiplus::Ok)
                picture_.reset();
        }
    }
    return picture_.get();
}

void CLibraryFile::Icon::SetPicture(std::unique_ptr<Gdiplus::Bitmap> picture)
{
    picture_ = std::move(picture);
    // Keeps Picture from replacing the given picture with one decoded from the block.
    decoded_ = true;
}

void CLibraryFile::ReadImages(CArchive& ar, bool* complete)
{
    DWORD count = 0;
    ar >> count;
    // Every image brings at least its four-byte length.
    ar.CheckCount(count, 4);
    for (DWORD i = 0; i < count; ++i) {
        DWORD length = 0;
        ar >> length;
        Icon icon;
        if (length > 0) {
            // A block longer than what is left cannot be streamed: the loading ends here.
            if (length > ar.GetBytesLeft()) {
                *complete = false;
                return;
            }
            icon.block.resize(length);
            ar.Read(icon.block.data(), length);
        }
        // An icon of length 0 is added too, so the later ones keep their index.
        m_Images.push_back(std::move(icon));
    }
}

void CLibraryFile::WriteImages(CArchive& ar) const
{
    ar << DWORD(m_Images.size());
    for (const Icon& icon : m_Images) {
        std::vector<uint8_t> bytes(icon.block.begin(), icon.block.end());
        // With no block there is nothing to decode, so this finds only a picture given through
        // SetPicture. If encoding fails, length 0 is written and the icon reads back as missing.
        Gdiplus::Bitmap* picture = bytes.empty() ? icon.Picture() : nullptr;
        if (picture) {
            vistrel::CLSID bmp{};
            if (FindEncoderClsid("image/bmp", &bmp) < 0 || picture->Save(bytes, &bmp) != Gdiplus::Ok)
                bytes.clear();
        }
        ar << DWORD(bytes.size());
        if (!bytes.empty())
            ar.Write(bytes.data(), UINT(bytes.size()));
    }
}

void CLibraryFile::ReadStrings(CArchive& ar, std::vector<CString>& list)
{
    const DWORD count = ar.ReadCount();
    // Every string brings at least its one-byte length.
    ar.CheckCount(count, 1);
    // Reserved only after CheckCount, so a false count cannot ask for huge memory.
    list.reserve(count);
    for (DWORD i = 0; i < count; ++i)
        list.push_back(ar.ReadString());
}

void CLibraryFile::WriteStrings(CArchive& ar, const std::vector<CString>& list)
{
    ar.WriteCount(DWORD(list.size()));
    for (const CString& s : list)
        ar << s;
}

void CLibraryFile::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << m_Name;
        WriteImages(ar);
        WriteStrings(ar, m_Names);
        WriteStrings(ar, m_Strings);
        m_Templates.Serialize(ar);
        return;
    }
    Clear();
    try {
        // Name and image count; 2. the icons.
        ar >> m_Name;
        bool complete = true;
        ReadImages(ar, &complete);
        if (!complete)
            return;
        // The two string lists and the templates, each made by its class name (shapes only).
        ReadStrings(ar, m_Names);
        ReadStrings(ar, m_Strings);
        m_Templates.Serialize(ar);
    } catch (...) {
        // Frees what was read before the failure; the caller still gets the exception.
        Clear();
        throw;
    }
}
