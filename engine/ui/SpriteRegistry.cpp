/*
 * Keeps one shared map from names to sprites, which Text hands to the layout so that inline sprite
 * runs can be resolved.
 */
#include "engine/ui/SpriteRegistry.h"

#include "engine/Log.h"

namespace engine {

SpriteRegistry& SpriteRegistry::Shared() {
    static SpriteRegistry registry;
    return registry;
}

void SpriteRegistry::Add(std::shared_ptr<const Sprite> sprite) {
    if (!sprite) {
        Log::Error("SpriteRegistry.Add: the sprite is null; nothing added");
        return;
    }
    // The key is taken as its own copy before the sprite pointer is moved into the map.
    std::string name = sprite->Name();
    m_sprites[std::move(name)] = std::move(sprite);
}

void SpriteRegistry::Remove(std::string_view name) {
    auto it = m_sprites.find(name);
    if (it != m_sprites.end()) m_sprites.erase(it);
}

std::shared_ptr<const Sprite> SpriteRegistry::Find(std::string_view name) const {
    auto it = m_sprites.find(name);
    return it != m_sprites.end() ? it->second : nullptr;
}

}  // namespace engine
