/*
 * Collects bone paths and answers whether a given path is covered by one of them.
 */
#include "engine/animation/BoneMask.h"

namespace engine {

// Trailing slashes are dropped because Contains compares whole strings; "/" alone becomes the
// root's empty path.
BoneMask& BoneMask::Add(std::string path, bool withChildren) {
    while (!path.empty() && path.back() == '/') path.pop_back();
    m_entries.push_back({std::move(path), withChildren});
    return *this;
}

bool BoneMask::Contains(std::string_view bonePath) const {
    if (m_entries.empty()) return true;
    for (const Entry& entry : m_entries) {
        if (bonePath == entry.path) return true;
        if (!entry.withChildren) continue;
        // The root's own tracks (an empty path) and everything under it.
        if (entry.path.empty()) return true;
        // The slash check keeps similar names apart: "Hips/Spine" covers "Hips/Spine/Chest" but
        // not "Hips/Spine2".
        if (bonePath.size() > entry.path.size() && bonePath.starts_with(entry.path) &&
            bonePath[entry.path.size()] == '/')
            return true;
    }
    return false;
}

}  // namespace engine
