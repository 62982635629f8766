/*
 * Keeps a per-thread chain of active remaps and, in Apply, repoints recorded references from
 * originals to their copies.
 */
#include "engine/Ref.h"

namespace engine {

RefRemap::RefRemap() : m_previous(s_active) {
    s_active = this;
}

RefRemap::~RefRemap() {
    // Does nothing after Apply, which has already made m_previous active again.
    if (s_active == this) s_active = m_previous;
}

void RefRemap::Apply() {
    if (s_active == this) s_active = m_previous;
    for (RefBase* ref : m_refs) {
        Object* target = ref->GetObject();
        if (target == nullptr) continue;
        auto found = m_map.find(target);
        if (found == m_map.end()) continue;
        if (found->second != nullptr) {
            ref->m_link = found->second->Link();
        } else {
            ref->m_link.reset();
        }
    }
    m_refs.clear();
}

}  // namespace engine
