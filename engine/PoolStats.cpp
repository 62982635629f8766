#include "engine/PoolStats.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

namespace engine {
namespace {

struct Registered {
    PoolStats::Token token = 0;
    PoolStats::Source source;
};

// Never destroyed: a pool that goes away during the exit's static destruction still
// finds the registry to leave its figures in.
std::vector<Registered>& Sources() {
    static auto* sources = new std::vector<Registered>();
    return *sources;
}

// Marks of sources that are gone, already merged by name.
std::vector<PoolStats::Mark>& Retired() {
    static auto* retired = new std::vector<PoolStats::Mark>();
    return *retired;
}

PoolStats::Token s_nextToken = 1;

void Merge(std::vector<PoolStats::Mark>& into, const PoolStats::Mark& mark) {
    const auto same = std::find_if(into.begin(), into.end(),
                                   [&](const PoolStats::Mark& known) { return known.name == mark.name; });
    if (same == into.end()) {
        into.push_back(mark);
        return;
    }
    same->highWater = std::max(same->highWater, mark.highWater);
    same->capacity = std::max(same->capacity, mark.capacity);
}

}  // namespace

PoolStats::Token PoolStats::Add(Source source) {
    const Token token = s_nextToken++;
    Sources().push_back(Registered{token, std::move(source)});
    return token;
}

void PoolStats::Remove(Token token) {
    auto& sources = Sources();
    const auto found = std::find_if(sources.begin(), sources.end(),
                                    [token](const Registered& r) { return r.token == token; });
    if (found == sources.end()) return;
    Source source = std::move(found->source);
    sources.erase(found);
    std::vector<Mark> last;
    if (source) source(last);
    for (const Mark& mark : last) Merge(Retired(), mark);
}

std::vector<PoolStats::Mark> PoolStats::Collect() {
    std::vector<Mark> live;
    // A copy: a source is free to add or remove others while it is read.
    const std::vector<Registered> sources = Sources();
    for (const Registered& registered : sources) {
        if (registered.source) registered.source(live);
    }
    std::vector<Mark> merged = Retired();
    for (const Mark& mark : live) Merge(merged, mark);
    return merged;
}

std::vector<std::string> PoolStats::Lines() {
    std::vector<std::string> lines;
    for (const Mark& mark : Collect()) lines.push_back(Line(mark));
    return lines;
}

std::string PoolStats::Line(const Mark& mark) {
    return fmt::format("pool {0}: high-water {1} of {2}", mark.name, mark.highWater, mark.capacity);
}

}  // namespace engine
