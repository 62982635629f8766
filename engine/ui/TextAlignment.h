#pragma once
// Where lines of text sit inside their rectangle.
namespace engine {

enum class TextAlignH { Left, Center, Right };
enum class TextAlignV { Top, Middle, Bottom };

}  // namespace engine
