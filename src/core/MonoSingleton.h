#pragma once
// Base of the managers that are components of a persistent scene object. The application makes
// each one with Make (app/GameServices) and destroys it; Instance() only points at it. A copy
// placed in a scene stores itself when it wakes unless one is alive, and its owner calls Init.
#include <cxxabi.h>

#include <cstdlib>
#include <string>
#include <typeinfo>

#include "core/Singleton.h"
#include "engine/Object.h"
#include "engine/World.h"

template <typename T>
class MonoSingleton : public engine::Component, public ISingleton {
 public:
  static T& Instance() {
    if (!Slot()) MissingSingleton(typeid(T));
    return *Slot();
  }

  static bool CheckInstance() { return static_cast<bool>(Slot()); }

  // Makes the manager's object (named after the type) under the persistent root and
  // initialises it.
  static T* Make() {
    auto* object = engine::GameObject::Create(TypeName(), engine::World::PersistentRoot());
    T* made = object->AddComponent<T>();  // Awake stores it
    made->Init();
    return made;
  }

  bool IsInited() const override { return m_isInited; }
  void Init() override {
    if (m_isInited) return;
    OnInit();
    m_isInited = true;
  }
  void OnInit() override {}

  // Forgets the stored instance and destroys its object.
  void Destroy() override {
    if (Slot().Get() == this) Slot() = nullptr;
    engine::GameObject::Destroy(gameObject());
  }

  // The scene-start hook; derived classes that override Awake call this first.
  void Awake() override {
    auto& slot = Slot();
    if (!slot) {
      slot = engine::Ref<T>(static_cast<T*>(this));
      engine::GameObject::DontDestroyOnLoad(gameObject());
    } else if (slot.Get() != this) {
      engine::GameObject::Destroy(gameObject());
    }
  }

 protected:
  MonoSingleton() = default;

 private:
  static engine::Ref<T>& Slot() {
    static engine::Ref<T> slot;
    return slot;
  }
  static std::string TypeName() {
    int status = 0;
    char* demangled = abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : typeid(T).name();
    std::free(demangled);
    return name;
  }
  bool m_isInited = false;
};
