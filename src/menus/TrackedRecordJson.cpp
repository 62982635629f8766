#include "menus/TrackedRecordJson.h"

#include <string>

#include "menus/TransitionJson.h"

namespace VelmoraTools::Menus::TransitionJson {

namespace {

// Reads the record held in `name` with `readMembers`, prefixing errors with `name`.
template <class Record, class ReadMembers>
void ReadRecord(const engine::OrderedJson& json, const char* name, Record& record, ReadMembers readMembers) {
    const auto found = json.find(name);
    if (found == json.end()) return;
    if (!found->is_object()) throw engine::JsonMemberError(name, "must be an object");
    Record parsed = record;
    try {
        readMembers(*found, parsed);
    } catch (const engine::JsonMemberError& nested) {
        throw engine::JsonMemberError(std::string(name) + "." + nested.Path(), nested.Reason());
    }
    record = std::move(parsed);
}

}  // namespace

engine::OrderedJson Write(const PopProperties& p) {
    engine::OrderedJson json = engine::OrderedJson::object();
    json["FromAlpha"] = p.FromAlpha;
    json["ToAlpha"] = p.ToAlpha;
    json["FadeDelay"] = p.FadeDelay;
    json["FadeDuration"] = p.FadeDuration;
    json["FadeCurve"] = Write(p.FadeCurve);
    json["ScaleDelay"] = p.ScaleDelay;
    json["ScaleDuration"] = p.ScaleDuration;
    json["ScaleCurve"] = Write(p.ScaleCurve);
    json["FromScale"] = Write(p.FromScale);
    json["ToScale"] = Write(p.ToScale);
    return json;
}

engine::OrderedJson Write(const MoveFadeProperties& p) {
    engine::OrderedJson json = engine::OrderedJson::object();
    json["FromAlpha"] = p.FromAlpha;
    json["ToAlpha"] = p.ToAlpha;
    json["FadeDelay"] = p.FadeDelay;
    json["FadeDuration"] = p.FadeDuration;
    json["FadeCurve"] = Write(p.FadeCurve);
    json["MoveDelay"] = p.MoveDelay;
    json["MoveDuration"] = p.MoveDuration;
    json["MoveCurve"] = Write(p.MoveCurve);
    json["FromPosition"] = Write(p.FromPosition);
    json["ToPosition"] = Write(p.ToPosition);
    return json;
}

void Read(const engine::OrderedJson& json, const char* name, PopProperties& properties) {
    ReadRecord(json, name, properties, [](const engine::OrderedJson& j, PopProperties& p) {
        Read(j, "FromAlpha", p.FromAlpha);
        Read(j, "ToAlpha", p.ToAlpha);
        Read(j, "FadeDelay", p.FadeDelay);
        Read(j, "FadeDuration", p.FadeDuration);
        Read(j, "FadeCurve", p.FadeCurve);
        Read(j, "ScaleDelay", p.ScaleDelay);
        Read(j, "ScaleDuration", p.ScaleDuration);
        Read(j, "ScaleCurve", p.ScaleCurve);
        Read(j, "FromScale", p.FromScale);
        Read(j, "ToScale", p.ToScale);
    });
}

void Read(const engine::OrderedJson& json, const char* name, MoveFadeProperties& properties) {
    ReadRecord(json, name, properties, [](const engine::OrderedJson& j, MoveFadeProperties& p) {
        Read(j, "FromAlpha", p.FromAlpha);
        Read(j, "ToAlpha", p.ToAlpha);
        Read(j, "FadeDelay", p.FadeDelay);
        Read(j, "FadeDuration", p.FadeDuration);
        Read(j, "FadeCurve", p.FadeCurve);
        Read(j, "MoveDelay", p.MoveDelay);
        Read(j, "MoveDuration", p.MoveDuration);
        Read(j, "MoveCurve", p.MoveCurve);
        Read(j, "FromPosition", p.FromPosition);
        Read(j, "ToPosition", p.ToPosition);
    });
}

}  // namespace VelmoraTools::Menus::TransitionJson
