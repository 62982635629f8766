#pragma once
// Draws the inspector with Dear ImGui inside the developer overlay's frame, and hooks it to
// the overlay's F2 key. The drawing only shows state and calls TessivGUI's and the editors'
// operations; panel changes that drop editors run after the frame's widgets are done.
namespace engine {
class DeveloperOverlay;
class World;
}  // namespace engine

namespace Tessiv {

class TessivGUI;

// ImGui calls only: needs an ImGui frame in progress.
void DrawTessivPanel(TessivGUI& gui);
// Puts a panel object in the world (kept across scene loads) and lets F2 toggle it.
TessivGUI& AttachInspector(engine::World& world, engine::DeveloperOverlay& overlay);

}  // namespace Tessiv
