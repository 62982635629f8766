#pragma once
// The level designs the game ships: levels/Level01.json, Level02.json, ... under the
// content folder, numbered from 1 without gaps (the first missing number ends the list).
#include <string>

namespace freefall {

class ShippedLevels {
public:
    // `contentRoot` holds the levels/ folder.
    explicit ShippedLevels(std::string contentRoot);

    // How many levels there are, 0 when the folder holds none.
    int Count() const;
    // The design file of the 1-based `level`.
    std::string File(int level) const;
    const std::string& Folder() const { return m_folder; }

private:
    std::string m_folder;
};

}  // namespace freefall
