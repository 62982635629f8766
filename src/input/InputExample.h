#pragma once
// Sample touch consumer: keeps one panel line per finger (id, over-interface flag,
// drag length, hold time) and logs every swipe.
#include <map>
#include <string>

#include "input/BaseTouchInput.h"

namespace VelmoraTools::TouchInput {

class InputExample : public BaseTouchInput {
public:
    // The panel text of a finger that is down, or empty.
    std::string PanelText(int fingerId) const;
    size_t VisiblePanelCount() const { return _panels.size(); }

protected:
    void OnDown(const FingerTouch& finger) override;
    void OnHeld(const FingerTouch& finger) override;
    void OnUp(const FingerTouch& finger) override;
    void OnTap(const FingerTouch& finger) override;
    void OnSwipe(const SwipeInfo& swipe) override;

private:
    void ShowPanel(const FingerTouch& finger);

    std::map<int, std::string> _panels;
};

}  // namespace VelmoraTools::TouchInput
