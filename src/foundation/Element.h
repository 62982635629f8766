#pragma once
// An authored record of a store, known by its GUID and name. Callbacks registered
// before the store initialises it wait; later ones run at once.
#include <functional>
#include <string>
#include <vector>

namespace VelmoraTools {

class Element {
public:
    Element();
    virtual ~Element() = default;
    Element(const Element&) = default;
    Element& operator=(const Element&) = default;

    const std::string& Guid() const { return guid; }
    const std::string& Name() const { return _name; }
    bool IsInitialized() const { return initialized; }

    virtual void Initialize();
    void AfterInitialization(std::function<void()> callback);

    std::string guid;
    std::string _name = "Unnamed";

protected:
    bool initialized = false;
    std::vector<std::function<void()>> OnInitialize;
};

}  // namespace VelmoraTools
