#pragma once
// Copying authored values between two components of the same concrete type.
//
// C++ cannot list a class's fields, so a component that wants to be copied this way
// names them, in declaration order:
//     static auto CopiedFields() { return std::make_tuple(&Spinner::speed, &Spinner::axis); }
#include <exception>
#include <tuple>
#include <typeinfo>

#include "engine/Component.h"
#include "engine/Log.h"

namespace VelmoraTools {

class ComponentX {
public:
    // `comp` with every listed field of `other` copied in, or null when the two are of
    // different concrete types. A field whose copy fails is logged and skipped.
    template <class T>
    static T* CopyFieldsOf(T* comp, const T* other) {
        static_assert(
            requires { T::CopiedFields(); }, "CopyFieldsOf needs T::CopiedFields() (see ComponentX.h)");
        if (comp == nullptr || other == nullptr) return nullptr;
        if (typeid(*comp) != typeid(*other)) return nullptr;
        std::apply([&](auto... fields) { (CopyField(*comp, *other, fields), ...); }, T::CopiedFields());
        return comp;
    }

private:
    template <class T, class Owner, class Field>
    static void CopyField(T& target, const T& source, Field Owner::*field) {
        try {
            target.*field = source.*field;
        } catch (const std::exception&) {
            engine::Log::Error("GetCopyOf error");
        }
    }
};

}  // namespace VelmoraTools
