// Where a texture, mesh or shader keeps its counterpart on the graphics device, without naming any GL type.
#pragma once

#include <memory>

namespace dotloom {

// Frees its GL objects when destroyed, unless the device that made them has gone.
class GpuObject {
 public:
  GpuObject();
  GpuObject(const GpuObject&) = delete;
  GpuObject& operator=(const GpuObject&) = delete;
  virtual ~GpuObject() = default;

  bool BelongsToCurrentDevice() const;

 private:
  int m_device;
};

class GpuSlot {
 public:
  GpuSlot() = default;
  GpuSlot(const GpuSlot&) {}  // A copy makes a counterpart of its own.
  GpuSlot& operator=(const GpuSlot&) {
    Clear();
    return *this;
  }

  // Null until one is made, and again once its device has gone.
  template <class T>
  T* Get() const {
    return m_object && m_object->BelongsToCurrentDevice() ? static_cast<T*>(m_object.get()) : nullptr;
  }
  template <class T, class... Args>
  T& Make(Args&&... args) {
    m_object = std::make_unique<T>(std::forward<Args>(args)...);
    return static_cast<T&>(*m_object);
  }
  void Clear() { m_object.reset(); }

 private:
  std::unique_ptr<GpuObject> m_object;
};

}  // namespace dotloom
