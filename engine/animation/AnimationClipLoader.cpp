/*
 * Turns the JSON text of a clip into an AnimationClip, or into one error message. LoadFile reads
 * the text and hands it to FromText, which parses it and lets ReadClip walk the tree, filling the
 * clip through the bone, float and event readers. Each reader carries a `where` string that grows
 * on the way down, such as "bones[2].rotation[0].t", so a failure can name its exact place.
 * Failures travel as exceptions and stop at FromText, so a half-filled clip is dropped and the
 * caller gets null.
 */
#include "engine/animation/AnimationClipLoader.h"

#include <filesystem>

#include "engine/FileSystem.h"
#include "engine/Log.h"
#include "engine/animation/AnimationJsonReader.h"

namespace engine {

namespace {

using namespace animation_json;

// A missing member means linear, but a present one must match exactly: "Linear" with a capital is
// refused. Fail does not return, so the function needs no return after it.
KeyInterpolation ReadInterpolation(const OrderedJson& object, const std::string& where) {
    if (!Has(object, "interpolation")) return KeyInterpolation::Linear;
    const std::string name = ReadString(object["interpolation"], Member(where, "interpolation"));
    if (name == "linear") return KeyInterpolation::Linear;
    if (name == "step") return KeyInterpolation::Step;
    Fail(Member(where, "interpolation"), fmt::format("'{0}' is not \"linear\" or \"step\"", name));
}

float ReadKeyTime(const OrderedJson& key, const std::string& where) {
    if (!Has(key, "t")) Fail(where, "needs a time \"t\"");
    return ReadNonNegative(key["t"], Member(where, "t"));
}

// Serves both position and scale. An empty array is accepted here and adds nothing; ReadBone
// decides whether the bone as a whole has enough.
void ReadVectorTrack(const OrderedJson& json, const std::string& where, KeyTrack<Vector3>& track) {
    RequireArray(json, where);
    for (size_t i = 0; i < json.size(); ++i) {
        const std::string at = Element(where, i);
        RequireObject(json[i], at, {"t", "value"});
        if (!Has(json[i], "value")) Fail(at, "needs a \"value\"");
        track.Add(ReadKeyTime(json[i], at), ReadVector3(json[i]["value"], Member(at, "value")));
    }
}

void ReadRotationTrack(const OrderedJson& json, const std::string& where, KeyTrack<Quaternion>& track) {
    RequireArray(json, where);
    for (size_t i = 0; i < json.size(); ++i) {
        const std::string at = Element(where, i);
        const OrderedJson& key = json[i];
        RequireObject(key, at, {"t", "euler", "quat"});
        const float time = ReadKeyTime(key, at);
        // Equal answers mean that both members are there or neither is, so this one test refuses
        // both cases. After it, testing "euler" alone is enough to choose the reader.
        if (Has(key, "euler") == Has(key, "quat")) Fail(at, "needs one of \"euler\" or \"quat\"");
        track.Add(time, Has(key, "euler") ? Euler(ReadVector3(key["euler"], Member(at, "euler")))
                                          : ReadQuaternion(key["quat"], Member(at, "quat")));
    }
}

void ReadBone(const OrderedJson& json, const std::string& where, AnimationClip& clip) {
    RequireObject(json, where, {"path", "interpolation", "position", "rotation", "scale"});
    if (!Has(json, "path")) Fail(where, "needs a \"path\"");
    // Read with ReadString and not ReadName, because an empty path is valid and means the animated
    // root.
    const std::string path = ReadString(json["path"], Member(where, "path"));
    BoneTracks& bone = clip.Bone(path);
    const KeyInterpolation interpolation = ReadInterpolation(json, where);
    // The one setting goes to all three tracks, including those the file leaves out, so a bone
    // cannot mix linear and step tracks.
    bone.position.interpolation = bone.rotation.interpolation = bone.scale.interpolation = interpolation;
    if (Has(json, "position")) ReadVectorTrack(json["position"], Member(where, "position"), bone.position);
    if (Has(json, "rotation")) ReadRotationTrack(json["rotation"], Member(where, "rotation"), bone.rotation);
    if (Has(json, "scale")) ReadVectorTrack(json["scale"], Member(where, "scale"), bone.scale);
    // Looks at the tracks and not at the JSON members, so a bone with only "position": [] is
    // refused just like one that has no track member at all.
    if (bone.position.Empty() && bone.rotation.Empty() && bone.scale.Empty()) Fail(where, "has no keys");
}

void ReadFloatTrack(const OrderedJson& json, const std::string& where, AnimationClip& clip) {
    RequireObject(json, where, {"path", "blendShape", "material", "interpolation", "keys"});
    if (!Has(json, "path")) Fail(where, "needs a \"path\"");
    if (Has(json, "blendShape") == Has(json, "material"))
        Fail(where, "needs one of \"blendShape\" or \"material\"");
    // Exactly one of the two members is present by now, so this flag settles the member to read,
    // the place named in errors and the target kind together.
    const bool shape = Has(json, "blendShape");
    const std::string property =
        ReadName(json[shape ? "blendShape" : "material"], Member(where, shape ? "blendShape" : "material"));
    FloatTrack& track = clip.Float(ReadString(json["path"], Member(where, "path")),
                                   shape ? FloatTarget::BlendShape : FloatTarget::MaterialFloat, property);
    track.curve.interpolation = ReadInterpolation(json, where);
    if (!Has(json, "keys")) Fail(where, "needs \"keys\"");
    const std::string keysAt = Member(where, "keys");
    const OrderedJson& keys = RequireArray(json["keys"], keysAt);
    // A float entry has a single curve, so an empty array is refused here at once, unlike the
    // vector tracks of a bone, where another track may still hold keys.
    if (keys.empty()) Fail(keysAt, "has no keys");
    for (size_t i = 0; i < keys.size(); ++i) {
        const std::string at = Element(keysAt, i);
        RequireObject(keys[i], at, {"t", "value"});
        if (!Has(keys[i], "value")) Fail(at, "needs a \"value\"");
        track.curve.Add(ReadKeyTime(keys[i], at), ReadFloat(keys[i]["value"], Member(at, "value")));
    }
}

// Checks the member names first, then reads in a fixed order whatever the order in the file. With
// several problems in one file, the first in that order is the one reported. `fallbackName` is
// used only when "name" is absent; a "name" that is present but empty is an error.
std::shared_ptr<AnimationClip> ReadClip(const OrderedJson& json, const std::string& fallbackName) {
    RequireObject(json, "", {"name", "length", "wrap", "bones", "floats", "events"});
    auto clip =
        std::make_shared<AnimationClip>(Has(json, "name") ? ReadName(json["name"], "name") : fallbackName);
    if (Has(json, "length")) clip->SetLength(ReadNonNegative(json["length"], "length"));
    // Without this member the clip keeps the wrap mode it was constructed with.
    if (Has(json, "wrap")) {
        const std::string wrap = ReadString(json["wrap"], "wrap");
        if (wrap == "loop") {
            clip->SetWrapMode(WrapMode::Loop);
        } else if (wrap == "once") {
            clip->SetWrapMode(WrapMode::Once);
        } else {
            Fail("wrap", fmt::format("'{0}' is not \"loop\" or \"once\"", wrap));
        }
    }
    if (Has(json, "bones")) {
        const OrderedJson& bones = RequireArray(json["bones"], "bones");
        for (size_t i = 0; i < bones.size(); ++i) ReadBone(bones[i], Element("bones", i), *clip);
    }
    if (Has(json, "floats")) {
        const OrderedJson& floats = RequireArray(json["floats"], "floats");
        for (size_t i = 0; i < floats.size(); ++i) ReadFloatTrack(floats[i], Element("floats", i), *clip);
    }
    if (Has(json, "events")) {
        const OrderedJson& events = RequireArray(json["events"], "events");
        for (size_t i = 0; i < events.size(); ++i) {
            const std::string at = Element("events", i);
            RequireObject(events[i], at, {"t", "name"});
            if (!Has(events[i], "name")) Fail(at, "needs a \"name\"");
            clip->AddEvent(ReadKeyTime(events[i], at), ReadName(events[i]["name"], Member(at, "name")));
        }
    }
    // Runs after the events are read, since it needs them all, and only for a length the file
    // itself gives. With a length of 2, an event at 2.5 fails the load, while one at exactly 2
    // passes because the comparison is strict.
    if (Has(json, "length")) {
        // Keys past the end would never play; an event there would never fire.
        const float length = clip->Length();
        for (const AnimationEvent& event : clip->Events()) {
            if (event.time > length)
                Fail("events",
                     fmt::format("'{0}' at {1} s is past the length {2} s", event.name, event.time, length));
        }
    }
    return clip;
}

}  // namespace

std::string AnimationClipLoader::NameFromPath(const std::string& path) {
    return FileStem(path, ".clip.json");
}

// The single place where reader failures become a return value. Problem carries the readers' own
// messages; the second handler takes other standard exceptions, such as those of the JSON library
// or a failed allocation, so they do not escape to the caller either. `error` may be null, and it
// is left untouched on success.
std::shared_ptr<AnimationClip> AnimationClipLoader::FromText(const std::string& text, const std::string& name,
                                                             std::string* error) {
    try {
        return ReadClip(Parse(text), name);
    } catch (const Problem& problem) {
        if (error != nullptr) *error = problem.what();
    } catch (const std::exception& unexpected) {
        if (error != nullptr) *error = unexpected.what();
    }
    return nullptr;
}

std::shared_ptr<AnimationClip> AnimationClipLoader::LoadFile(const std::string& path) {
    std::string error;
    // `error` is shared by both steps: the parse runs only if the read gave text, so the log line
    // below reports whichever step failed.
    const std::optional<std::string> text = FileSystem::ReadText(path, &error);
    std::shared_ptr<AnimationClip> clip;
    if (text) clip = FromText(*text, NameFromPath(path), &error);
    if (clip == nullptr) Log::Error("Animation clip '{0}' not loaded: {1}", path, error);
    return clip;
}

}  // namespace engine
