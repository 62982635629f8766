/*
 * Converts the pop and move-and-fade records to JSON objects and back, driven by one table per
 * record that pairs each JSON name with a pointer to the member it belongs to. The Write and Read
 * overloads pick the table by record type and pass it to the shared templates, so both directions
 * use the same names. Reading fills a copy and hands it over as the last step.
 */
#include "menus/TrackedRecordJson.h"

#include <array>
#include <string>

#include "menus/JsonFields.h"
#include "menus/TransitionJson.h"

namespace VelmoraTools::Menus::TransitionJson {

namespace {

// The names are part of the asset format: renaming one makes existing assets lose that value
// without an error, because a missing member is accepted. The array size is spelled out and has to
// grow with the list.
const std::array<JsonField<PopProperties>, 10> POP_FIELDS = {{
    {"FromAlpha", &PopProperties::FromAlpha},
    {"ToAlpha", &PopProperties::ToAlpha},
    {"FadeDelay", &PopProperties::FadeDelay},
    {"FadeDuration", &PopProperties::FadeDuration},
    {"FadeCurve", &PopProperties::FadeCurve},
    {"ScaleDelay", &PopProperties::ScaleDelay},
    {"ScaleDuration", &PopProperties::ScaleDuration},
    {"ScaleCurve", &PopProperties::ScaleCurve},
    {"FromScale", &PopProperties::FromScale},
    {"ToScale", &PopProperties::ToScale},
}};

const std::array<JsonField<MoveFadeProperties>, 10> MOVE_FADE_FIELDS = {{
    {"FromAlpha", &MoveFadeProperties::FromAlpha},
    {"ToAlpha", &MoveFadeProperties::ToAlpha},
    {"FadeDelay", &MoveFadeProperties::FadeDelay},
    {"FadeDuration", &MoveFadeProperties::FadeDuration},
    {"FadeCurve", &MoveFadeProperties::FadeCurve},
    {"MoveDelay", &MoveFadeProperties::MoveDelay},
    {"MoveDuration", &MoveFadeProperties::MoveDuration},
    {"MoveCurve", &MoveFadeProperties::MoveCurve},
    {"FromPosition", &MoveFadeProperties::FromPosition},
    {"ToPosition", &MoveFadeProperties::ToPosition},
}};

template <class Record, size_t N>
engine::OrderedJson WriteRecord(const Record& record, const std::array<JsonField<Record>, N>& fields) {
    engine::OrderedJson json = engine::OrderedJson::object();
    WriteFields<Record>(json, record, fields);
    return json;
}

// Reads the record held in `name`, prefixing errors with `name`; a bad record leaves the
// current one unchanged.
template <class Record, size_t N>
void ReadRecord(const engine::OrderedJson& json, const char* name, Record& record,
                const std::array<JsonField<Record>, N>& fields) {
    const auto found = json.find(name);
    // A record that is absent altogether is no error, so the caller's values stand.
    if (found == json.end()) return;
    if (!found->is_object()) throw engine::JsonMemberError(name, "must be an object");
    // Starting from the current values lets members left out of the JSON keep them. ReadFields can
    // throw after it has filled some fields, and those then exist only in this copy.
    Record parsed = record;
    try {
        ReadFields<Record>(*found, parsed, fields);
    } catch (const engine::JsonMemberError& nested) {
        // The path grows from the inside out: a bad x in FromPosition, read under the name "move",
        // is reported as "move.FromPosition.x".
        throw engine::JsonMemberError(std::string(name) + "." + nested.Path(), nested.Reason());
    }
    record = std::move(parsed);
}

}  // namespace

engine::OrderedJson Write(const PopProperties& properties) {
    return WriteRecord(properties, POP_FIELDS);
}

engine::OrderedJson Write(const MoveFadeProperties& properties) {
    return WriteRecord(properties, MOVE_FADE_FIELDS);
}

void Read(const engine::OrderedJson& json, const char* name, PopProperties& properties) {
    ReadRecord(json, name, properties, POP_FIELDS);
}

void Read(const engine::OrderedJson& json, const char* name, MoveFadeProperties& properties) {
    ReadRecord(json, name, properties, MOVE_FADE_FIELDS);
}

}  // namespace VelmoraTools::Menus::TransitionJson
