#pragma once
// Sprites by name, for the <sprite name=..> tag of rich text.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/ui/Sprite.h"

namespace engine {

class SpriteRegistry {
public:
    static SpriteRegistry& Shared();

    // Replaces a sprite of the same name. Null sprites are logged and ignored.
    void Add(std::shared_ptr<const Sprite> sprite);
    void Remove(std::string_view name);
    std::shared_ptr<const Sprite> Find(std::string_view name) const;
    void Clear() { m_sprites.clear(); }
    size_t Count() const { return m_sprites.size(); }

private:
    std::map<std::string, std::shared_ptr<const Sprite>, std::less<>> m_sprites;
};

}  // namespace engine
