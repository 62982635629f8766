/*
 * Turns controller JSON into an AnimatorController, checking it on the way. LoadFile reads the
 * text and supplies clips from disk, FromText parses it and hands it to ReadController, which
 * reads parameters first and then the layers, each with its states before its transitions. That
 * order matters, because names are resolved against what has already been read. Problems are
 * raised as exceptions deep in the readers, with the JSON location in `where`, and FromText turns
 * them into a null result and an error text.
 */
#include "engine/animation/AnimatorControllerLoader.h"

#include <filesystem>
#include <map>

#include "engine/FileSystem.h"
#include "engine/Log.h"
#include "engine/animation/AnimationClipLoader.h"
#include "engine/animation/AnimationJsonReader.h"

namespace engine {

namespace {

using namespace animation_json;

void ReadParameter(const OrderedJson& json, const std::string& where, AnimatorController& controller) {
    // The list holds the members this object may have; it does not make them required, hence the
    // separate Has checks that follow here and in the other readers.
    RequireObject(json, where, {"name", "type", "default"});
    if (!Has(json, "name")) Fail(where, "needs a \"name\"");
    if (!Has(json, "type")) Fail(where, "needs a \"type\"");
    std::string name = ReadName(json["name"], Member(where, "name"));
    // FindParameter returns the first match, so a second declaration of the same name could never
    // be reached by a condition.
    if (controller.FindParameter(name) != nullptr) Fail(where, fmt::format("'{0}' is declared twice", name));
    const std::string type = ReadString(json["type"], Member(where, "type"));
    const bool hasDefault = Has(json, "default");
    const std::string defaultAt = Member(where, "default");
    if (type == "float") {
        controller.AddFloat(std::move(name), hasDefault ? ReadFloat(json["default"], defaultAt) : 0.0f);
    } else if (type == "int") {
        float value = hasDefault ? ReadFloat(json["default"], defaultAt) : 0.0f;
        // The number arrives as a float. 2.5 fails because its floor is 2, while 3.0 passes and
        // becomes 3. The 1e9 limit keeps the cast below inside the range of a 32-bit int, and also
        // stops infinity, which equals its own floor.
        if (value != std::floor(value) || std::abs(value) > 1e9f) Fail(defaultAt, "must be a whole number");
        controller.AddInteger(std::move(name), static_cast<int>(value));
    } else if (type == "bool") {
        // Without a default the && stops before ReadBool, giving false.
        controller.AddBool(std::move(name), hasDefault && ReadBool(json["default"], defaultAt));
    } else if (type == "trigger") {
        if (hasDefault) Fail(defaultAt, "a trigger has no default");
        controller.AddTrigger(std::move(name));
    } else {
        Fail(Member(where, "type"), fmt::format("'{0}' is not float, int, bool or trigger", type));
    }
}

// Matches the text against ToString of each mode, so reading and printing share one spelling. A
// new ConditionMode must be added to this list as well, or files cannot use it.
ConditionMode ReadMode(const OrderedJson& json, const std::string& where) {
    const std::string mode = ReadString(json, where);
    for (ConditionMode candidate :
         {ConditionMode::IsTrue, ConditionMode::IsFalse, ConditionMode::Equals, ConditionMode::NotEquals,
          ConditionMode::Greater, ConditionMode::Less, ConditionMode::Triggered}) {
        if (mode == ToString(candidate)) return candidate;
    }
    Fail(where, fmt::format("'{0}' is not a condition mode", mode));
}

int StateIndex(const AnimatorLayer& layer, const OrderedJson& json, const std::string& where) {
    const std::string name = ReadName(json, where);
    const int index = layer.FindState(name);
    if (index < 0) Fail(where, fmt::format("no state '{0}' in layer '{1}'", name, layer.name));
    return index;
}

// Needs the layer's states and the controller's parameters to be complete, since both are looked
// up by name here. The transition is built in a local and appended only after every check has
// passed.
void ReadTransition(const OrderedJson& json, const std::string& where, const AnimatorController& controller,
                    AnimatorLayer& layer) {
    RequireObject(json, where,
                  {"from", "anyState", "to", "duration", "exitTime", "canTransitionToSelf", "conditions"});
    const bool anyState = Has(json, "anyState") && ReadBool(json["anyState"], Member(where, "anyState"));
    // Equal values mean both or neither were given. With "anyState": true and a "from", both sides
    // are true and it fails; with neither, both are false and it fails too. "anyState": false
    // beside a "from" is accepted.
    if (anyState == Has(json, "from")) Fail(where, "needs either \"from\" or \"anyState\": true");
    if (!Has(json, "to")) Fail(where, "needs \"to\"");
    AnimatorTransition transition;
    transition.from =
        anyState ? AnimatorTransition::ANY_STATE : StateIndex(layer, json["from"], Member(where, "from"));
    transition.to = StateIndex(layer, json["to"], Member(where, "to"));
    if (Has(json, "duration"))
        transition.duration = ReadNonNegative(json["duration"], Member(where, "duration"));
    // WithExitTime also sets hasExitTime, so an exit time of 0 still counts as one in the check at
    // the end.
    if (Has(json, "exitTime"))
        transition.WithExitTime(ReadNonNegative(json["exitTime"], Member(where, "exitTime")));
    if (Has(json, "canTransitionToSelf")) {
        if (!anyState) Fail(Member(where, "canTransitionToSelf"), "is for any-state transitions only");
        transition.canTransitionToSelf =
            ReadBool(json["canTransitionToSelf"], Member(where, "canTransitionToSelf"));
    }
    if (Has(json, "conditions")) {
        const std::string conditionsAt = Member(where, "conditions");
        const OrderedJson& conditions = RequireArray(json["conditions"], conditionsAt);
        for (size_t i = 0; i < conditions.size(); ++i) {
            const std::string at = Element(conditionsAt, i);
            RequireObject(conditions[i], at, {"parameter", "mode", "value"});
            if (!Has(conditions[i], "parameter")) Fail(at, "needs a \"parameter\"");
            if (!Has(conditions[i], "mode")) Fail(at, "needs a \"mode\"");
            std::string parameter = ReadName(conditions[i]["parameter"], Member(at, "parameter"));
            const AnimatorParameterDeclaration* declared = controller.FindParameter(parameter);
            if (declared == nullptr) Fail(at, fmt::format("parameter '{0}' is not declared", parameter));
            const ConditionMode mode = ReadMode(conditions[i]["mode"], Member(at, "mode"));
            // Checked against the declared type, so a mismatch such as "greater" on a bool stops
            // the load instead of reaching playback.
            if (!ConditionFits(mode, declared->type))
                Fail(at, fmt::format("'{0}' cannot test the {1} parameter '{2}'", ToString(mode),
                                     ToString(declared->type), parameter));
            const bool compares = mode == ConditionMode::Equals || mode == ConditionMode::NotEquals ||
                                  mode == ConditionMode::Greater || mode == ConditionMode::Less;
            // Fails in both directions: a comparing mode without a "value", and a bool or trigger
            // mode with one.
            if (compares != Has(conditions[i], "value"))
                Fail(at, compares ? "needs a \"value\" to compare with" : "takes no \"value\"");
            const float value = compares ? ReadFloat(conditions[i]["value"], Member(at, "value")) : 0.0f;
            transition.When(std::move(parameter), mode, value);
        }
    }
    // An any-state transition is held to this rule too. A duration alone is not enough, because it
    // only sets the fade length.
    if (!transition.hasExitTime && transition.conditions.empty())
        Fail(where, "needs conditions or an exit time (it would fire every frame)");
    layer.transitions.push_back(std::move(transition));
}

void ReadLayer(const OrderedJson& json, const std::string& where, bool isBase, AnimatorController& controller,
               const AnimatorControllerLoader::ClipSource& clips) {
    RequireObject(json, where, {"name", "defaultState", "weight", "mask", "states", "transitions"});
    if (isBase && (Has(json, "mask") || Has(json, "weight")))
        Fail(where, "the base layer takes no \"mask\" or \"weight\"");
    const std::string name =
        Has(json, "name") ? ReadName(json["name"], Member(where, "name")) : std::string("Base");
    // The base is exempt because the controller's constructor has already made a layer called
    // "Base", which a base layer of that name would collide with. A later layer without a name
    // also becomes "Base", so it is refused unless the base was given another name.
    if (!isBase && controller.FindLayer(name) >= 0)
        Fail(where, fmt::format("layer '{0}' appears twice", name));
    BoneMask mask;
    if (Has(json, "mask")) {
        const std::string maskAt = Member(where, "mask");
        const OrderedJson& entries = RequireArray(json["mask"], maskAt);
        // An empty BoneMask means every bone, so an empty list would select the whole skeleton
        // rather than nothing.
        if (entries.empty()) Fail(maskAt, "is empty (leave it out to take every bone)");
        for (size_t i = 0; i < entries.size(); ++i) {
            const std::string at = Element(maskAt, i);
            RequireObject(entries[i], at, {"path", "children"});
            if (!Has(entries[i], "path")) Fail(at, "needs a \"path\"");
            // "children" counts as true when left out, so naming a bone takes its descendants as
            // well.
            mask.Add(
                ReadString(entries[i]["path"], Member(at, "path")),
                !Has(entries[i], "children") || ReadBool(entries[i]["children"], Member(at, "children")));
        }
    }
    float weight = 1.0f;
    if (Has(json, "weight")) {
        weight = ReadNonNegative(json["weight"], Member(where, "weight"));
        if (weight > 1.0f) Fail(Member(where, "weight"), "must be within 0..1");
    }
    // The base already exists and is filled in place; the other layers are appended. The reference
    // stays usable while the layer is read. `name` is copied rather than moved because the next
    // line needs it, and that line is what renames the base.
    AnimatorLayer& layer =
        isBase ? controller.BaseLayer() : controller.AddLayer(name, std::move(mask), weight);
    layer.name = name;

    if (!Has(json, "states")) Fail(where, "needs \"states\"");
    const std::string statesAt = Member(where, "states");
    const OrderedJson& states = RequireArray(json["states"], statesAt);
    if (states.empty()) Fail(statesAt, "has no states");
    for (size_t i = 0; i < states.size(); ++i) {
        const std::string at = Element(statesAt, i);
        const OrderedJson& state = states[i];
        RequireObject(state, at, {"name", "clip", "speed", "speedParameter", "loop"});
        if (!Has(state, "name")) Fail(at, "needs a \"name\"");
        std::string stateName = ReadName(state["name"], Member(at, "name"));
        // Transitions and the default state name their states, so a name must stand for exactly
        // one index.
        if (layer.FindState(stateName) >= 0) Fail(at, fmt::format("state '{0}' appears twice", stateName));
        std::shared_ptr<const AnimationClip> clip;
        if (Has(state, "clip")) {
            const std::string clipName = ReadName(state["clip"], Member(at, "clip"));
            std::string problem;
            // An empty ClipSource gives null, so any state that names a clip then fails, while
            // states without clips still load.
            clip = clips ? clips(clipName, &problem) : nullptr;
            if (clip == nullptr) Fail(Member(at, "clip"), fmt::format("'{0}': {1}", clipName, problem));
        }
        const float speed = Has(state, "speed") ? ReadFloat(state["speed"], Member(at, "speed")) : 1.0f;
        // The index is kept because the speed parameter and loop flag are set on the stored state
        // afterwards.
        const int index = layer.AddState(std::move(stateName), std::move(clip), speed);
        if (Has(state, "speedParameter")) {
            std::string parameter = ReadName(state["speedParameter"], Member(at, "speedParameter"));
            const AnimatorParameterDeclaration* declared = controller.FindParameter(parameter);
            if (declared == nullptr || (declared->type != AnimatorParameterType::Float &&
                                        declared->type != AnimatorParameterType::Integer))
                Fail(Member(at, "speedParameter"),
                     fmt::format("'{0}' is not a declared float or int", parameter));
            layer.states[static_cast<size_t>(index)].speedParameter = std::move(parameter);
        }
        // Overrides the loop flag AddState took from the clip's wrap mode; without this member
        // that choice stands.
        if (Has(state, "loop"))
            layer.states[static_cast<size_t>(index)].loop = ReadBool(state["loop"], Member(at, "loop"));
    }
    // Resolved after all states are in. Left out, the index stays 0, the first state listed.
    if (Has(json, "defaultState"))
        layer.defaultState = StateIndex(layer, json["defaultState"], Member(where, "defaultState"));
    // Reading transitions last lets one lead to a state listed further down in the file.
    if (Has(json, "transitions")) {
        const std::string transitionsAt = Member(where, "transitions");
        const OrderedJson& transitions = RequireArray(json["transitions"], transitionsAt);
        for (size_t i = 0; i < transitions.size(); ++i)
            ReadTransition(transitions[i], Element(transitionsAt, i), controller, layer);
    }
}

// The empty location string stands for the root object. Parameters come before layers because
// conditions and speed parameters must name declared ones, wherever the two members sit in the
// file.
std::shared_ptr<AnimatorController> ReadController(const OrderedJson& json, const std::string& fallbackName,
                                                   const AnimatorControllerLoader::ClipSource& clips) {
    RequireObject(json, "", {"name", "parameters", "layers"});
    auto controller = std::make_shared<AnimatorController>(Has(json, "name") ? ReadName(json["name"], "name")
                                                                             : fallbackName);
    if (Has(json, "parameters")) {
        const OrderedJson& parameters = RequireArray(json["parameters"], "parameters");
        for (size_t i = 0; i < parameters.size(); ++i)
            ReadParameter(parameters[i], Element("parameters", i), *controller);
    }
    if (!Has(json, "layers")) Fail("", "needs \"layers\"");
    const OrderedJson& layers = RequireArray(json["layers"], "layers");
    if (layers.empty()) Fail("layers", "needs at least the base layer");
    // Position alone decides which layer is the base: element 0 fills the existing one, and later
    // elements are added above it in file order.
    for (size_t i = 0; i < layers.size(); ++i)
        ReadLayer(layers[i], Element("layers", i), i == 0, *controller, clips);
    return controller;
}

// The name used when the file has no "name" member of its own.
std::string ControllerName(const std::string& path) {
    return FileStem(path, ".controller.json");
}

}  // namespace

// All or nothing: when a reader throws, the half-built controller is dropped with its shared_ptr
// and the caller gets null. `error` may be null, and it is written only on failure.
std::shared_ptr<AnimatorController> AnimatorControllerLoader::FromText(const std::string& text,
                                                                       const std::string& name,
                                                                       const ClipSource& clips,
                                                                       std::string* error) {
    try {
        return ReadController(Parse(text), name, clips);
    } catch (const Problem& problem) {
        // Problem is what the JSON readers raise for bad content; the handler below covers other
        // standard exceptions, including one thrown by a ClipSource.
        if (error != nullptr) *error = problem.what();
    } catch (const std::exception& unexpected) {
        if (error != nullptr) *error = unexpected.what();
    }
    return nullptr;
}

// An unreadable file and bad content both leave `controller` null and their reason in `error`, so
// the single log line at the end serves both.
std::shared_ptr<AnimatorController> AnimatorControllerLoader::LoadFile(const std::string& path) {
    std::string error;
    const std::optional<std::string> text = FileSystem::ReadText(path, &error);
    std::shared_ptr<AnimatorController> controller;
    if (text) {
        const std::filesystem::path folder = std::filesystem::path(path).parent_path();
        // Lasts for this one load, so states naming the same clip share one object, while two
        // controllers loaded separately each get their own. The key is the clip text as written in
        // the file.
        std::map<std::string, std::shared_ptr<const AnimationClip>> loaded;
        // Captures locals by reference, which holds because FromText calls it only while it runs
        // and does not keep it.
        ClipSource clips = [&folder, &loaded](const std::string& clip, std::string* problem) {
            auto found = loaded.find(clip);
            if (found != loaded.end()) return found->second;
            const std::string clipPath = (folder / clip).string();
            std::string readError;
            std::shared_ptr<const AnimationClip> result;
            if (std::optional<std::string> clipText = FileSystem::ReadText(clipPath, &readError)) {
                // `readError` serves both steps: it holds the reason whether reading the file or
                // parsing the clip failed.
                result = AnimationClipLoader::FromText(*clipText, AnimationClipLoader::NameFromPath(clipPath),
                                                       &readError);
            }
            if (result == nullptr) *problem = readError;
            loaded.emplace(clip, result);
            return result;
        };
        controller = FromText(*text, ControllerName(path), clips, &error);
    }
    if (controller == nullptr) Log::Error("Animator controller '{0}' not loaded: {1}", path, error);
    return controller;
}

}  // namespace engine
