/*
 * Keeps the registered counters in one process-wide list, in the order they were added, and hands
 * out the tokens that removal matches against.
 */
#include "engine/render/DeveloperCounters.h"

#include <algorithm>

namespace engine {
namespace {
std::vector<DeveloperCounters::Entry>& Entries() {
    static std::vector<DeveloperCounters::Entry> entries;
    return entries;
}
// Starts at 1, so a token of 0, Entry's default, matches no counter.
DeveloperCounters::Token s_nextToken = 1;
}  // namespace

DeveloperCounters::Token DeveloperCounters::Add(std::string name, Reader read) {
    const Token token = s_nextToken++;
    Entries().push_back(Entry{token, std::move(name), std::move(read)});
    return token;
}

// An unknown token removes nothing.
void DeveloperCounters::Remove(Token token) {
    auto& entries = Entries();
    entries.erase(
        std::remove_if(entries.begin(), entries.end(), [token](const Entry& e) { return e.token == token; }),
        entries.end());
}

const std::vector<DeveloperCounters::Entry>& DeveloperCounters::All() {
    return Entries();
}

}  // namespace engine
