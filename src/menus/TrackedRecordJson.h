#pragma once
// JSON of the two-track records, written in member order and read back member by member.
#include "engine/Json.h"
#include "menus/MoveFadeProperties.h"
#include "menus/PopProperties.h"

namespace VelmoraTools::Menus::TransitionJson {

engine::OrderedJson Write(const PopProperties& properties);
engine::OrderedJson Write(const MoveFadeProperties& properties);
// `name` is the member holding the record; errors name "name.member".
void Read(const engine::OrderedJson& json, const char* name, PopProperties& properties);
void Read(const engine::OrderedJson& json, const char* name, MoveFadeProperties& properties);

}  // namespace VelmoraTools::Menus::TransitionJson
