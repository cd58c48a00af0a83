#pragma once
// CObList: a doubly linked list of CObject pointers with POSITION iteration, and CTypedPtrList, its
// typed form. The lists do not delete their elements; owners do.
//
// Serialize writes a count and one object reference per element. Reading appends fresh objects
// only (a back reference to an object read before is refused), each of the class the list holds;
// when reading fails, the objects it appended are deleted and removed again.

#include "platform/afx/archive.h"
#include "platform/afx/object.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <type_traits>

struct VistrelPositionTag;
using POSITION = VistrelPositionTag*;

class CObList : public CObject {
    DECLARE_SERIAL(CObList)
public:
    explicit CObList(int blockSize = 10);
    ~CObList() override;
    CObList(const CObList&) = delete;
    CObList& operator=(const CObList&) = delete;

    int GetCount() const { return m_count; }
    int GetSize() const { return m_count; }
    BOOL IsEmpty() const { return m_count == 0; }

    // Head and tail of an empty list are nullptr.
    CObject*& GetHead();
    CObject* GetHead() const;
    CObject*& GetTail();
    CObject* GetTail() const;
    CObject* RemoveHead();
    CObject* RemoveTail();
    POSITION AddHead(CObject* element);
    POSITION AddTail(CObject* element);
    void AddHead(CObList* list);
    void AddTail(CObList* list);
    void RemoveAll();
    // Exchanges the two lists' elements, nodes and all.
    void Swap(CObList& other);
    // Adds element at the tail in the head node of other, which leaves other: a list filled again
    // from one it replaces takes its nodes over instead of freeing and making each. A new node
    // where other is empty.
    POSITION AddTailTakingNode(CObList& other, CObject* element);

    POSITION GetHeadPosition() const { return Pos(m_head); }
    POSITION GetTailPosition() const { return Pos(m_tail); }
    // Inline: every walk over a list takes one step per element.
    CObject*& GetNext(POSITION& pos)
    {
        Node* n = NodeOf(pos);
        pos = Pos(n->next);
        return n->data;
    }
    CObject* GetNext(POSITION& pos) const
    {
        Node* n = NodeOf(pos);
        pos = Pos(n->next);
        return n->data;
    }
    CObject*& GetPrev(POSITION& pos);
    CObject* GetPrev(POSITION& pos) const;
    CObject*& GetAt(POSITION pos);
    CObject* GetAt(POSITION pos) const;
    void SetAt(POSITION pos, CObject* element);
    void RemoveAt(POSITION pos);
    POSITION InsertBefore(POSITION pos, CObject* element);
    POSITION InsertAfter(POSITION pos, CObject* element);
    // The first position after startAfter (or from the head) holding value; nullptr if none.
    POSITION Find(const CObject* value, POSITION startAfter = nullptr) const;
    // The position of the zero-based index; nullptr when out of range.
    POSITION FindIndex(int index) const;

    void Serialize(CArchive& ar) override;

    // How many times elements were added, removed or replaced through the list's own calls (not
    // through the references GetHead, GetTail, GetNext, GetPrev and GetAt give): equal counts
    // mean an unchanged list.
    uint64_t GetChangeCount() const { return m_changes; }

protected:
    // Reads a list of objects of cls (see the header comment).
    void SerializeOf(CArchive& ar, const CRuntimeClass* cls);

private:
    struct Node {
        Node* next;
        Node* prev;
        CObject* data;
    };
    static POSITION Pos(Node* n) { return reinterpret_cast<POSITION>(n); }
    static Node* NodeOf(POSITION p) { return reinterpret_cast<Node*>(p); }
    // Links n, whose prev is the tail, after the tail.
    POSITION LinkTail(Node* n);

    Node* m_head = nullptr;
    Node* m_tail = nullptr;
    int m_count = 0;
    uint64_t m_changes = 0;
};

// The typed list over CObList. TYPE is a pointer to a class with run-time class information.
template <class BASE_CLASS, class TYPE> class CTypedPtrList : public BASE_CLASS {
    static_assert(std::is_pointer_v<TYPE>);
    using Element = std::remove_pointer_t<TYPE>;

public:
    explicit CTypedPtrList(int blockSize = 10) : BASE_CLASS(blockSize) {}

    TYPE& GetHead() { return reinterpret_cast<TYPE&>(BASE_CLASS::GetHead()); }
    TYPE GetHead() const { return static_cast<TYPE>(BASE_CLASS::GetHead()); }
    TYPE& GetTail() { return reinterpret_cast<TYPE&>(BASE_CLASS::GetTail()); }
    TYPE GetTail() const { return static_cast<TYPE>(BASE_CLASS::GetTail()); }
    TYPE RemoveHead() { return static_cast<TYPE>(BASE_CLASS::RemoveHead()); }
    TYPE RemoveTail() { return static_cast<TYPE>(BASE_CLASS::RemoveTail()); }
    POSITION AddHead(TYPE element) { return BASE_CLASS::AddHead(element); }
    POSITION AddTail(TYPE element) { return BASE_CLASS::AddTail(element); }
    void AddHead(CTypedPtrList* list) { BASE_CLASS::AddHead(list); }
    void AddTail(CTypedPtrList* list) { BASE_CLASS::AddTail(list); }
    TYPE& GetNext(POSITION& pos) { return reinterpret_cast<TYPE&>(BASE_CLASS::GetNext(pos)); }
    TYPE GetNext(POSITION& pos) const { return static_cast<TYPE>(BASE_CLASS::GetNext(pos)); }
    TYPE& GetPrev(POSITION& pos) { return reinterpret_cast<TYPE&>(BASE_CLASS::GetPrev(pos)); }
    TYPE GetPrev(POSITION& pos) const { return static_cast<TYPE>(BASE_CLASS::GetPrev(pos)); }
    TYPE& GetAt(POSITION pos) { return reinterpret_cast<TYPE&>(BASE_CLASS::GetAt(pos)); }
    TYPE GetAt(POSITION pos) const { return static_cast<TYPE>(BASE_CLASS::GetAt(pos)); }
    void SetAt(POSITION pos, TYPE element) { BASE_CLASS::SetAt(pos, element); }
    POSITION InsertBefore(POSITION pos, TYPE element) { return BASE_CLASS::InsertBefore(pos, element); }
    POSITION InsertAfter(POSITION pos, TYPE element) { return BASE_CLASS::InsertAfter(pos, element); }

    void Serialize(CArchive& ar) override { this->SerializeOf(ar, RUNTIME_CLASS(Element)); }

    // Head-to-tail iteration for range-for loops. As with a GetNext loop, the iterator has moved
    // past an element before the loop body sees it, so the body may remove that element (and only
    // that one) from the list.
    class iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = TYPE;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = TYPE;

        iterator() = default;
        iterator(const BASE_CLASS* list, POSITION at) : m_list(list), m_at(at) { Advance(); }
        TYPE operator*() const { return static_cast<TYPE>(m_list->GetAt(m_at)); }
        iterator& operator++()
        {
            m_at = m_next;
            Advance();
            return *this;
        }
        iterator operator++(int)
        {
            iterator before = *this;
            ++*this;
            return before;
        }
        bool operator==(const iterator& other) const { return m_at == other.m_at; }

    private:
        void Advance()
        {
            m_next = m_at;
            if (m_next)
                m_list->GetNext(m_next);
        }
        const BASE_CLASS* m_list = nullptr;
        POSITION m_at = nullptr;
        POSITION m_next = nullptr;
    };
    iterator begin() const { return iterator(this, this->GetHeadPosition()); }
    iterator end() const { return iterator(this, nullptr); }
};
