/*
 * Builds level sequences and single level records from JSON text or files. The file functions read
 * the text and pass it to the text functions, which parse it and let a reader walk the tree. The
 * reader checks each member as it goes and throws on the first problem, naming the path to the bad
 * member. ReadText catches that, logs it with the source name and returns null, so a caller gets a
 * whole result or none.
 */
#include "levels/LevelAssetLoader.h"

#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <vector>

#include "engine/FileSystem.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "levels/LevelSequenceByLoop.h"
#include "levels/LevelSequenceByLoopAndHub.h"
#include "levels/LevelSequenceByLoopAndStep.h"
#include "levels/SceneLevelData.h"
#include "levels/TemplateLevel.h"
#include "levels/TemplateLevelData.h"

namespace VelmoraTools {

namespace {

using Json = nlohmann::json;
using Records = std::vector<std::shared_ptr<LevelData>>;

// Raised inside this file only; the public functions turn it into the one error line.
class AssetError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads one asset. It keeps the named records found so far, so a new reader is made for each load
// and names from one asset cannot leak into another.
class AssetReader {
public:
    explicit AssetReader(const LevelAssetLoader::TemplateResolver& resolver) : m_resolver(resolver) {}

    std::shared_ptr<LevelSequence> ReadSequence(const Json& json) {
        RequireObject(json, "the sequence");
        // Has to run before any list is read, because string references are looked up in the table
        // it fills.
        ReadRecordTable(json);
        const std::string type = ReadString(json, "type", "");
        if (type == "LevelSequenceByLoop") {
            auto sequence = std::make_shared<LevelSequenceByLoop>();
            ReadLoopMembers(json, *sequence);
            return sequence;
        }
        if (type == "LevelSequenceByLoopAndHub") {
            auto sequence = std::make_shared<LevelSequenceByLoopAndHub>();
            ReadLoopMembers(json, *sequence);
            // The contains check is needed: indexing a const JSON object with a key it lacks is
            // undefined behaviour in this library. A sequence without the member simply gets no
            // hub record set.
            if (json.contains("m_hubData"))
                sequence->SetHubData(ReadRecordRef(json["m_hubData"], "m_hubData"));
            return sequence;
        }
        if (type == "LevelSequenceByLoopAndStep") return ReadStepSequence(json);
        throw AssetError(
            "'type' must be LevelSequenceByLoop, LevelSequenceByLoopAndHub or "
            "LevelSequenceByLoopAndStep, not '" +
            type + "'");
    }

    // The where argument is the path used in error messages, empty for a record that is the whole
    // asset. The defaultId argument is used only when m_id is absent; an m_id that is present but
    // not a string is an error.
    std::shared_ptr<LevelData> ReadRecord(const Json& json, const std::string& where,
                                          const std::string& defaultId) {
        RequireObject(json, where.empty() ? "the record" : where);
        const std::string type = ReadString(json, "type", where);
        std::shared_ptr<LevelData> record;
        if (type == "SceneLevelData") {
            auto scene = std::make_shared<SceneLevelData>();
            scene->SetSceneIndex(ReadInt(json, "m_sceneIndex", where, 0));
            record = scene;
        } else if (type == "TemplateLevelData") {
            auto level = std::make_shared<TemplateLevelData>();
            const std::string templateName = ReadString(json, "m_levelRef", where);
            level->SetLevelTemplateName(templateName);
            // Without a resolver the record keeps just the template's name, and a name that
            // matches nothing goes unreported here.
            if (m_resolver) level->SetLevelRef(ResolveTemplate(templateName, where));
            record = level;
        } else {
            throw AssetError(Member(where, "type") + " must be SceneLevelData or TemplateLevelData, not '" +
                             type + "'");
        }
        // A table entry falls back to its key, so "records": {"intro": {...}} yields the id intro.
        // Inline and standalone records fall back to an empty id.
        record->SetId(json.contains("m_id") ? ReadString(json, "m_id", where) : defaultId);
        return record;
    }

private:
    // Joins a path for messages: "m_loops[0]" and "m_levelMin" give "m_loops[0].m_levelMin", while
    // an empty parent leaves the bare name.
    static std::string Member(const std::string& where, const std::string& name) {
        return where.empty() ? name : where + "." + name;
    }

    static void RequireObject(const Json& json, const std::string& where) {
        if (!json.is_object()) throw AssetError(where + " must be an object, not " + json.type_name());
    }

    // Strings are required, unlike integers and arrays, whose absence gives a fallback value or an
    // empty list.
    static std::string ReadString(const Json& json, const char* name, const std::string& where) {
        const auto found = json.find(name);
        if (found == json.end()) throw AssetError(Member(where, name) + " is missing");
        if (!found->is_string()) throw AssetError(Member(where, name) + " must be a string");
        return found->get<std::string>();
    }

    static int32_t ReadInt(const Json& json, const char* name, const std::string& where, int32_t fallback) {
        const auto found = json.find(name);
        if (found == json.end()) return fallback;
        // A number written with a fraction, such as 1.0, is rejected here even though its value is
        // whole.
        if (!found->is_number_integer()) throw AssetError(Member(where, name) + " must be an integer");
        // The parser stores non-negative integers as unsigned, so each kind is compared in its own
        // type. Reading 18446744073709551615 as signed first would turn it into -1 and let it
        // pass; here it is refused, as is 3000000000, while -5 takes the signed branch and fits.
        const bool fits =
            found->is_number_unsigned()
                ? found->get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max())
                : found->get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
                      found->get<int64_t>() <= std::numeric_limits<int32_t>::max();
        if (!fits) throw AssetError(Member(where, name) + " does not fit a 32-bit integer");
        return static_cast<int32_t>(found->get<int64_t>());
    }

    static const Json& ReadArray(const Json& json, const char* name, const std::string& where) {
        // Static because the function returns a reference: a local empty array would be gone
        // before the caller could loop over it.
        static const Json empty = Json::array();
        const auto found = json.find(name);
        if (found == json.end()) return empty;
        if (!found->is_array()) throw AssetError(Member(where, name) + " must be an array");
        return *found;
    }

    // Throws both when the name finds no object and when the object has no TemplateLevel, so the
    // pointer returned is not null. It must be called only with a resolver set, which ReadRecord
    // checks.
    TemplateLevel* ResolveTemplate(const std::string& name, const std::string& where) const {
        engine::SceneObject* found = m_resolver(name);
        TemplateLevel* level = found != nullptr ? found->GetComponent<TemplateLevel>() : nullptr;
        if (level == nullptr) {
            throw AssetError(Member(where, "m_levelRef") + ": no level template '" + name +
                             "' with a TemplateLevel");
        }
        return level;
    }

    void ReadRecordTable(const Json& json) {
        const auto table = json.find("records");
        if (table == json.end()) return;
        RequireObject(*table, "records");
        for (const auto& [name, record] : table->items()) {
            // Entries go through ReadRecord, not ReadRecordRef, so each must be a full object; a
            // string naming another entry is rejected.
            m_records[name] = ReadRecord(record, "records." + name, name);
        }
    }

    // Accepts either a table name or an inline record. A name returns the shared pointer from the
    // table, so two lists naming the same record hold one object, and a change made through one
    // shows in the other. An inline record is a new object each time.
    std::shared_ptr<LevelData> ReadRecordRef(const Json& json, const std::string& where) {
        if (json.is_string()) {
            const auto found = m_records.find(json.get<std::string>());
            if (found == m_records.end()) {
                throw AssetError(where + ": unknown record '" + json.get<std::string>() + "'");
            }
            return found->second;
        }
        return ReadRecord(json, where, "");
    }

    Records ReadRecordList(const Json& json, const char* name, const std::string& where) {
        Records records;
        const Json& list = ReadArray(json, name, where);
        for (size_t i = 0; i < list.size(); ++i) {
            // File order and repeats are kept. The index goes into the path, so a bad third entry
            // is reported as m_levelsData[2].
            records.push_back(ReadRecordRef(list[i], Member(where, name) + "[" + std::to_string(i) + "]"));
        }
        return records;
    }

    // Shared by the plain loop and the hub variant. Missing members are accepted and give an empty
    // list and a reset index of 0.
    void ReadLoopMembers(const Json& json, LevelSequenceByLoop& sequence) {
        sequence.SetLevelsData(ReadRecordList(json, "m_levelsData", ""));
        sequence.SetResetIndex(ReadInt(json, "m_resetIndex", "", 0));
    }

    // Reads loops, the steps in each loop and the levels in each step, extending the path at every
    // depth, so an error can name m_loops[1].m_steps[0].m_levels[2]. The loops are collected
    // locally and handed over once all have been read.
    std::shared_ptr<LevelSequence> ReadStepSequence(const Json& json) {
        auto sequence = std::make_shared<LevelSequenceByLoopAndStep>();
        if (json.contains("m_defaultlevel")) {
            sequence->SetDefaultLevel(ReadRecordRef(json["m_defaultlevel"], "m_defaultlevel"));
        }
        sequence->SetSeed(ReadInt(json, "m_seed", "", 0));
        std::vector<LevelSequenceByLoopAndStep::Loop> loops;
        const Json& loopList = ReadArray(json, "m_loops", "");
        for (size_t i = 0; i < loopList.size(); ++i) {
            const std::string loopWhere = "m_loops[" + std::to_string(i) + "]";
            // The helpers look members up by name, so a non-object entry is stopped here;
            // otherwise it would look like an object with everything missing and pass as an empty
            // loop.
            RequireObject(loopList[i], loopWhere);
            std::vector<LevelSequenceByLoopAndStep::Step> steps;
            const Json& stepList = ReadArray(loopList[i], "m_steps", loopWhere);
            for (size_t j = 0; j < stepList.size(); ++j) {
                const std::string stepWhere = loopWhere + ".m_steps[" + std::to_string(j) + "]";
                RequireObject(stepList[j], stepWhere);
                steps.emplace_back(ReadRecordList(stepList[j], "m_levels", stepWhere));
            }
            loops.emplace_back(ReadInt(loopList[i], "m_levelMin", loopWhere, 0), std::move(steps));
        }
        sequence->SetLoops(std::move(loops));
        return sequence;
    }

    // Held by reference, so the resolver must outlive the reader. The loaders below use the reader
    // as a temporary within one call.
    const LevelAssetLoader::TemplateResolver& m_resolver;
    // Keyed by table name, not by m_id, which may differ. Records that the sequence refers to
    // outlive the reader through their shared pointers; unused ones go with it.
    std::map<std::string, std::shared_ptr<LevelData>> m_records;
};

void LogLoadError(const std::string& source, const std::string& problem) {
    engine::Log::Error("[LevelManager] could not load level asset '{0}': {1}", source, problem);
}

// Runs the given reader on the parsed text and turns failures into one logged line and a null
// result. Parsing has its own try block, so broken JSON is worded differently from well-formed
// JSON with wrong content. Exceptions of other types, such as one thrown by a resolver, pass
// through to the caller.
template <class Result, class Read>
std::shared_ptr<Result> ReadText(const std::string& text, const std::string& source, Read read) {
    Json json;
    try {
        json = Json::parse(text);
    } catch (const Json::exception& failure) {
        std::string reason = failure.what();
        if (const size_t end = reason.find("] ");
            reason.rfind("[json.exception.", 0) == 0 && end != std::string::npos) {
            reason.erase(0, end + 2);
        }
        LogLoadError(source, "not valid JSON: " + reason);
        return nullptr;
    }
    try {
        return read(json);
    } catch (const AssetError& failure) {
        LogLoadError(source, failure.what());
    } catch (const Json::exception& failure) {
        LogLoadError(source, failure.what());
    }
    return nullptr;
}

// Logs a failed read itself, so callers only have to return null and the problem is not reported
// twice.
std::optional<std::string> ReadFile(const std::string& path) {
    std::string error;
    std::optional<std::string> text = engine::FileSystem::ReadText(path, &error);
    if (!text) LogLoadError(path, error);
    return text;
}

}  // namespace

std::shared_ptr<LevelSequence> LevelAssetLoader::LoadSequenceText(const std::string& text,
                                                                  const std::string& source,
                                                                  const TemplateResolver& resolver) {
    // The resolver is captured by reference, which holds because ReadText calls the lambda before
    // it returns.
    return ReadText<LevelSequence>(
        text, source, [&resolver](const Json& json) { return AssetReader(resolver).ReadSequence(json); });
}

std::shared_ptr<LevelSequence> LevelAssetLoader::LoadSequenceFile(const std::string& path,
                                                                  const TemplateResolver& resolver) {
    const std::optional<std::string> text = ReadFile(path);
    // The path doubles as the source name, so content errors point to the file just as read errors
    // do.
    return text ? LoadSequenceText(*text, path, resolver) : nullptr;
}

std::shared_ptr<LevelData> LevelAssetLoader::LoadRecordText(const std::string& text,
                                                            const std::string& source,
                                                            const TemplateResolver& resolver) {
    return ReadText<LevelData>(text, source, [&resolver](const Json& json) {
        // The empty path makes errors name bare members such as m_sceneIndex, and the record table
        // is not read, so a standalone record must be a full object.
        return AssetReader(resolver).ReadRecord(json, "", "");
    });
}

std::shared_ptr<LevelData> LevelAssetLoader::LoadRecordFile(const std::string& path,
                                                            const TemplateResolver& resolver) {
    const std::optional<std::string> text = ReadFile(path);
    return text ? LoadRecordText(*text, path, resolver) : nullptr;
}

}  // namespace VelmoraTools
