/*
 * Changes the ordered list and the index together, so that an index entry keeps a shape's first
 * position and its count.
 */
#include "editor/selection_list.h"

#include "shapes/base_obj.h"

CBaseObj* CSelectionList::GetHead() const
{
    return m_list.GetHead();
}

CBaseObj* CSelectionList::GetTail() const
{
    return m_list.GetTail();
}

CBaseObj* CSelectionList::GetNext(POSITION& pos) const
{
    return m_list.GetNext(pos);
}

POSITION CSelectionList::Find(const CBaseObj* shape) const
{
    const auto it = m_index.find(shape);
    return it == m_index.end() ? nullptr : it->second.first;
}

POSITION CSelectionList::AddTail(CBaseObj* shape)
{
    const POSITION pos = m_list.AddTail(shape);
    Entry& entry = m_index[shape];
    // A repeated shape lands behind its earlier places, so only the first listing sets the
    // position.
    if (entry.count++ == 0)
        entry.first = pos;
    return pos;
}

void CSelectionList::RemoveAt(POSITION pos)
{
    // Read before the removal, which ends the use of pos.
    const CBaseObj* shape = m_list.GetAt(pos);
    const auto it = m_index.find(shape);
    m_list.RemoveAt(pos);
    if (it == m_index.end())
        return;
    Entry& entry = it->second;
    // With A, B, A listed, removing the first A leaves a count of 1.
    if (--entry.count == 0) {
        m_index.erase(it);
        return;
    }
    // A shape listed more than once: its first place is now the next one that holds it.
    if (entry.first == pos)
        entry.first = m_list.Find(shape);
}

void CSelectionList::RemoveAll()
{
    m_list.RemoveAll();
    m_index.clear();
}
