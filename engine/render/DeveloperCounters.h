#pragma once
// Named figures the developer overlay shows beside its own (pooled copies in use,
// live enemies, ...). Whoever owns a figure registers a callback that reads it and
// removes it with the token before the callback's target goes away. Main thread only.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class DeveloperCounters {
public:
    using Reader = std::function<long long()>;
    using Token = uint64_t;

    struct Entry {
        Token token = 0;
        std::string name;
        Reader read;
    };

    // Shown in registration order; a second registration of a name shows twice.
    static Token Add(std::string name, Reader read);
    static void Remove(Token token);
    static const std::vector<Entry>& All();
};

}  // namespace engine
