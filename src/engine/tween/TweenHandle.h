/*
 * Wraps shared_ptrs to tweens so that option, control and query calls can be chained in one
 * expression. HandleOptions holds those calls once for both handle types and reaches the tween
 * through the derived class's Raw(); apart from Kill, its option and control calls pass through
 * Do, which filters out empty handles and killed tweens. SequenceHandle adds the calls that build
 * a sequence's timeline, and converts to TweenHandle so that one sequence can be placed inside
 * another. Copies of a handle share one tween, so a change made through one shows in the others.
 */
#pragma once
// Light handles to tweens and sequences. Option calls chain and return the handle; on an empty
// handle or a killed tween they do nothing. A handle keeps the tween object alive, not running.
//
//   manager.To(getX, setX, 40.0f, 0.3f).SetEase(Ease::OutBack).SetId("GameOpenAni").OnComplete(cb);
#include <memory>
#include <string_view>

#include "engine/tween/Tween.h"
#include "engine/tween/TweenSequence.h"
#include "engine/tween/TweenValues.h"

namespace engine::tween {

// Self is the derived handle, so chaining keeps its type: on a SequenceHandle,
// SetLoops(2).Append(t) compiles because SetLoops gives back a SequenceHandle&. Self must derive
// from HandleOptions<Self> and offer a const Raw() that returns a Tween*, null when the handle is
// empty.
template <class Self>
class HandleOptions {
 public:
  Self& SetEase(Ease ease, float param = kEaseDefaultParam, float period = 0) {
    return Do([&](Tween& t) { t.SetEase(ease, param, period); });
  }
  Self& SetLoops(int loops, LoopType type = LoopType::Restart) {
    return Do([&](Tween& t) { t.SetLoops(loops, type); });
  }
  Self& SetDelay(float seconds) { return Do([&](Tween& t) { t.SetDelay(seconds); }); }
  Self& SetId(std::string_view id) { return Do([&](Tween& t) { t.SetId(id); }); }
  Self& SetId(const char* id) { return SetId(std::string_view(id)); }
  Self& SetId(int id) { return Do([&](Tween& t) { t.SetId(id); }); }
  Self& SetTarget(const void* key) { return Do([&](Tween& t) { t.SetTarget(key); }); }
  Self& SetTarget(const void* key, std::weak_ptr<const void> token) {
    // Do runs the lambda before it returns, so capturing the parameter by reference and moving out
    // of it works. When Do skips the lambda, the token is simply dropped with the call.
    return Do([&](Tween& t) { t.SetTarget(key, std::move(token)); });
  }
  Self& SetTarget(const void* key, std::function<bool()> alive) {
    return Do([&](Tween& t) { t.SetTarget(key, std::move(alive)); });
  }
  // Runs on unscaled (real) time when true.
  Self& SetUpdate(bool independentOfTimeScale) {
    return Do([&](Tween& t) { t.SetIndependentUpdate(independentOfTimeScale); });
  }
  Self& SetAutoKill(bool autoKill) { return Do([&](Tween& t) { t.SetAutoKill(autoKill); }); }
  Self& SetTimeScale(float scale) { return Do([&](Tween& t) { t.SetTimeScale(scale); }); }
  Self& SetRelative(bool relative = true) { return Do([&](Tween& t) { t.SetRelative(relative); }); }
  // Adds to other tweens moving the same value instead of overwriting them (implies relative).
  Self& SetAdditive(bool additive = true) { return Do([&](Tween& t) { t.SetAdditive(additive); }); }
  // Rotations: end angles taken the short way round.
  Self& SetShortestAngle(bool shortest = true) {
    return Do([&](Tween& t) { t.SetShortestAngle(shortest); });
  }
  // Swaps ends: starts at the end value given, ends at the current value. Applied at once.
  Self& From(bool relative = false) { return Do([&](Tween& t) { t.SetFrom(relative); }); }
  // Starts at `start`, ends at the current value. Applied at once.
  template <class T>
  Self& From(const T& start, bool relative = false) {
    // T is deduced from the argument, not from the tween: From(5.0f) lands here with T = float,
    // while From(true) picks the overload above, because a non-template wins an equal match.
    return Do([&](Tween& t) { t.SetFromValue(ValueTraits<T>::ToValues(start), relative); });
  }
  Self& OnStart(Callback cb) { return Do([&](Tween& t) { t.OnStart(std::move(cb)); }); }
  Self& OnUpdate(Callback cb) { return Do([&](Tween& t) { t.OnUpdate(std::move(cb)); }); }
  Self& OnStepComplete(Callback cb) {
    return Do([&](Tween& t) { t.OnStepComplete(std::move(cb)); });
  }
  Self& OnComplete(Callback cb) { return Do([&](Tween& t) { t.OnComplete(std::move(cb)); }); }
  Self& OnKill(Callback cb) { return Do([&](Tween& t) { t.OnKill(std::move(cb)); }); }

  Self& Pause() { return Do([](Tween& t) { t.Pause(); }); }
  Self& Play() { return Do([](Tween& t) { t.Play(); }); }
  Self& Restart(bool includeDelay = true) {
    return Do([&](Tween& t) { t.Restart(includeDelay); });
  }
  Self& Rewind() { return Do([](Tween& t) { t.Rewind(); }); }
  Self& Complete() { return Do([](Tween& t) { t.Complete(); }); }
  Self& Goto(float seconds, bool andPlay = false) {
    return Do([&](Tween& t) { t.Goto(seconds, andPlay); });
  }
  void Kill(bool complete = false) {
    // Does not go through Do, so a tween that is already killed still gets the call. Returning
    // void makes this the end of a chain.
    if (Tween* t = self().Raw()) t->Kill(complete);
  }

  // A handle to a tween that exists and has not been killed.
  bool IsActive() const { return Live() != nullptr; }
  // Turns false once the tween is killed, even though the handle still holds the object, so a
  // false result does not mean that Raw() is null.
  explicit operator bool() const { return IsActive(); }
  bool IsPlaying() const { return Live() && Live()->IsPlaying(); }
  // Asks the tween even after it was killed, as do the three queries below; IsPlaying goes through
  // Live() and is false by then.
  bool IsComplete() const { return self().Raw() && self().Raw()->IsComplete(); }
  float Duration(bool includeLoops = false) const {
    const Tween* t = self().Raw();
    // With 3 loops of 0.5 s this gives 0.5, or 1.5 when loops are included; endless loops give
    // infinity, so check before using the result in arithmetic.
    return !t ? 0 : includeLoops ? t->FullDuration() : t->Duration();
  }
  float Elapsed() const { return self().Raw() ? self().Raw()->Elapsed() : 0; }
  int CompletedLoops() const { return self().Raw() ? self().Raw()->CompletedLoops() : 0; }

 private:
  template <class F>
  Self& Do(F&& f) {
    // The one gate for chained calls: f gets a reference that is neither null nor killed, and the
    // handle comes back either way so the rest of the chain still runs.
    if (Tween* t = self().Raw(); t && !t->IsKilled()) f(*t);
    return self();
  }
  const Tween* Live() const {
    const Tween* t = self().Raw();
    return t && !t->IsKilled() ? t : nullptr;
  }
  // The downcast needs no virtual call, but it is valid only while Self really is the class
  // deriving from this base.
  Self& self() { return static_cast<Self&>(*this); }
  const Self& self() const { return static_cast<const Self&>(*this); }
};

class TweenHandle : public HandleOptions<TweenHandle> {
 public:
  TweenHandle() = default;
  explicit TweenHandle(std::shared_ptr<Tween> tween) : m_tween(std::move(tween)) {}

  Tween* Raw() const { return m_tween.get(); }
  const std::shared_ptr<Tween>& Ptr() const { return m_tween; }
  // Forgets the tween (it keeps running).
  void Reset() { m_tween.reset(); }
  // Compares identity, not settings: two handles are equal when they share the same tween, and two
  // empty handles are equal as well.
  bool operator==(const TweenHandle& o) const { return m_tween == o.m_tween; }

 private:
  std::shared_ptr<Tween> m_tween;
};

class SequenceHandle : public HandleOptions<SequenceHandle> {
 public:
  SequenceHandle() = default;
  explicit SequenceHandle(std::shared_ptr<TweenSequence> sequence) : m_seq(std::move(sequence)) {}

  // The new handle shares ownership of the same sequence, so options set through either one reach
  // the same object.
  operator TweenHandle() const { return TweenHandle(m_seq); }

  SequenceHandle& Append(const TweenHandle& tween) { return Add(&TweenSequence::Append, tween); }
  SequenceHandle& Join(const TweenHandle& tween) { return Add(&TweenSequence::Join, tween); }
  SequenceHandle& Prepend(const TweenHandle& tween) { return Add(&TweenSequence::Prepend, tween); }
  SequenceHandle& Insert(float time, const TweenHandle& tween) {
    // The extra time argument does not fit the member pointer that Add() takes, so the null test
    // is repeated here.
    if (m_seq) m_seq->Insert(time, tween.Ptr());
    return *this;
  }
  SequenceHandle& AppendInterval(float seconds) {
    if (m_seq) m_seq->AppendInterval(seconds);
    return *this;
  }
  SequenceHandle& PrependInterval(float seconds) {
    if (m_seq) m_seq->PrependInterval(seconds);
    return *this;
  }
  SequenceHandle& AppendCallback(Callback cb) {
    if (m_seq) m_seq->AppendCallback(std::move(cb));
    return *this;
  }
  SequenceHandle& InsertCallback(float time, Callback cb) {
    if (m_seq) m_seq->InsertCallback(time, std::move(cb));
    return *this;
  }
  SequenceHandle& JoinCallback(Callback cb) {
    if (m_seq) m_seq->JoinCallback(std::move(cb));
    return *this;
  }

  // Upcasts to Tween*, which is all the shared options need; m_seq keeps the derived type for the
  // timeline calls above.
  Tween* Raw() const { return m_seq.get(); }
  const std::shared_ptr<TweenSequence>& Ptr() const { return m_seq; }
  void Reset() { m_seq.reset(); }

 private:
  // Shared body of Append, Join and Prepend, which differ only in the member function they pass.
  // The bool that function returns is dropped to keep the chain going; call the sequence through
  // Ptr() when the result matters.
  SequenceHandle& Add(bool (TweenSequence::*add)(const std::shared_ptr<Tween>&),
                      const TweenHandle& tween) {
    if (m_seq) (m_seq.get()->*add)(tween.Ptr());
    return *this;
  }
  std::shared_ptr<TweenSequence> m_seq;
};

}  // namespace engine::tween
