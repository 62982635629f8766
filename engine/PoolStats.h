#pragma once
// High-water marks of the program's pools: the most objects out at once, against what
// the pool holds. Each pool keeps its own counter (a compare on hand-out, nothing
// allocated); this registry only reads them when asked, for the end of a headless run
// and the soak script. A pool that goes away leaves its last figures in the report, so
// a run that changes scenes still shows what each pool reached. Main thread only.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class PoolStats {
public:
    struct Mark {
        std::string name;
        std::size_t highWater = 0;  // most objects out at once
        std::size_t capacity = 0;   // objects the pool holds (made so far, for one that grows)
    };
    // Appends the source's pools, one mark each.
    using Source = std::function<void(std::vector<Mark>&)>;
    using Token = uint64_t;

    static Token Add(Source source);
    // Reads the source one last time and keeps its marks; an unknown token does nothing.
    static void Remove(Token token);

    // Every pool, in order of first appearance; marks of one name are merged, keeping
    // the highest high-water mark and the highest capacity.
    static std::vector<Mark> Collect();
    // "pool <name>: high-water N of M", one line per pool of Collect().
    static std::vector<std::string> Lines();
    static std::string Line(const Mark& mark);
};

}  // namespace engine
