/*
 * Turns JSON text into level designs and older phase records, checking the members as they are
 * read. The Load functions read a file, parse it in LoadWith and hand the tree to a DesignReader
 * or to one of the two older record readers. These build on small Read helpers that take a field's
 * current value as fallback, so an absent member keeps its default. A fault throws DesignError
 * with the path of the bad member; the exception unwinds to LoadWith, which logs it and returns
 * null, so no half-read design gets out.
 */
#include "game/LevelDesignLoader.h"

#include <fmt/format.h>

#include <array>
#include <cmath>
#include <initializer_list>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "engine/AnimationCurve.h"
#include "engine/Application.h"
#include "engine/FileSystem.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "game/FogPhase.h"
#include "game/FreeFallObstacle.h"
#include "game/FreeFallingPhase.h"
#include "game/ShootPhase.h"

namespace freefall {

namespace {

using Json = engine::OrderedJson;
using EObstacleType = FreeFallingPhase::FreeFallingPhaseElement::EObstacleType;

// Raised inside this file only; the public functions turn it into the one error line.
class DesignError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// ReadEnum takes the position of a name as the enumerator's value, so the order here must follow
// the enum's own order, and a new enumerator needs its name at the matching place.
constexpr std::array<std::string_view, 3> ENEMY_TYPE_NAMES = {"TypeA", "TypeB", "TypeC"};
constexpr std::array<std::string_view, 3> OBSTACLE_TYPE_NAMES = {"Jet", "Military", "Chopper"};

// Builds the path shown in error messages: "phases[0]" and "Duration" give "phases[0].Duration".
// An empty `where` gives the bare name, which suits a list at the root of a file.
std::string Member(const std::string& where, std::string_view name) {
    return where.empty() ? std::string(name) : fmt::format("{0}.{1}", where, name);
}

// Has to run before members are looked up, since the Read helpers take it as given that they hold
// an object.
void RequireObject(const Json& json, const std::string& where) {
    if (!json.is_object())
        throw DesignError(fmt::format("{0} must be an object, not {1}", where, json.type_name()));
}

// A misspelt member would otherwise keep its default without a word.
void RequireKnownMembers(const Json& json, const std::string& where,
                         std::initializer_list<std::string_view> known) {
    // Every key of the object is compared with the list, so a member added to a reader must be
    // added to its list as well, or files that use it are refused.
    for (auto it = json.begin(); it != json.end(); ++it) {
        bool found = false;
        for (std::string_view name : known) found = found || it.key() == name;
        if (!found) throw DesignError(fmt::format("{0} has an unknown member '{1}'", where, it.key()));
    }
}

// An absent member returns the fallback as it is, without testing it against min and max. A
// present one must be a finite number between the two, ends included.
float ReadFloat(const Json& json, std::string_view name, const std::string& where, float fallback, float min,
                float max) {
    const auto found = json.find(name);
    if (found == json.end()) return fallback;
    const std::string path = Member(where, name);
    if (!found->is_number()) throw DesignError(fmt::format("{0} must be a number", path));
    // Tested as a double, before narrowing: 1e300 does not fit a float, but here it fails the
    // range test and never reaches the cast.
    const double value = found->get<double>();
    if (!std::isfinite(value) || value < min || value > max) {
        throw DesignError(fmt::format("{0} is {1}, outside {2} to {3}", path, found->dump(), min, max));
    }
    return static_cast<float>(value);
}

// Times run from 0 to 1000000 seconds, ends included, so 0 is a valid length and -0.5 is refused.
float ReadSeconds(const Json& json, std::string_view name, const std::string& where, float fallback) {
    return ReadFloat(json, name, where, fallback, 0.0f, 1e6f);
}

// The length must match exactly: with N = 3 an array of two or four numbers is refused, not padded
// or cut.
template <int N>
glm::vec<N, float> ReadVector(const Json& json, std::string_view name, const std::string& where,
                              glm::vec<N, float> fallback) {
    const auto found = json.find(name);
    if (found == json.end()) return fallback;
    const std::string path = Member(where, name);
    if (!found->is_array() || found->size() != N)
        throw DesignError(fmt::format("{0} must be an array of {1} numbers", path, N));
    glm::vec<N, float> value{};
    for (int i = 0; i < N; ++i) {
        const Json& item = (*found)[static_cast<size_t>(i)];
        // The 1e30 limit lies well below the largest float, about 3.4e38, so the narrowing below
        // cannot produce infinity.
        if (!item.is_number() || !std::isfinite(item.get<double>()) || std::fabs(item.get<double>()) > 1e30) {
            throw DesignError(fmt::format("{0}[{1}] must be a finite number", path, i));
        }
        value[i] = item.get<float>();
    }
    return value;
}

// By name ("Jet") or by value (0).
template <class Enum, size_t N>
Enum ReadEnum(const Json& json, std::string_view name, const std::string& where, Enum fallback,
              const std::array<std::string_view, N>& names) {
    const auto found = json.find(name);
    if (found == json.end()) return fallback;
    const std::string path = Member(where, name);
    if (found->is_string()) {
        const std::string& text = found->get_ref<const std::string&>();
        // The match is exact, case included: "Military" stands at place 1 and gives the enumerator
        // with value 1, while "military" runs on to the error at the end.
        for (size_t i = 0; i < N; ++i) {
            if (names[i] == text) return static_cast<Enum>(i);
        }
    } else if (found->is_number_integer()) {
        const int64_t value = found->get<int64_t>();
        // With three names, 0, 1 and 2 are accepted; 3 or -1 falls through to the same error as an
        // unknown name, which lists the valid ones.
        if (value >= 0 && value < static_cast<int64_t>(N)) return static_cast<Enum>(value);
    }
    throw DesignError(
        fmt::format("{0} must be one of {1}, not {2}", path, fmt::join(names, ", "), found->dump()));
}

engine::AnimationCurve ReadCurve(const Json& json, std::string_view name, const std::string& where,
                                 const engine::AnimationCurve& fallback) {
    const auto found = json.find(name);
    if (found == json.end()) return fallback;
    engine::AnimationCurve curve;
    std::string error;
    if (!engine::FromJson(*found, curve, &error))
        throw DesignError(fmt::format("{0}: {1}", Member(where, name), error));
    // A curve without keys is refused even though it parsed, so a record never receives a curve
    // from a file that has nothing to evaluate.
    if (curve.Length() == 0) throw DesignError(fmt::format("{0} has no keys", Member(where, name)));
    return curve;
}

bool ReadBool(const Json& json, std::string_view name, const std::string& where, bool fallback) {
    const auto found = json.find(name);
    if (found == json.end()) return fallback;
    // There is no conversion from other kinds: 0, 1 and "true" in quotes are errors.
    if (!found->is_boolean())
        throw DesignError(fmt::format("{0} must be true or false", Member(where, name)));
    return found->get<bool>();
}

// Delay bounds are seconds: neither end may be negative.
engine::Vector2 ReadDelayBounds(const Json& json, const std::string& where, engine::Vector2 fallback) {
    // Shape and number faults are reported by ReadVector first; the sign test then needs just one
    // bad end, so [-0.1, 1] is refused whole.
    const engine::Vector2 bounds = ReadVector<2>(json, "DelayBounds", where, fallback);
    if (bounds.x < 0.0f || bounds.y < 0.0f) {
        throw DesignError(fmt::format("{0} must not be negative", Member(where, "DelayBounds")));
    }
    return bounds;
}

// Walks the "_elements" array in file order and passes each object to readOne together with its
// path, such as "phases[0]._elements[2]". A missing array counts as an empty list, not as a fault,
// and readOne can rely on its item being an object.
template <class ReadOne>
void ForEachElement(const Json& json, const std::string& where, ReadOne readOne) {
    const auto elements = json.find("_elements");
    if (elements == json.end()) return;
    const std::string path = Member(where, "_elements");
    if (!elements->is_array()) throw DesignError(fmt::format("{0} must be an array", path));
    for (size_t i = 0; i < elements->size(); ++i) {
        const std::string at = fmt::format("{0}[{1}]", path, i);
        RequireObject((*elements)[i], at);
        readOne((*elements)[i], at);
    }
}

// Runs first in both older readers, so a file of another kind is refused for its type and not for
// the first member the reader does not know.
void RequireType(const Json& json, const char* type) {
    RequireObject(json, "the record");
    const auto found = json.find("type");
    if (found == json.end() || !found->is_string() || found->get_ref<const std::string&>() != type) {
        throw DesignError(fmt::format("'type' must be \"{0}\"", type));
    }
}

// Gathers the elements in a local vector and hands them over in one move at the end. A fault
// halfway throws before SetElements, and the unfinished phase is released with its shared pointer.
std::shared_ptr<ShootingPhase> ReadShootingPhase(const Json& json) {
    RequireType(json, "ShootingPhase");
    const std::string where = "the record";
    RequireKnownMembers(json, where, {"type", "_elements", "_loop"});
    auto phase = std::make_shared<ShootingPhase>();
    phase->SetLoop(ReadBool(json, "_loop", where, phase->Loop()));
    std::vector<ShootingPhase::ShootPhaseElement> elements;
    // With an empty `where`, messages start at the list itself: a bad enemy type in the second
    // element is reported as "_elements[1].EnemyType".
    ForEachElement(json, "", [&](const Json& item, const std::string& at) {
        RequireKnownMembers(item, at, {"EnemyType", "DelayBounds"});
        ShootingPhase::ShootPhaseElement element;
        element.EnemyType = ReadEnum(item, "EnemyType", at, element.EnemyType, ENEMY_TYPE_NAMES);
        element.DelayBounds = ReadDelayBounds(item, at, element.DelayBounds);
        elements.push_back(element);
    });
    phase->SetElements(std::move(elements));
    return phase;
}

// Takes the same steps as ReadShootingPhase with a richer element. The random bounds and the fixed
// Position and Euler are all read whatever IsRandom says, so a mistake in either set is reported.
std::shared_ptr<FreeFallPhase> ReadFreeFallPhase(const Json& json) {
    RequireType(json, "FreeFallPhase");
    const std::string where = "the record";
    RequireKnownMembers(json, where, {"type", "_elements", "_loop"});
    auto phase = std::make_shared<FreeFallPhase>();
    phase->SetLoop(ReadBool(json, "_loop", where, phase->Loop()));
    std::vector<FreeFallPhase::FreeFallPhaseElement> elements;
    ForEachElement(json, "", [&](const Json& item, const std::string& at) {
        RequireKnownMembers(item, at,
                            {"IsRandom", "_randomMinBounds", "_randomMaxBounds", "_randomAngleMinBounds",
                             "_randomAngleMaxBounds", "Position", "Euler", "DelayBounds"});
        FreeFallPhase::FreeFallPhaseElement e;
        e.IsRandom = ReadBool(item, "IsRandom", at, e.IsRandom);
        e._randomMinBounds = ReadVector<2>(item, "_randomMinBounds", at, e._randomMinBounds);
        e._randomMaxBounds = ReadVector<2>(item, "_randomMaxBounds", at, e._randomMaxBounds);
        e._randomAngleMinBounds = ReadVector<3>(item, "_randomAngleMinBounds", at, e._randomAngleMinBounds);
        e._randomAngleMaxBounds = ReadVector<3>(item, "_randomAngleMaxBounds", at, e._randomAngleMaxBounds);
        e.Position = ReadVector<3>(item, "Position", at, e.Position);
        e.Euler = ReadVector<3>(item, "Euler", at, e.Euler);
        e.DelayBounds = ReadDelayBounds(item, at, e.DelayBounds);
        elements.push_back(e);
    });
    phase->SetElements(std::move(elements));
    return phase;
}

// Holds the state of reading one design: the table of named records, those already built and those
// still being read. The table is a pointer into the JSON, so a reader serves a single Read and
// must not be used after that JSON is gone.
class DesignReader {
public:
    std::shared_ptr<LD> Read(const Json& json) {
        RequireObject(json, "the level design");
        RequireKnownMembers(json, "the level design", {"records", "phases"});
        // The table must be known before the phases are read, since a phase given as a string is
        // looked up in it. It may be absent when all records stand inline.
        if (const auto records = json.find("records"); records != json.end()) {
            RequireObject(*records, "records");
            m_table = &*records;
        }
        const auto phases = json.find("phases");
        if (phases == json.end()) throw DesignError("'phases' is missing");
        if (!phases->is_array()) throw DesignError("'phases' must be an array");
        auto design = std::make_shared<LD>();
        design->phases.reserve(phases->size());
        for (size_t i = 0; i < phases->size(); ++i) {
            // File order becomes play order, and the path counts from 0, so a fault in the third
            // phase is reported under "phases[2]".
            design->phases.push_back(ReadRecordRef((*phases)[i], fmt::format("phases[{0}]", i)));
        }
        // Table entries no phase reaches are still read, so that a broken one is not missed.
        if (m_table != nullptr) {
            // Named returns at once for entries already built, so this reads just the remaining
            // ones; their records are dropped with the reader.
            for (auto it = m_table->begin(); it != m_table->end(); ++it) Named(it.key());
        }
        return design;
    }

private:
    // The phase list and the obstacle of a falling element both come through here, so either place
    // takes a name or an inline object. Reading is recursive: ReadRecord may call
    // ReadFreeFallingPhase, which returns here for each element's obstacle.
    std::shared_ptr<BasicPhase> ReadRecordRef(const Json& json, const std::string& where) {
        if (json.is_string()) return Named(json.get<std::string>());
        if (!json.is_object()) {
            throw DesignError(
                fmt::format("{0} must be a record or the name of one, not {1}", where, json.type_name()));
        }
        return ReadRecord(json, where);
    }

    // Builds a table entry on first use and returns the same pointer afterwards: if three elements
    // name "jetLeft", it is read once and all three hold that one obstacle.
    std::shared_ptr<BasicPhase> Named(const std::string& name) {
        if (const auto done = m_named.find(name); done != m_named.end()) return done->second;
        if (m_table == nullptr || !m_table->contains(name)) {
            throw DesignError(fmt::format("no record named '{0}' in 'records'", name));
        }
        // A record that names itself through its elements would never finish reading.
        if (!m_resolving.insert(name).second)
            throw DesignError(fmt::format("record '{0}' refers to itself", name));
        // Until the erase below, the name counts as open. If "a" leads to "b" and "b" back to "a",
        // the second insert of "a" fails and the read ends with an error instead of endless
        // recursion.
        std::shared_ptr<BasicPhase> record = ReadRecord(m_table->at(name), fmt::format("records.{0}", name));
        // A throw from ReadRecord skips this and leaves the name in the set, which does no harm
        // because the exception ends the whole read.
        m_resolving.erase(name);
        m_named.emplace(name, record);
        return record;
    }

    // The type is settled first because it decides which members are known. The chosen branch
    // builds the record with its own defaults and refuses foreign members, and the part common to
    // all kinds is filled in at the end.
    std::shared_ptr<BasicPhase> ReadRecord(const Json& json, const std::string& where) {
        RequireObject(json, where);
        const auto typeMember = json.find("type");
        if (typeMember == json.end() || !typeMember->is_string()) {
            throw DesignError(fmt::format("{0} must be a string", Member(where, "type")));
        }
        const std::string& type = typeMember->get_ref<const std::string&>();
        std::shared_ptr<BasicPhase> record;
        if (type == "BasicPhase") {
            RequireKnownMembers(json, where, {"type", "Duration"});
            record = std::make_shared<BasicPhase>();
        } else if (type == "ShootPhase") {
            record = ReadShootPhase(json, where);
        } else if (type == "FreeFallingPhase") {
            record = ReadFreeFallingPhase(json, where);
        } else if (type == "FogPhase") {
            record = ReadFogPhase(json, where);
        } else if (type == "FreeFallObstacle") {
            record = ReadObstacle(json, where);
        } else {
            throw DesignError(
                fmt::format("{0} must be BasicPhase, ShootPhase, FreeFallingPhase, FogPhase or "
                            "FreeFallObstacle, not '{1}'",
                            Member(where, "type"), type));
        }
        // Duration belongs to the base type and is read once here for all five kinds. That is why
        // the type readers list it as a known member but do not read it themselves; dropping it
        // from a list would refuse valid files.
        record->Duration = ReadSeconds(json, "Duration", where, record->Duration);
        return record;
    }

    std::shared_ptr<BasicPhase> ReadShootPhase(const Json& json, const std::string& where) {
        RequireKnownMembers(json, where, {"type", "Duration", "_elements"});
        auto phase = std::make_shared<ShootPhase>();
        std::vector<ShootPhase::ShootPhaseElement> elements;
        ForEachElement(json, where, [&](const Json& item, const std::string& at) {
            RequireKnownMembers(item, at, {"Delay", "EnemyType", "EnemyTemplate"});
            ShootPhase::ShootPhaseElement element;
            element.Delay = ReadSeconds(item, "Delay", at, element.Delay);
            element.EnemyType = ReadEnum(item, "EnemyType", at, element.EnemyType, ENEMY_TYPE_NAMES);
            if (const auto name = item.find("EnemyTemplate"); name != item.end()) {
                if (!name->is_string())
                    throw DesignError(fmt::format("{0} must be a string", Member(at, "EnemyTemplate")));
                // The name is taken over as plain text; whether a template of that name exists is
                // not checked at this point.
                element.EnemyTemplate = name->get<std::string>();
            }
            elements.push_back(std::move(element));
        });
        phase->SetElements(std::move(elements));
        return phase;
    }

    std::shared_ptr<BasicPhase> ReadFreeFallingPhase(const Json& json, const std::string& where) {
        RequireKnownMembers(json, where, {"type", "Duration", "_elements"});
        auto phase = std::make_shared<FreeFallingPhase>();
        std::vector<FreeFallingPhase::FreeFallingPhaseElement> elements;
        ForEachElement(json, where, [&](const Json& item, const std::string& at) {
            RequireKnownMembers(item, at, {"Delay", "_freeFallObstacle"});
            FreeFallingPhase::FreeFallingPhaseElement element;
            element.Delay = ReadSeconds(item, "Delay", at, element.Delay);
            const auto obstacle = item.find("_freeFallObstacle");
            const std::string obstacleAt = Member(at, "_freeFallObstacle");
            // The obstacle is the one member of an element without a fallback: leaving it out is
            // an error, while a missing Delay keeps its default.
            if (obstacle == item.end()) throw DesignError(fmt::format("{0} is missing", obstacleAt));
            std::shared_ptr<BasicPhase> record = ReadRecordRef(*obstacle, obstacleAt);
            // ReadRecordRef can return any kind of record, so this cast decides whether it fits: a
            // name that leads to a ShootPhase gives null and the error below.
            element._freeFallObstacle = std::dynamic_pointer_cast<const FreeFallObstacle>(record);
            if (!element._freeFallObstacle)
                throw DesignError(fmt::format("{0} must be a FreeFallObstacle", obstacleAt));
            elements.push_back(std::move(element));
        });
        phase->SetElements(std::move(elements));
        return phase;
    }

    // Static, like ReadObstacle, because these records refer to no others and so need neither the
    // table nor the set of open names.
    static std::shared_ptr<BasicPhase> ReadFogPhase(const Json& json, const std::string& where) {
        RequireKnownMembers(
            json, where,
            {"type", "Duration", "_delayBeforeCloud", "_delayBeforeFog", "_fogApparitionTime",
             "_fogDisapparitionTime", "_fogDurationTime", "_fogDensity", "_fogSkyboxGreyOpacity",
             "_cloudsSizeMultiplier", "_cloudsNumberMultiplier", "_fogCurveIn", "_fogCurveOut"});
        auto fog = std::make_shared<FogPhase>();
        fog->SetDelayBeforeCloud(ReadSeconds(json, "_delayBeforeCloud", where, fog->DelayBeforeCloud()));
        fog->SetDelayBeforeFog(ReadSeconds(json, "_delayBeforeFog", where, fog->DefayBeforeFog()));
        fog->SetFogApparitionTime(ReadSeconds(json, "_fogApparitionTime", where, fog->FogApparitionTime()));
        fog->SetFogDisapparitionTime(
            ReadSeconds(json, "_fogDisapparitionTime", where, fog->FogDisapparitionTime()));
        fog->SetFogDurationTime(ReadSeconds(json, "_fogDurationTime", where, fog->FogDurationTime()));
        fog->SetFogDensity(ReadFloat(json, "_fogDensity", where, fog->FogDensity(), 0.0f, 1e6f));
        // The limits of this value and of the two cloud multipliers come from FogPhase, so a
        // change to its constants also changes which files are accepted.
        fog->SetFogSkyboxGreyOpacity(ReadFloat(json, "_fogSkyboxGreyOpacity", where,
                                               fog->FogSkyboxGreyOpacity(), FogPhase::SKYBOX_GREY_MIN,
                                               FogPhase::SKYBOX_GREY_MAX));
        fog->SetCloudsSizeMultiplier(ReadFloat(json, "_cloudsSizeMultiplier", where,
                                               fog->CloudsSizeMultiplier(), FogPhase::CLOUDS_SIZE_MIN,
                                               FogPhase::CLOUDS_SIZE_MAX));
        fog->SetCloudsNumberMultiplier(ReadFloat(json, "_cloudsNumberMultiplier", where,
                                                 fog->CloudsNumberMultiplier(), FogPhase::CLOUDS_NUMBER_MIN,
                                                 FogPhase::CLOUDS_NUMBER_MAX));
        fog->SetFogCurveIn(ReadCurve(json, "_fogCurveIn", where, fog->FogCurveIn()));
        fog->SetFogCurveOut(ReadCurve(json, "_fogCurveOut", where, fog->FogCurveOut()));
        return fog;
    }

    // An obstacle is a record like the phases, which lets it stand in the table and be shared by
    // name; its Duration is filled in by ReadRecord.
    static std::shared_ptr<BasicPhase> ReadObstacle(const Json& json, const std::string& where) {
        RequireKnownMembers(json, where, {"type", "Duration", "_type", "_position", "_euler"});
        auto obstacle = std::make_shared<FreeFallObstacle>();
        obstacle->SetType(ReadEnum(json, "_type", where, obstacle->Type(), OBSTACLE_TYPE_NAMES));
        obstacle->SetPosition(ReadVector<3>(json, "_position", where, obstacle->Position()));
        obstacle->SetEuler(ReadVector<3>(json, "_euler", where, obstacle->Euler()));
        return obstacle;
    }

    // Not owned: points into the JSON given to Read, and stays null when the design has no
    // "records".
    const Json* m_table = nullptr;
    // Finished records by name; being found here is what makes several uses share one object.
    std::map<std::string, std::shared_ptr<BasicPhase>> m_named;
    // Names whose reading has begun but not ended.
    std::set<std::string> m_resolving;
};

// Faults of file access, parsing and content all end here, so they share one form of message.
void LogRefused(const char* what, const std::string& source, const std::string& problem) {
    engine::Log::Error("[LD] could not load {0} '{1}': {2}", what, source, problem);
}

// Parses `text` and hands it to `read`; any fault is one error line and null.
template <class Record, class Read>
std::shared_ptr<Record> LoadWith(const std::string& text, const std::string& source, const char* what,
                                 Read read) {
    Json json;
    std::string error;
    if (!engine::json_detail::ParseText(text, json, &error)) {
        LogRefused(what, source, error);
        return nullptr;
    }
    // Catches std::exception and not DesignError alone, so an exception thrown by the JSON
    // library, or a failed allocation, also ends as one error line and null.
    try {
        return read(json);
    } catch (const std::exception& problem) {
        LogRefused(what, source, problem.what());
    }
    return nullptr;
}

// An empty result has already been logged, so callers just pass null on and must not log again.
// The fixed wording is used when the file system gives no reason of its own.
std::optional<std::string> ReadFile(const std::string& path, const char* what) {
    std::string error;
    std::optional<std::string> text = engine::FileSystem::ReadText(path, &error);
    if (!text) LogRefused(what, path, error.empty() ? "the file cannot be read" : error);
    return text;
}

constexpr const char* DESIGN = "level design";
constexpr const char* RECORD = "phase record";

}  // namespace

// The path is passed on as the source name, so faults found later, while parsing or checking, name
// the file too.
std::shared_ptr<LD> LevelDesignLoader::LoadFile(const std::string& path) {
    const std::optional<std::string> text = ReadFile(path, DESIGN);
    return text ? LoadText(*text, path) : nullptr;
}

std::shared_ptr<LD> LevelDesignLoader::LoadText(const std::string& text, const std::string& source) {
    // A new reader for each call keeps the named records of one design away from the next, so two
    // files may use the same name for different records.
    return LoadWith<LD>(text, source, DESIGN, [](const Json& json) { return DesignReader().Read(json); });
}

std::shared_ptr<ShootingPhase> LevelDesignLoader::LoadShootingPhaseFile(const std::string& path) {
    const std::optional<std::string> text = ReadFile(path, RECORD);
    return text ? LoadShootingPhaseText(*text, path) : nullptr;
}

std::shared_ptr<ShootingPhase> LevelDesignLoader::LoadShootingPhaseText(const std::string& text,
                                                                        const std::string& source) {
    // The older records name no others, so a plain function without reader state is enough here.
    return LoadWith<ShootingPhase>(text, source, RECORD, ReadShootingPhase);
}

std::shared_ptr<FreeFallPhase> LevelDesignLoader::LoadFreeFallPhaseFile(const std::string& path) {
    const std::optional<std::string> text = ReadFile(path, RECORD);
    return text ? LoadFreeFallPhaseText(*text, path) : nullptr;
}

std::shared_ptr<FreeFallPhase> LevelDesignLoader::LoadFreeFallPhaseText(const std::string& text,
                                                                        const std::string& source) {
    return LoadWith<FreeFallPhase>(text, source, RECORD, ReadFreeFallPhase);
}

// "intro" asks ContentPath for "levels/intro.json". Nothing is opened, so a missing file shows up
// when the path is loaded.
std::string LevelDesignLoader::ContentFile(const std::string& name) {
    return engine::Application::ContentPath(fmt::format("levels/{0}.json", name));
}

}  // namespace freefall
