// Settings data assets: the touch tuning and the build settings (both forms).
#include "FuzzSupport.h"
#include "foundation/BuildSetting.h"
#include "foundation/BuildSettingJSON.h"
#include "input/TouchManagerSettings.h"

namespace {

// Bytes that do not parse as T end the check quietly. Once a T has loaded, the text written from
// it must parse again, but the two values are not compared.
template <class T>
void LoadAndRewrite(const std::string& text) {
    T loaded;
    if (!engine::FromJsonText(text, loaded)) return;
    T reread;
    fuzz::Require(engine::FromJsonText(engine::ToJsonText(loaded, true), reread),
                  "a loaded settings asset must read back after writing");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    const std::string text = fuzz::AsText(data, size);
    // Each type gets the same text, so one that rejects it does not stop the others.
    LoadAndRewrite<VelmoraTools::TouchInput::TouchManagerSettings>(text);
    LoadAndRewrite<VelmoraTools::BuildSetting>(text);
    LoadAndRewrite<VelmoraTools::BuildSettingJSON>(text);
    return 0;
}
