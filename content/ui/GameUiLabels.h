#pragma once
// Keeps the screens' numbers current: the level being played (as players count) and the
// kills of the attempt. The level number is taken while the attempt runs and held
// through its ending, when the saved progress has already moved on, so the victory
// screen names the level just cleared. Texts are rewritten only when a number changes.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine {
class Text;
}

namespace freefall {

class GameUiLabels : public engine::Component {
public:
    enum class Number { Level, Kills };
    struct Entry {
        engine::Ref<engine::Text> text;
        Number number = Number::Level;
        std::string format = "{0}";  // {0} is the number
    };

    // Authored.
    std::vector<Entry> _entries;

    // Writes the current number into `text` at once.
    void Add(engine::Text* text, Number number, std::string format);
    int LevelNumber() const { return _level; }
    int Kills() const { return _kills; }

protected:
    void OnEnable() override;
    void OnUpdate() override;

private:
    void Refresh(bool force);
    void Write(const Entry& entry) const;

    int _level = 1;
    int _kills = 0;
};

}  // namespace freefall
