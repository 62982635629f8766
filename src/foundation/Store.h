#pragma once
// An authored list of elements. Store<> is the common base; Store<T> holds elements
// of type T (derived from Element), shared with whoever authored them.
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "foundation/Element.h"

namespace VelmoraTools {

template <class T = void>
class Store;

template <>
class Store<void> {
public:
    virtual ~Store() = default;
    virtual void Initialize() = 0;
};

template <class T>
class Store : public Store<void> {
    static_assert(std::is_base_of_v<Element, T>, "stores hold elements");

public:
    std::vector<std::shared_ptr<T>> elements;

    const std::vector<std::shared_ptr<T>>& Elements() const { return elements; }

    T* GetElementByGuid(const std::string& guid) const {
        for (const auto& element : elements) {
            if (element && element->Guid() == guid) return element.get();
        }
        return nullptr;
    }

    T* GetElementByName(const std::string& name) const {
        for (const auto& element : elements) {
            if (element && element->Name() == name) return element.get();
        }
        return nullptr;
    }

    void Initialize() override {
        for (const auto& element : elements) {
            if (element) element->Initialize();
        }
    }
};

}  // namespace VelmoraTools
