#pragma once
// Which bones a layer animates: bone paths from the animated root, each either the
// bone alone or the bone with everything below it.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class BoneMask {
public:
    struct Entry {
        std::string path;
        bool withChildren = true;
    };

    BoneMask& Add(std::string path, bool withChildren = true);
    bool Empty() const { return m_entries.empty(); }
    const std::vector<Entry>& Entries() const { return m_entries; }
    // An empty mask lets every bone through.
    bool Contains(std::string_view bonePath) const;

private:
    std::vector<Entry> m_entries;
};

}  // namespace engine
