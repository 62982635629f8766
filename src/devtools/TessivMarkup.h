#pragma once
// The rich-text pieces of the panel: card titles, method labels, console lines, and their
// plain form for a drawer without rich text. Numbers never depend on the locale.
#include <ctime>
#include <string>
#include <string_view>

#include "engine/Log.h"

namespace Tessiv {

// "Class <name>" and "Object <name>", the words in paragraph size, the names bold in header size.
std::string CardTitle(float paragraphSize, float headerSize, std::string_view className,
                      std::string_view objectName);
// The method name in header size, its description grey on the next line.
std::string MethodLabel(float headerSize, float paragraphSize, std::string_view methodName,
                        std::string_view description);
// The console's line: level icon, " [h:m:s] " of `localTime` unpadded, then the message.
std::string ConsoleLine(engine::LogLevel level, const std::tm& localTime, std::string_view message);
// The text without its <...> tags.
std::string PlainText(std::string_view markup);

}  // namespace Tessiv
