#pragma once
// Base of the plain (non-scene) managers: one instance per type, made on first access.
// Main thread only.
#include <memory>
#include <vector>

// What every manager singleton offers, whichever base it comes from.
class ISingleton {
 public:
  virtual ~ISingleton() = default;
  virtual bool IsInited() const = 0;
  virtual void Init() = 0;
  virtual void OnInit() = 0;
  virtual void Destroy() = 0;
};

template <typename T>
class Singleton : public ISingleton {
 public:
  // Creates the instance on first access (parameterless constructor, then Init).
  static T& Instance() {
    auto& slot = Storage().current;
    if (!slot) {
      slot.reset(new T());
      slot->Init();
    }
    return *slot;
  }

  // Whether an instance exists; never creates one.
  static bool CheckInstance() { return Storage().current != nullptr; }

  bool IsInited() const override { return m_isInited; }

  void Init() override {
    if (m_isInited) return;
    OnInit();
    m_isInited = true;
  }

  void OnInit() override {}

  // Forgets the stored instance; the next Instance() builds a fresh one. The old object stays
  // alive until exit, because callers (often the object itself) may still be running on it.
  void Destroy() override {
    auto& storage = Storage();
    if (storage.current.get() != this) return;
    storage.retired.push_back(std::move(storage.current));
  }

 protected:
  Singleton() = default;
  Singleton(const Singleton&) = delete;
  Singleton& operator=(const Singleton&) = delete;

 private:
  struct Slots {
    std::unique_ptr<T> current;
    std::vector<std::unique_ptr<T>> retired;
  };
  static Slots& Storage() {
    static Slots slots;
    return slots;
  }

  bool m_isInited = false;
};
