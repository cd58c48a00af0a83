// Look-ups of shapes by object id: the walks of the list and the index that stands in for them.

#include "document/shape_id_index.h"

#include "shapes/pack_obj.h"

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
        m_places.clear();
    }
    if (!m_built && ++m_walks > kWalksBeforeIndex)
        Build(shapes);
    return m_built;
}

void ShapeIdIndex::Build(const CObList& shapes)
{
    m_places.clear();
    m_places.reserve(size_t(shapes.GetCount()) * 2);
    for (POSITION pos = shapes.GetHeadPosition(); pos;) {
        auto* shape = static_cast<CBaseObj*>(shapes.GetNext(pos));
        if (!shape)
            continue;
        Place& place = m_places[shape->ObjectId];
        if (!place.shape)
            place.shape = shape;
        if (shape->TypeCode & TYPE_GROUP_FAMILY) {
            if (CPackObj* group = CPackObj::AsPack(shape))
                AddMembers(group, group);
        } else if (!place.plain && !place.group) {
            place.plain = shape;
        }
    }
    m_built = true;
}

void ShapeIdIndex::AddMembers(CPackObj* top, CPackObj* group)
{
    for (CBaseObj* m : group->GetMembers()) {
        if (CPackObj* inner = CPackObj::AsPack(m)) {
            AddMembers(top, inner);
            continue;
        }
        Place& place = m_places[m->ObjectId];
        if (!place.plain && !place.group)
            place.group = top;
    }
}

CBaseObj* ShapeIdIndex::Find(const CObList& shapes, int id)
{
    if (Ready(shapes)) {
        const auto it = m_places.find(id);
        if (it != m_places.end() && it->second.shape && it->second.shape->ObjectId == id)
            return it->second.shape;
    }
    return Walk(shapes, id);
}

CBaseObj* ShapeIdIndex::FindDeep(const CObList& shapes, int id)
{
    if (Ready(shapes)) {
        const auto it = m_places.find(id);
        if (it != m_places.end()) {
            const Place& place = it->second;
            if (place.plain && place.plain->ObjectId == id)
                return place.plain;
            if (place.group)
                if (CBaseObj* member = place.group->FindMember(id))
                    return member;
        }
    }
    return WalkDeep(shapes, id);
}
