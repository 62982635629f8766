#pragma once
// One card of the panel: a marked component's title and its editors, methods first.
#include <memory>
#include <string>
#include <vector>

#include "devtools/Agent.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace Tessiv {

class TessivGUI;

class MinionCard {
public:
    TessivGUI* manager = nullptr;
    engine::Ref<engine::Component> target;
    std::string className;
    std::string objectName;
    std::string title;
    std::string plainTitle;                // without its markup, for drawing
    engine::Vector2 cellSize{0.0f, 0.0f};  // the editors' grid cells
    std::vector<std::unique_ptr<Agent>> agents;

    void Add(std::unique_ptr<Agent> agent);
    // Takes an editor out; a card left with none is removed from its panel.
    void Remove(const Agent& agent);
    // Titles and cells for the panel's text sizes.
    void Layout(float size, float paragraphSize, float headerSize);
};

}  // namespace Tessiv
