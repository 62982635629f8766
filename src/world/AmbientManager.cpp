/*
 * Passes both sprite renderers to the look on creation; without a look, nothing happens.
 */
#include "world/AmbientManager.h"

#include "engine/render/SpriteRenderer.h"

namespace freefall {

void AmbientManager::OnCreate() {
    if (_skyAndLight) _skyAndLight->Apply(_fakeFogSpriteRenderer.Get(), _backgroundSpriteRenderer.Get());
}

}  // namespace freefall
