/*
 * Owns the editors of one component and keeps them sized to its cell. Removal can end in the panel
 * destroying the card itself, so callers must not touch a card after Remove unless they know
 * editors are left.
 */
#include "devtools/MinionCard.h"

#include <algorithm>

#include "devtools/TessivGUI.h"
#include "devtools/TessivMarkup.h"

namespace Tessiv {

void MinionCard::Add(std::unique_ptr<Agent> agent) {
    agent->manager = this;
    agent->width = cellSize.x;
    agents.push_back(std::move(agent));
}

void MinionCard::Remove(const Agent& agent) {
    const auto found =
        std::find_if(agents.begin(), agents.end(),
                     [&agent](const std::unique_ptr<Agent>& held) { return held.get() == &agent; });
    if (found == agents.end()) return;
    // The panel holds a plain pointer to the watched editor, so it is cleared before the erase
    // below destroys what it points to.
    if (manager != nullptr && manager->focused == &agent) {
        manager->focused = nullptr;
        manager->parent = nullptr;
    }
    agents.erase(found);
    if (agents.empty() && manager != nullptr) manager->RemoveCard(*this);  // this card is gone after the call
}

void MinionCard::Layout(float size, float paragraphSize, float headerSize) {
    cellSize = {400.0f * size, 200.0f * size};
    title = CardTitle(paragraphSize, headerSize, className, objectName);
    plainTitle = PlainText(title);
    for (const std::unique_ptr<Agent>& agent : agents) {
        // A watched editor keeps the width it was given for its enlarged view.
        if (!agent->watched) agent->width = cellSize.x;
    }
}

}  // namespace Tessiv
