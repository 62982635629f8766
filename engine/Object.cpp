#include "engine/Object.h"

#include <atomic>

namespace engine {

namespace {
// Assets may be made on loader threads; ids must stay unique.
std::atomic<uint64_t> g_nextInstanceId{1};
}  // namespace

Object::Object(std::string name)
    : m_name(std::move(name)),
      m_instanceId(g_nextInstanceId.fetch_add(1, std::memory_order_relaxed)),
      m_link(std::make_shared<ObjectLink>()) {
    m_link->target = this;
}

Object::Object(const Object& other) : Object(other.m_name) {}

Object::~Object() {
    m_link->target = nullptr;
}

}  // namespace engine
