#pragma once
// Base of the plain (non-scene) managers: one live instance per type. The application builds
// every manager (app/GameServices) and destroys it; Instance() only points at the one alive.
// A test builds just the managers it uses, as locals or fixture members. Main thread only.
#include <memory>
#include <typeinfo>
#include <utility>

// What every manager singleton offers, whichever base it comes from.
class ISingleton {
 public:
  virtual ~ISingleton() = default;
  virtual bool IsInited() const = 0;
  virtual void Init() = 0;
  virtual void OnInit() = 0;
  virtual void Destroy() = 0;
};

// Reached through Instance() while none is alive: a wiring fault, reported and fatal.
[[noreturn]] void MissingSingleton(const std::type_info& type);

template <typename T>
class Singleton : public ISingleton {
 public:
  static T& Instance() {
    if (!Current()) MissingSingleton(typeid(T));
    return *static_cast<T*>(Current());
  }

  // Whether an instance is alive; never creates one.
  static bool CheckInstance() { return Current() != nullptr; }

  bool IsInited() const override { return m_isInited; }

  void Init() override {
    if (m_isInited) return;
    OnInit();
    m_isInited = true;
  }

  void OnInit() override {}

  // Instance() stops pointing here; the owner still destroys the object.
  void Destroy() override {
    if (Current() == this) Current() = nullptr;
  }

 protected:
  // The first instance alive is the one Instance() points at.
  Singleton() {
    if (!Current()) Current() = this;
  }
  ~Singleton() override { Destroy(); }
  Singleton(const Singleton&) = delete;
  Singleton& operator=(const Singleton&) = delete;

 private:
  static Singleton*& Current() {
    static Singleton* current = nullptr;
    return current;
  }

  bool m_isInited = false;
};

// Builds a manager and initialises it: what an owner does for each one.
template <typename T, typename... Args>
std::unique_ptr<T> MakeSingleton(Args&&... args) {
  auto made = std::make_unique<T>(std::forward<Args>(args)...);
  made->Init();
  return made;
}
