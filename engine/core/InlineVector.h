/*
 * Manages a contiguous array whose data_ points either at the buffer in the object or at a heap
 * block, so element access need not know which. Growth goes through reserve(), which moves the
 * elements to a larger block; shrinking goes through shrinkTo(), which destroys from the back and
 * keeps the storage. Slots below size_ hold built elements and the rest is raw memory, so elements
 * must be destroyed before their storage is freed. Growing the storage invalidates pointers and
 * iterators into it.
 */
#pragma once

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

namespace kv {

// A vector that keeps its first N elements inside the object itself and goes to the heap only
// beyond them. For the short lists components carry (a renderer's materials, a body's
// colliders): copying a template's component into each of its clones then copies values
// instead of allocating a buffer per clone.
template <class T, std::size_t N>
class InlineVector {
  // emplace_back() grows by doubling the capacity, which would stay at 0 if it started there.
  static_assert(N > 0, "an InlineVector keeps at least one element inline");

 public:
  using value_type = T;
  using size_type = std::size_t;
  using iterator = T*;
  using const_iterator = const T*;
  using reference = T&;
  using const_reference = const T&;

  InlineVector() noexcept = default;
  InlineVector(std::initializer_list<T> values) { append(values.begin(), values.end()); }
  InlineVector(size_type count, const T& value) { resize(count, value); }
  // The iterator_category condition rules out plain numbers, so for int the arguments (3, 7) mean
  // three sevens and not a range.
  template <class It, class = typename std::iterator_traits<It>::iterator_category>
  InlineVector(It first, It last) {
    append(first, last);
  }
  InlineVector(const InlineVector& other) { append(other.begin(), other.end()); }
  InlineVector(InlineVector&& other) noexcept(std::is_nothrow_move_constructible_v<T>) {
    takeFrom(other);
  }
  ~InlineVector() {
    clear();
    releaseHeap();
  }

  InlineVector& operator=(const InlineVector& other) {
    if (this != &other) assign(other.begin(), other.end());
    return *this;
  }
  InlineVector& operator=(InlineVector&& other) noexcept(std::is_nothrow_move_constructible_v<T>) {
    if (this != &other) {
      // takeFrom() overwrites data_, so the old elements and any heap block must go first or they
      // would leak.
      clear();
      releaseHeap();
      takeFrom(other);
    }
    return *this;
  }
  InlineVector& operator=(std::initializer_list<T> values) {
    assign(values.begin(), values.end());
    return *this;
  }

  // Replaces the contents, reusing the elements and the storage already there.
  template <class It>
  void assign(It first, It last) {
    // The range is measured and then walked again, so the iterators must allow more than one pass.
    const auto count = static_cast<size_type>(std::distance(first, last));
    if (count > capacity_) {
      // Emptied first so that reserve() does not move old elements that are about to be replaced.
      clear();
      reserve(count);
    }
    const size_type common = std::min(count, size_);
    // Assigning 3 values over 5 copies onto the first 3 and destroys 2; assigning 5 over 2, with
    // room for them, copies onto 2 and constructs 3.
    for (size_type i = 0; i < common; ++i, ++first) data_[i] = *first;
    for (; size_ < count; ++first) std::construct_at(data_ + size_++, *first);
    shrinkTo(count);
  }
  void assign(size_type count, const T& value) {
    clear();
    resize(count, value);
  }

  T* data() noexcept { return data_; }
  const T* data() const noexcept { return data_; }
  size_type size() const noexcept { return size_; }
  bool empty() const noexcept { return size_ == 0; }
  size_type capacity() const noexcept { return capacity_; }
  // Whether the elements sit in the object itself (no heap buffer).
  bool isInline() const noexcept { return data_ == inlineData(); }

  iterator begin() noexcept { return data_; }
  iterator end() noexcept { return data_ + size_; }
  const_iterator begin() const noexcept { return data_; }
  const_iterator end() const noexcept { return data_ + size_; }

  T& operator[](size_type i) { return data_[i]; }
  const T& operator[](size_type i) const { return data_[i]; }
  T& front() { return data_[0]; }
  const T& front() const { return data_[0]; }
  // Needs a non-empty vector: with size_ at 0 the index wraps round to the largest size_type.
  T& back() { return data_[size_ - 1]; }
  const T& back() const { return data_[size_ - 1]; }

  void reserve(size_type wanted) {
    if (wanted <= capacity_) return;
    T* grown = static_cast<T*>(::operator new(wanted * sizeof(T), std::align_val_t{alignof(T)}));
    for (size_type i = 0; i < size_; ++i) {
      std::construct_at(grown + i, std::move(data_[i]));
      std::destroy_at(data_ + i);
    }
    // The old elements are already destroyed here, though size_ still counts them. This must run
    // before data_ and capacity_ are set, because it resets both to the inline storage.
    releaseHeap();
    data_ = grown;
    capacity_ = wanted;
  }

  // New elements are value-initialized, so numbers start at zero and pointers at null.
  void resize(size_type count) { resizeWith(count, [](T* at) { std::construct_at(at); }); }
  void resize(size_type count, const T& value) {
    resizeWith(count, [&value](T* at) { std::construct_at(at, value); });
  }
  void clear() noexcept { shrinkTo(0); }

  void push_back(const T& value) { emplace_back(value); }
  void push_back(T&& value) { emplace_back(std::move(value)); }
  template <class... Args>
  T& emplace_back(Args&&... args) {
    if (size_ == capacity_) {
      // Built before growing: `args` may name an element of this vector.
      T made(std::forward<Args>(args)...);
      // With N of 4, appending a fifth element to an inline list moves it to a heap block of 8.
      reserve(capacity_ * 2);
      return *std::construct_at(data_ + size_++, std::move(made));
    }
    return *std::construct_at(data_ + size_++, std::forward<Args>(args)...);
  }
  void pop_back() { std::destroy_at(data_ + --size_); }

  iterator erase(const_iterator first, const_iterator last) {
    T* to = data_ + (first - data_);
    T* from = data_ + (last - data_);
    // The tail slides down over the gap: erasing indices 1 and 2 of 5 moves elements 3 and 4 to
    // places 1 and 2, then the last two slots are destroyed. The returned pointer names the
    // element after the gap, or end().
    T* kept = std::move(from, end(), to);
    shrinkTo(static_cast<size_type>(kept - data_));
    return to;
  }
  iterator erase(const_iterator at) { return erase(at, at + 1); }

  friend bool operator==(const InlineVector& a, const InlineVector& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
  }

 private:
  T* inlineData() noexcept { return reinterpret_cast<T*>(inline_); }
  const T* inlineData() const noexcept { return reinterpret_cast<const T*>(inline_); }

  template <class It>
  void append(It first, It last) {
    reserve(size_ + static_cast<size_type>(std::distance(first, last)));
    for (; first != last; ++first) std::construct_at(data_ + size_++, *first);
  }

  template <class Make>
  void resizeWith(size_type count, Make&& make) {
    reserve(count);
    while (size_ < count) {
      make(data_ + size_);
      // Counted only after the element is built, so if that throws, size_ still covers built
      // elements only.
      ++size_;
    }
    shrinkTo(count);
  }

  void shrinkTo(size_type count) noexcept {
    while (size_ > count) std::destroy_at(data_ + --size_);
  }

  // Only for an empty vector.
  void releaseHeap() noexcept {
    if (!isInline()) ::operator delete(data_, std::align_val_t{alignof(T)});
    data_ = inlineData();
    capacity_ = N;
  }

  // Only into an empty vector on its inline storage; leaves `other` empty.
  void takeFrom(InlineVector& other) {
    if (other.isInline()) {
      // Inline elements cannot change hands by pointer, so they are moved one by one.
      for (size_type i = 0; i < other.size_; ++i) std::construct_at(data_ + i, std::move(other[i]));
      size_ = other.size_;
      other.clear();
      return;
    }
    // The block changes owner and its elements keep their addresses. The source goes back to its
    // inline buffer, or both destructors would free the same block.
    data_ = other.data_;
    size_ = other.size_;
    capacity_ = other.capacity_;
    other.data_ = other.inlineData();
    other.size_ = 0;
    other.capacity_ = N;
  }

  alignas(T) unsigned char inline_[N * sizeof(T)];
  // Points into this very object while inline, so a bytewise copy would still refer to the
  // source's buffer.
  T* data_ = inlineData();
  size_type size_ = 0;
  size_type capacity_ = N;
};

}  // namespace kv
