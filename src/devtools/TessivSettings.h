#pragma once
// The panel's look: tab colours and the text sizes its markup is built from.
#include <string>

#include "engine/Math.h"

namespace Tessiv {

struct TessivSettings {
    engine::Color button{0.25f, 0.55f, 0.95f, 1.0f};  // the active tab
    engine::Color back{0.10f, 0.10f, 0.12f, 0.92f};
    engine::Color forward{0.95f, 0.95f, 0.95f, 1.0f};
    engine::Color dark{0.18f, 0.18f, 0.22f, 1.0f};  // the inactive tab
    std::string basic;                              // font; empty keeps the drawer's own
    std::string focus;                              // sprite names
    std::string close;
    float size = 0.75f;
    float headerFontSize = 21.0f;
    float parapgraphFontSize = 12.0f;

    float HeaderSize() const { return size * headerFontSize; }
    float ParagraphSize() const { return size * parapgraphFontSize; }
};

}  // namespace Tessiv
