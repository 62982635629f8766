/*
 * Gives each state its enumerator's name, so 4 becomes "Show", and answers "Unknown" for a value
 * outside the enumeration.
 */
#include "menus/States.h"

namespace VelmoraTools::Menus {

const char* ToString(States state) {
    switch (state) {
        case States::NotInit:
            return "NotInit";
        case States::Hidden:
            return "Hidden";
        case States::Hide:
            return "Hide";
        case States::Shown:
            return "Shown";
        case States::Show:
            return "Show";
    }
    return "Unknown";
}

}  // namespace VelmoraTools::Menus
