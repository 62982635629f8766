#pragma once
// Reads one of the sky's tuning files: the record as the file sets it, or its defaults
// when the file cannot be read as a whole (the file and the member are logged).
#include <fmt/format.h>

#include <string>

#include "engine/Application.h"
#include "engine/Json.h"

namespace freefall {

template <class Tuning>
Tuning LoadTuningFile(const std::string& path) {
    Tuning tuning;
    engine::LoadJsonFile(path, tuning);
    return tuning;
}

// The shipped file `name` under content/data.
inline std::string ShippedTuningPath(const char* name) {
    return engine::Application::ContentPath(fmt::format("data/{0}", name));
}

}  // namespace freefall
