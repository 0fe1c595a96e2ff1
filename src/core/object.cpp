/*
 * Stores an id from construction and formats it, together with the object's own address, into a
 * log line.
 */
#include "core/object.h"

#include <cstdint>
#include <sstream>

Object::Object(const std::string& id) : m_id(id) {}

Object::~Object() = default;

const std::string& Object::GetId() const { return m_id; }

std::string Object::Dump() const {
  std::ostringstream out;
  out << "'" << m_id << "' " << std::hex << reinterpret_cast<std::uintptr_t>(this) << " ";
  return out.str();
}

void Object::SetId(const std::string& id) { m_id = id; }
