/*
 * Gives each parameter type a fixed lowercase word, for text such as log messages; a value outside
 * the enumerators falls through to "unknown".
 */
#include "engine/animation/AnimatorParameterType.h"

namespace engine {

const char* ToString(AnimatorParameterType type) {
    switch (type) {
        case AnimatorParameterType::Float:
            return "float";
        case AnimatorParameterType::Integer:
            return "integer";
        case AnimatorParameterType::Bool:
            return "bool";
        case AnimatorParameterType::Trigger:
            return "trigger";
    }
    return "unknown";
}

}  // namespace engine
