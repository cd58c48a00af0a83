#pragma once
// The archive form of an owned list held as a vector: the class library's object list (a count,
// then each element as a class-tagged object). Loading replaces the vector only when the whole
// list was read; a list that fails to read deletes what it had read and leaves the vector as it was.

#include "platform/afx/archive.h"
#include "platform/afx/oblist.h"

#include <vector>

template <class T> void SerializeOwnedList(CArchive& ar, std::vector<T*>& items)
{
    CTypedPtrList<CObList, T*> list;
    if (ar.IsStoring()) {
        for (T* item : items)
            list.AddTail(item);
        try {
            list.Serialize(ar);
        } catch (...) {
            list.RemoveAll();
            throw;
        }
        list.RemoveAll();
        return;
    }
    list.Serialize(ar);
    for (T* item : items)
        delete item;
    items.clear();
    for (POSITION pos = list.GetHeadPosition(); pos;)
        items.push_back(list.GetNext(pos));
    list.RemoveAll();
}
