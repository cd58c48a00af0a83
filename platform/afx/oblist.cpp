#include "platform/afx/oblist.h"

#include <utility>

IMPLEMENT_SERIAL(CObList, CObject, 0)

CObList::CObList(int) {}

CObList::~CObList()
{
    RemoveAll();
}

CObject*& CObList::GetHead()
{
    static CObject* none;
    none = nullptr;
    return m_head ? m_head->data : none;
}

CObject* CObList::GetHead() const
{
    return m_head ? m_head->data : nullptr;
}

CObject*& CObList::GetTail()
{
    static CObject* none;
    none = nullptr;
    return m_tail ? m_tail->data : none;
}

CObject* CObList::GetTail() const
{
    return m_tail ? m_tail->data : nullptr;
}

CObject* CObList::RemoveHead()
{
    if (!m_head)
        return nullptr;
    CObject* data = m_head->data;
    RemoveAt(Pos(m_head));
    return data;
}

CObject* CObList::RemoveTail()
{
    if (!m_tail)
        return nullptr;
    CObject* data = m_tail->data;
    RemoveAt(Pos(m_tail));
    return data;
}

POSITION CObList::AddHead(CObject* element)
{
    Node* n = new Node{m_head, nullptr, element};
    if (m_head)
        m_head->prev = n;
    else
        m_tail = n;
    m_head = n;
    ++m_count;
    ++m_changes;
    return Pos(n);
}

POSITION CObList::AddTail(CObject* element)
{
    return LinkTail(new Node{nullptr, m_tail, element});
}

POSITION CObList::LinkTail(Node* n)
{
    if (m_tail)
        m_tail->next = n;
    else
        m_head = n;
    m_tail = n;
    ++m_count;
    ++m_changes;
    return Pos(n);
}

void CObList::AddHead(CObList* list)
{
    if (!list || list == this)
        return;
    // Walk from the tail so the other list's order is kept.
    for (Node* n = list->m_tail; n; n = n->prev)
        AddHead(n->data);
}

void CObList::AddTail(CObList* list)
{
    if (!list || list == this)
        return;
    for (Node* n = list->m_head; n; n = n->next)
        AddTail(n->data);
}

void CObList::RemoveAll()
{
    for (Node* n = m_head; n;) {
        Node* next = n->next;
        delete n;
        n = next;
    }
    m_head = m_tail = nullptr;
    m_count = 0;
    ++m_changes;
}

void CObList::Swap(CObList& other)
{
    std::swap(m_head, other.m_head);
    std::swap(m_tail, other.m_tail);
    std::swap(m_count, other.m_count);
    ++m_changes;
    ++other.m_changes;
}

POSITION CObList::AddTailTakingNode(CObList& other, CObject* element)
{
    Node* n = other.m_head;
    if (!n || &other == this)
        return AddTail(element);
    other.m_head = n->next;
    if (other.m_head)
        other.m_head->prev = nullptr;
    else
        other.m_tail = nullptr;
    --other.m_count;
    ++other.m_changes;
    n->next = nullptr;
    n->prev = m_tail;
    n->data = element;
    return LinkTail(n);
}

CObject*& CObList::GetPrev(POSITION& pos)
{
    Node* n = NodeOf(pos);
    pos = Pos(n->prev);
    return n->data;
}

CObject* CObList::GetPrev(POSITION& pos) const
{
    Node* n = NodeOf(pos);
    pos = Pos(n->prev);
    return n->data;
}

CObject*& CObList::GetAt(POSITION pos)
{
    return NodeOf(pos)->data;
}
CObject* CObList::GetAt(POSITION pos) const
{
    return NodeOf(pos)->data;
}
void CObList::SetAt(POSITION pos, CObject* element)
{
    NodeOf(pos)->data = element;
    ++m_changes;
}

void CObList::RemoveAt(POSITION pos)
{
    Node* n = NodeOf(pos);
    if (!n)
        return;
    if (n->prev)
        n->prev->next = n->next;
    else
        m_head = n->next;
    if (n->next)
        n->next->prev = n->prev;
    else
        m_tail = n->prev;
    delete n;
    --m_count;
    ++m_changes;
}

POSITION CObList::InsertBefore(POSITION pos, CObject* element)
{
    Node* at = NodeOf(pos);
    if (!at)
        return AddHead(element);
    Node* n = new Node{at, at->prev, element};
    if (at->prev)
        at->prev->next = n;
    else
        m_head = n;
    at->prev = n;
    ++m_count;
    ++m_changes;
    return Pos(n);
}

POSITION CObList::InsertAfter(POSITION pos, CObject* element)
{
    Node* at = NodeOf(pos);
    if (!at)
        return AddTail(element);
    Node* n = new Node{at->next, at, element};
    if (at->next)
        at->next->prev = n;
    else
        m_tail = n;
    at->next = n;
    ++m_count;
    ++m_changes;
    return Pos(n);
}

POSITION CObList::Find(const CObject* value, POSITION startAfter) const
{
    for (Node* n = startAfter ? NodeOf(startAfter)->next : m_head; n; n = n->next) {
        if (n->data == value)
            return Pos(n);
    }
    return nullptr;
}

POSITION CObList::FindIndex(int index) const
{
    if (index < 0 || index >= m_count)
        return nullptr;
    Node* n = m_head;
    while (index-- > 0)
        n = n->next;
    return Pos(n);
}

void CObList::Serialize(CArchive& ar)
{
    SerializeOf(ar, nullptr);
}

void CObList::SerializeOf(CArchive& ar, const CRuntimeClass* cls)
{
    if (ar.IsStoring()) {
        ar.WriteCount(DWORD(m_count));
        for (Node* n = m_head; n; n = n->next)
            ar.WriteObject(n->data);
        return;
    }
    DWORD count = ar.ReadCount();
    // Every element takes at least its two-byte tag.
    ar.CheckCount(count, 2);
    const int before = m_count;
    try {
        while (count--)
            AddTail(ar.ReadOwnedObject(cls));
    } catch (...) {
        while (m_count > before)
            delete RemoveTail();
        throw;
    }
}
