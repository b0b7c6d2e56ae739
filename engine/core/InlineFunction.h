/*
 * Stores a copyable callable in a buffer within the object and reaches it through a table of four
 * functions made for its type. The table pointer is the one record of whether the buffer holds
 * anything: it is set after a callable is built, passed on by copies and moves, and cleared by
 * reset(). A call uses that pointer unchecked, so the object must not be empty.
 */
#pragma once

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace kv {

template <class Signature, std::size_t Capacity = 48>
class InlineFunction;

// A callable kept inside the object itself: callbacks of tweens, listeners and events are
// stored without touching the heap. A callable too large for the buffer fails to compile.
template <class R, class... Args, std::size_t Capacity>
class InlineFunction<R(Args...), Capacity> {
 public:
  InlineFunction() = default;
  InlineFunction(std::nullptr_t) {}  // NOLINT(google-explicit-constructor)

  // Without this condition a non-const InlineFunction would match F&& better than the copy
  // constructor's const reference, and copying it would try to wrap it.
  template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, InlineFunction>>>
  InlineFunction(F&& callable) {  // NOLINT(google-explicit-constructor): reads like a lambda
    using Stored = std::decay_t<F>;
    // With the default of 48, a lambda that captures six 8-byte pointers just fits.
    static_assert(sizeof(Stored) <= Capacity, "callable too large for InlineFunction");
    static_assert(alignof(Stored) <= alignof(std::max_align_t));
    // The move operations are noexcept, so an exception from a callable's move would end the
    // program.
    static_assert(std::is_nothrow_move_constructible_v<Stored>);
    new (storage_) Stored(std::forward<F>(callable));
    ops_ = &opsFor<Stored>;
  }

  InlineFunction(const InlineFunction& other) { copyFrom(other); }
  InlineFunction(InlineFunction&& other) noexcept { moveFrom(other); }
  InlineFunction& operator=(const InlineFunction& other) {
    if (this != &other) {
      reset();
      copyFrom(other);
    }
    return *this;
  }
  InlineFunction& operator=(InlineFunction&& other) noexcept {
    if (this != &other) {
      reset();
      moveFrom(other);
    }
    return *this;
  }
  ~InlineFunction() { reset(); }

  explicit operator bool() const { return ops_ != nullptr; }
  R operator()(Args... args) const {
    // Lets a const InlineFunction run a callable that changes its own captures, such as a mutable
    // lambda.
    return ops_->call(const_cast<unsigned char*>(storage_), std::forward<Args>(args)...);
  }

  void reset() {
    if (ops_) ops_->destroy(storage_);
    ops_ = nullptr;
  }

 private:
  struct Ops {
    R (*call)(void*, Args&&...);
    void (*copy)(void* to, const void* from);
    void (*move)(void* to, void* from);
    void (*destroy)(void*);
  };

  // One table exists per callable type, so copies share it by pointer. Its copy entry means that a
  // move-only callable does not compile.
  template <class Stored>
  static constexpr Ops opsFor{
      [](void* self, Args&&... args) -> R {
        return (*static_cast<Stored*>(self))(std::forward<Args>(args)...);
      },
      [](void* to, const void* from) { new (to) Stored(*static_cast<const Stored*>(from)); },
      [](void* to, void* from) { new (to) Stored(std::move(*static_cast<Stored*>(from))); },
      [](void* self) { static_cast<Stored*>(self)->~Stored(); }};

  void copyFrom(const InlineFunction& other) {
    if (!other.ops_) return;
    other.ops_->copy(storage_, other.storage_);
    // Set only after the copy succeeds: if the callable's copy constructor throws, this object
    // stays empty.
    ops_ = other.ops_;
  }
  void moveFrom(InlineFunction& other) {
    if (!other.ops_) return;
    other.ops_->move(storage_, other.storage_);
    ops_ = other.ops_;
    other.reset();
  }

  alignas(std::max_align_t) unsigned char storage_[Capacity];
  const Ops* ops_ = nullptr;
};

}  // namespace kv
