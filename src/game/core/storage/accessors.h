// One member of a record seen the same way whether it is a plain field or a property with a getter and a setter.
#pragma once

#include <functional>
#include <string>

namespace dotloom {

// Code written against this interface can read and write a member by name without knowing how the
// record stores it. An accessor holds no record, so one instance serves any number of them.
template <class Record, class Value>
class IAccessor {
 public:
  virtual ~IAccessor() = default;
  // Returns by value, so changing the result leaves the record as it was until SetValue is called.
  virtual Value GetValue(const Record& record) const = 0;
  virtual void SetValue(Record& record, Value value) const = 0;
  virtual const std::string& Name() const = 0;
};

template <class Record, class Value>
class FieldAccessor final : public IAccessor<Record, Value> {
 public:
  // The pointer to member names a place in the type, not in one object. Value must be the member's
  // exact type: a pointer to a float member does not convert to one for double.
  FieldAccessor(std::string name, Value Record::* field) : m_name(std::move(name)), m_fi(field) {}

  Value GetValue(const Record& record) const override { return record.*m_fi; }
  // Const because only the record changes, not the accessor.
  void SetValue(Record& record, Value value) const override { record.*m_fi = std::move(value); }
  const std::string& Name() const override { return m_name; }

 private:
  std::string m_name;
  Value Record::* m_fi;
};

template <class Record, class Value>
class PropertyAccessor final : public IAccessor<Record, Value> {
 public:
  // Both functions must be set before use: calling an empty std::function throws
  // std::bad_function_call.
  struct Property {
    std::function<Value(const Record&)> get;
    std::function<void(Record&, Value)> set;
  };

  PropertyAccessor(std::string name, Property property) : m_name(std::move(name)), m_pi(std::move(property)) {}

  Value GetValue(const Record& record) const override { return m_pi.get(record); }
  void SetValue(Record& record, Value value) const override { m_pi.set(record, std::move(value)); }
  const std::string& Name() const override { return m_name; }

 private:
  std::string m_name;
  Property m_pi;
};

}  // namespace dotloom
