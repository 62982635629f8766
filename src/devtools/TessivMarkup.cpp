/*
 * Builds the panel's rich-text strings with fmt and turns such text back into plain text. The
 * functions keep no state, and sizes pass through FormatNumber first, so fmt receives them as
 * finished text.
 */
#include "devtools/TessivMarkup.h"

#include <fmt/format.h>

#include "devtools/FieldValue.h"

namespace Tessiv {

std::string CardTitle(float paragraphSize, float headerSize, std::string_view className,
                      std::string_view objectName) {
    const std::string p = FormatNumber(paragraphSize);
    const std::string h = FormatNumber(headerSize);
    return fmt::format(
        "<size={0}>Class </size><size={1}><b>{2}</b></size><size={0}> Object "
        "</size><size={1}><b>{3}</b></size>",
        p, h, className, objectName);
}

std::string MethodLabel(float headerSize, float paragraphSize, std::string_view methodName,
                        std::string_view description) {
    // Every tag opened here is closed, so the markup after the label keeps its own colour.
    return fmt::format("<size={0}>{1}</size>\n<size={2}><color=#808080>{3}</color></size>",
                       FormatNumber(headerSize), methodName, FormatNumber(paragraphSize), description);
}

std::string ConsoleLine(engine::LogLevel level, const std::tm& localTime, std::string_view message) {
    // Stays empty for a level outside the three cases; the line then starts with the space before
    // the bracket.
    std::string_view icon;
    switch (level) {
        case engine::LogLevel::Error:
            icon = "<sprite name=error>";
            break;
        case engine::LogLevel::Warning:
            icon = "<sprite name=warning>";
            break;
        case engine::LogLevel::Info:
            icon = "<sprite name=log>";
            break;
    }
    // Fields are not padded: 09:05:03 prints as [9:5:3].
    return fmt::format("{} [{}:{}:{}] {}", icon, localTime.tm_hour, localTime.tm_min, localTime.tm_sec,
                       message);
}

// Copies what lies outside tags in one pass. A closing bracket with no tag open is kept as text,
// while an opening bracket drops everything up to the next closing one, or to the end if there is
// none.
std::string PlainText(std::string_view markup) {
    std::string plain;
    plain.reserve(markup.size());
    bool inTag = false;
    for (const char c : markup) {
        if (c == '<') {
            inTag = true;
        } else if (c == '>' && inTag) {
            inTag = false;
        } else if (!inTag) {
            plain.push_back(c);
        }
    }
    return plain;
}

}  // namespace Tessiv
