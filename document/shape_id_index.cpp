// Look-ups of shapes by object id: the walks of the list and the index that stands in for them.

#include "document/shape_id_index.h"

#include "shapes/pack_obj.h"

#include <algorithm>

namespace {

// Searches of one state of the list by walking it before an index of it is made: a list that
// changes between look-ups is never indexed, one searched often is indexed once.
constexpr int kWalksBeforeIndex = 8;

} // namespace

CBaseObj* ShapeIdIndex::Walk(const CObList& shapes, int id)
{
    for (POSITION pos = shapes.GetHeadPosition(); pos;)
        if (auto* shape = static_cast<CBaseObj*>(shapes.GetNext(pos)); shape && shape->ObjectId == id)
            return shape;
    return nullptr;
}

CBaseObj* ShapeIdIndex::WalkDeep(const CObList& shapes, int id)
{
    for (POSITION pos = shapes.GetHeadPosition(); pos;) {
        auto* shape = static_cast<CBaseObj*>(shapes.GetNext(pos));
        if (!shape)
            continue;
        if (shape->TypeCode & TYPE_GROUP_FAMILY) {
            // Groups and multiple selections are searched through their members; their own id
            // is never compared.
            if (CPackObj* group = CPackObj::AsPack(shape))
                if (CBaseObj* member = group->FindMember(id))
                    return member;
            continue;
        }
        if (shape->ObjectId == id)
            return shape;
    }
    return nullptr;
}

bool ShapeIdIndex::Ready(const CObList& shapes)
{
    if (m_list != &shapes || m_changes != shapes.GetChangeCount()) {
        m_list = &shapes;
        m_changes = shapes.GetChangeCount();
        m_walks = 0;
        m_built = false;
        std::vector<Entry>().swap(m_places);
    }
    if (!m_built && ++m_walks > kWalksBeforeIndex)
        Build(shapes);
    return m_built;
}

void ShapeIdIndex::Build(const CObList& shapes)
{
    // Each id met in the walk, with what meeting it there says, in walk order: a top-level shape
    // that is not a group is the id's shape and plain one, a top-level group only its shape, a
    // member of a group names that group.
    m_places.clear();
    m_places.reserve(size_t(shapes.GetCount()));
    for (POSITION pos = shapes.GetHeadPosition(); pos;) {
        auto* shape = static_cast<CBaseObj*>(shapes.GetNext(pos));
        if (!shape)
            continue;
        if (shape->TypeCode & TYPE_GROUP_FAMILY) {
            m_places.push_back(Entry{shape->ObjectId, uint32_t(m_places.size()), Place{shape, nullptr, nullptr}});
            if (CPackObj* group = CPackObj::AsPack(shape))
                AddMembers(group, group);
        } else {
            m_places.push_back(Entry{shape->ObjectId, uint32_t(m_places.size()), Place{shape, shape, nullptr}});
        }
    }
    std::sort(m_places.begin(), m_places.end(),
              [](const Entry& a, const Entry& b) { return a.id != b.id ? a.id < b.id : a.order < b.order; });
    // The meetings of one id, in walk order, make its place: the first shape, and the first plain
    // shape or group member, whichever comes first.
    size_t kept = 0;
    for (size_t i = 0; i < m_places.size(); ++i) {
        const Entry& met = m_places[i];
        if (kept == 0 || m_places[kept - 1].id != met.id) {
            m_places[kept++] = met;
            continue;
        }
        Place& place = m_places[kept - 1].place;
        if (!place.shape)
            place.shape = met.place.shape;
        if (!place.plain && !place.group) {
            place.plain = met.place.plain;
            place.group = met.place.group;
        }
    }
    m_places.resize(kept);
    m_built = true;
}

void ShapeIdIndex::AddMembers(CPackObj* top, CPackObj* group)
{
    for (CBaseObj* m : group->GetMembers()) {
        if (CPackObj* inner = CPackObj::AsPack(m)) {
            AddMembers(top, inner);
            continue;
        }
        m_places.push_back(Entry{m->ObjectId, uint32_t(m_places.size()), Place{nullptr, nullptr, top}});
    }
}

const ShapeIdIndex::Place* ShapeIdIndex::Lookup(int id) const
{
    const auto it = std::lower_bound(m_places.begin(), m_places.end(), id,
                                     [](const Entry& entry, int key) { return entry.id < key; });
    return it != m_places.end() && it->id == id ? &it->place : nullptr;
}

CBaseObj* ShapeIdIndex::Find(const CObList& shapes, int id)
{
    if (Ready(shapes)) {
        const Place* place = Lookup(id);
        if (place && place->shape && place->shape->ObjectId == id)
            return place->shape;
    }
    return Walk(shapes, id);
}

CBaseObj* ShapeIdIndex::FindDeep(const CObList& shapes, int id)
{
    if (Ready(shapes)) {
        if (const Place* place = Lookup(id)) {
            if (place->plain && place->plain->ObjectId == id)
                return place->plain;
            if (place->group)
                if (CBaseObj* member = place->group->FindMember(id))
                    return member;
        }
    }
    return WalkDeep(shapes, id);
}
