#include "engine/Object.h"

namespace engine {

namespace {
uint64_t g_nextInstanceId = 1;
}

Object::Object(std::string name)
    : m_name(std::move(name)), m_instanceId(g_nextInstanceId++), m_link(std::make_shared<ObjectLink>()) {
    m_link->target = this;
}

Object::Object(const Object& other) : Object(other.m_name) {}

Object::~Object() {
    m_link->target = nullptr;
}

}  // namespace engine
