#pragma once
// Look-ups of shapes by object id in a document's shape list. The answers are those of a walk of
// the list in order; once the same state of the list has been searched a few times, an index of
// it answers instead, made again after the list changes. An indexed answer is checked before it is
// given (the shape still holds the id, a group still holds the member); anything the index does
// not know, or knows no longer, is looked up by the walk.

#include <cstdint>
#include <vector>

class CBaseObj;
class CObList;
class CPackObj;

class ShapeIdIndex {
public:
    // The first shape of the list that holds the id; groups are compared by their own id.
    CBaseObj* Find(const CObList& shapes, int id);
    // The first shape that holds the id, groups searched through their members (at any depth) in
    // their place and never compared by their own id.
    CBaseObj* FindDeep(const CObList& shapes, int id);

    // The walks of the list, without the index.
    static CBaseObj* Walk(const CObList& shapes, int id);
    static CBaseObj* WalkDeep(const CObList& shapes, int id);

private:
    // Whether the index describes the list as it is, making it when the list has been searched
    // often enough since it last changed.
    bool Ready(const CObList& shapes);
    void Build(const CObList& shapes);
    void AddMembers(CPackObj* top, CPackObj* group);

    struct Place {
        CBaseObj* shape = nullptr; // the first top-level shape with the id
        CBaseObj* plain = nullptr; // the first top-level shape with the id that is not a group
        CPackObj* group = nullptr; // or the top-level group whose member comes first
    };
    // The places in order of id, one for each id; a flat table, as a drawing may hold a great
    // many shapes.
    struct Entry {
        int id;
        uint32_t order; // while the index is made: where in the walk the id was met
        Place place;
    };
    // The place of the id, or nullptr.
    const Place* Lookup(int id) const;
    std::vector<Entry> m_places;
    const CObList* m_list = nullptr;
    uint64_t m_changes = 0;
    int m_walks = 0;
    bool m_built = false;
};
