#pragma once
// Archive round trips of the tests: what a store writes into a fresh archive, and a load over bytes.

#include "platform/afx/archive.h"
#include "platform/afx/file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace doc_test {

// The bytes store(ar) writes into a fresh archive bound to doc.
template <class F> std::vector<BYTE> Stored(F&& store, CDocument* doc = nullptr)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ar.m_pDocument = doc;
        store(ar);
        ar.Close();
    }
    return file.Detach();
}

// Runs load(ar) over the bytes, the archive bound to doc; gives the bytes left unread.
template <class F> uint64_t Loaded(const std::vector<BYTE>& bytes, F&& load, CDocument* doc = nullptr)
{
    CMemFile file(bytes.data(), UINT(bytes.size()));
    CArchive ar(&file, CArchive::load);
    ar.m_pDocument = doc;
    load(ar);
    return ar.GetBytesLeft();
}

// A record alone, as its Serialize writes it into a fresh archive.
template <class T> std::vector<BYTE> RecordOf(T& record)
{
    return Stored([&](CArchive& ar) { record.Serialize(ar); });
}

// Reads the record from the bytes by its Serialize; gives the bytes left unread.
template <class T> uint64_t ReadRecord(T& record, const std::vector<BYTE>& bytes, CDocument* doc = nullptr)
{
    return Loaded(
        bytes, [&](CArchive& ar) { record.Serialize(ar); }, doc);
}

// An object with its class tag, as a list of objects writes each.
inline std::vector<BYTE> ObjectRecordOf(const CObject* object)
{
    return Stored([&](CArchive& ar) { ar.WriteObject(object); });
}

// The object a tagged record stands for, read into doc as a list of objects reads each (a failure
// throws as the archive throws it); every byte is expected to be read.
inline std::unique_ptr<CObject> ReadObjectRecord(const std::vector<BYTE>& bytes, CDocument* doc = nullptr)
{
    std::unique_ptr<CObject> object;
    const uint64_t left = Loaded(
        bytes, [&](CArchive& ar) { object.reset(ar.ReadObject(nullptr)); }, doc);
    EXPECT_EQ(left, 0u) << "bytes left unread";
    return object;
}

} // namespace doc_test
