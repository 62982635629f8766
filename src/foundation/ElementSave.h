#pragma once
// Base of the plain records in which saveable elements keep their state; a concrete
// record lists its members with ENGINE_JSON_RECORD.
namespace VelmoraTools {

struct ElementSave {};

}  // namespace VelmoraTools
