#pragma once
// The view's selection list: the selected shapes in the order they were selected, with an index by
// shape, so that asking whether a shape is selected, or taking one out, does not walk the list.
// Selecting every shape of a large drawing one after another (Select All, a rubber band) then costs
// time in proportion to the shapes.

#include "platform/afx/oblist.h"

#include <unordered_map>

class CBaseObj;

class CSelectionList {
public:
    int GetCount() const { return m_list.GetCount(); }
    BOOL IsEmpty() const { return m_list.IsEmpty(); }
    // Head and tail of an empty list are null.
    CBaseObj* GetHead() const;
    CBaseObj* GetTail() const;
    POSITION GetHeadPosition() const { return m_list.GetHeadPosition(); }
    CBaseObj* GetNext(POSITION& pos) const;
    // The first position holding the shape; null when it is not listed.
    POSITION Find(const CBaseObj* shape) const;
    POSITION AddTail(CBaseObj* shape);
    void RemoveAt(POSITION pos);
    void RemoveAll();

    CTypedPtrList<CObList, CBaseObj*>::iterator begin() const { return m_list.begin(); }
    CTypedPtrList<CObList, CBaseObj*>::iterator end() const { return m_list.end(); }

private:
    // Where a shape is listed first, and how many times it is listed.
    struct Entry {
        POSITION first = nullptr;
        int count = 0;
    };
    CTypedPtrList<CObList, CBaseObj*> m_list;
    std::unordered_map<const CBaseObj*, Entry> m_index;
};
