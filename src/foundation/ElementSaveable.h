#pragma once
// Elements whose state lives in their store's StoreSave, as JSON text under their GUID.
// ElementSaveable<> is the common base the store talks to; a concrete element derives
// from ElementSaveable<ItsRecord>, where the record derives from ElementSave, and
// provides FromElementSave and ToElementSave.
#include <memory>
#include <optional>
#include <string>
#include <type_traits>

#include "engine/Json.h"
#include "engine/Log.h"
#include "foundation/Element.h"
#include "foundation/ElementSave.h"
#include "foundation/StoreSave.h"

namespace VelmoraTools {

template <class T = void>
class ElementSaveable;

template <>
class ElementSaveable<void> : public Element {
public:
    std::shared_ptr<StoreSave> storeSave;

    virtual void Save() {}
};

template <class T>
class ElementSaveable : public ElementSaveable<void> {
    static_assert(std::is_base_of_v<ElementSave, T>, "saved element state derives from ElementSave");

public:
    // Nullopt when nothing was saved for this element (or its entry could not be read).
    virtual void FromElementSave(std::optional<T> save) = 0;
    virtual T ToElementSave() = 0;

    void Initialize() override {
        FromElementSave(ReadEntry());
        Element::Initialize();
    }

    void Save() override {
        if (!storeSave) {
            engine::Log::Error("[Save] Element '{0}' ({1}) has no store save to write to; not saved", Name(),
                               Guid());
            return;
        }
        storeSave->SetData(Guid(), engine::ToJsonText(ToElementSave(), true));
    }

private:
    std::optional<T> ReadEntry() const {
        if (!storeSave) return std::nullopt;
        const std::string text = storeSave->GetData(Guid());
        if (text.empty()) return std::nullopt;
        T record{};
        std::string error;
        if (!engine::FromJsonText(text, record, &error)) {
            engine::Log::Error(
                "[Save] Element '{0}' ({1}): its saved state is unreadable ({2}); starting fresh", Name(),
                Guid(), error);
            return std::nullopt;
        }
        return record;
    }
};

}  // namespace VelmoraTools
