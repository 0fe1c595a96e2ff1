// Named objects: almost every class of the game carries a string id and can
// describe itself in one line for the log.
#pragma once

#include <string>

class IObject {
 public:
  virtual ~IObject() = default;
  virtual const std::string& GetId() const = 0;
  virtual std::string Dump() const = 0;
};

class Object : public IObject {
 public:
  explicit Object(const std::string& id);
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  ~Object() override;

  const std::string& GetId() const override;
  // "'" + id + "' " + the object's address in lower-case hex (no prefix) + " ".
  std::string Dump() const override;
  virtual void SetId(const std::string& id);

 private:
  std::string m_id;
};
