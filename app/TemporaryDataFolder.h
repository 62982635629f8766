#pragma once
// A fresh data folder for one run, under the system's temporary folder, removed with
// everything in it when the run is over: a levels run without --data-dir plays from a
// clean save and leaves the player's own untouched.
#include <string>

namespace freefall {

class TemporaryDataFolder {
public:
    TemporaryDataFolder();
    ~TemporaryDataFolder();
    TemporaryDataFolder(const TemporaryDataFolder&) = delete;
    TemporaryDataFolder& operator=(const TemporaryDataFolder&) = delete;

    // Empty when the folder could not be made (the reason is in Problem()).
    const std::string& Path() const { return m_path; }
    const std::string& Problem() const { return m_problem; }

private:
    std::string m_path;
    std::string m_problem;
};

}  // namespace freefall
