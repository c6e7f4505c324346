#pragma once
// The program's own doubly linked list with a remembered cursor, and its derived forms.
// Walking by increasing index costs one step per element because Seek starts at the cursor.
// One re-entrant lock per list guards every operation that changes the list or moves the
// cursor, so readers on other threads cannot race the shared cursor.
#include <cstdint>
#include <mutex>
#include <optional>
#include <utility>

namespace qo::model {

// The remembered position of a list: the index and node of the last visit.
template <class T>
class _RPoint {
 protected:
  struct Node {
    T value;
    Node* prev = nullptr;
    Node* next = nullptr;
  };

  // Walks from the cached node to the node at index and returns its value.
  // The caller holds the list's lock and passes 0 <= index < count of a non-empty list.
  T* Seek(int index) const {
    while (cursorIndex_ != index) {
      if (cursorIndex_ >= index) {
        cursorNode_ = cursorNode_->prev;
        --cursorIndex_;
      } else {
        cursorNode_ = cursorNode_->next;
        ++cursorIndex_;
      }
    }
    return &cursorNode_->value;
  }

  Node* SeekNode(int index) const {
    Seek(index);
    return cursorNode_;
  }

  mutable int cursorIndex_ = 0;
  mutable Node* cursorNode_ = nullptr;
};

template <class T>
class CLinkedList : protected _RPoint<T> {
  using Node = typename _RPoint<T>::Node;

 public:
  CLinkedList() = default;
  CLinkedList(const CLinkedList& other) : CLinkedList() { AppendList(other); }
  CLinkedList& operator=(const CLinkedList& other) {
    if (this != &other) {
      RemoveAll();
      AppendList(other);
    }
    return *this;
  }
  virtual ~CLinkedList() { Clear(); }

  int Count() const {
    std::lock_guard lock(mutex_);
    return count_;
  }
  // Index of the cursor; lets callers and tests see where the next walk starts.
  int CursorIndex() const {
    std::lock_guard lock(mutex_);
    return this->cursorIndex_;
  }

  // Address of the element at index; null when index is outside 0 .. count - 1.
  virtual T* GetNode(const int& index) {
    std::lock_guard lock(mutex_);
    return index >= 0 && index < count_ ? this->Seek(index) : nullptr;
  }
  // The same for a list read through a const path; it moves the shared cursor too.
  const T* GetNode(const int& index) const {
    std::lock_guard lock(mutex_);
    return index >= 0 && index < count_ ? this->Seek(index) : nullptr;
  }
  // Appends a copy of each element of other, from index 0 up.
  virtual void AppendList(const CLinkedList& other) {
    const int n = other.Count();  // fixed first, so appending a list to itself ends
    for (int i = 0; i < n; ++i) {
      T copy{};
      {
        std::lock_guard lock(other.mutex_);
        if (i >= other.count_) break;
        copy = *other.Seek(i);
      }
      AddTail(copy);
    }
  }
  virtual void RemoveAll() {
    std::lock_guard lock(mutex_);
    while (head_ != nullptr) {
      T discarded{};
      RemoveAt(0, discarded);
    }
    count_ = 0;
  }
  virtual void AddTail(const T& value) {
    std::lock_guard lock(mutex_);
    InsertAt(count_, value);
  }
  virtual void AddHead(const T& value) { InsertAt(0, value); }

  virtual void InsertAt(const int& index, const T& value) {
    std::lock_guard lock(mutex_);
    if (index < 0 || index > count_) return;
    Node* node = new Node{T{}, nullptr, nullptr};
    node->value = value;  // built with defaults, then assigned (CTempMediatype relies on it)
    if (index == 0) {
      node->next = head_;
      if (head_ != nullptr) head_->prev = node;
      head_ = node;
    } else if (index == count_) {
      Node* last = this->SeekNode(count_ - 1);
      node->prev = last;
      last->next = node;
    } else {
      Node* before = this->SeekNode(index - 1);
      Node* after = before->next;
      node->prev = before;
      node->next = after;
      before->next = node;
      after->prev = node;
    }
    this->cursorIndex_ = index;
    this->cursorNode_ = node;
    ++count_;
  }

  // An empty list gives a value-initialised element and removes nothing.
  // The returned element is a copy of the removed one (its type's copy construction).
  virtual T PopTail() {
    T value{};
    RemoveTail(value);
    return T(value);
  }
  virtual void RemoveTail(T& out) {
    std::lock_guard lock(mutex_);
    RemoveAt(count_ - 1, out);
  }
  virtual T PopHead() {
    T value{};
    RemoveHead(value);
    return T(value);
  }
  virtual void RemoveHead(T& out) { RemoveAt(0, out); }

  virtual void RemoveAt(const int& index, T& out) {
    std::lock_guard lock(mutex_);
    if (index < 0 || index >= count_) return;
    Node* node = this->SeekNode(index);
    out = node->value;
    if (node->next != nullptr) node->next->prev = node->prev;
    if (node->prev != nullptr) node->prev->next = node->next;
    if (index == 0) head_ = node->next;
    if (index == count_ - 1) {
      this->cursorIndex_ = index - 1;
      this->cursorNode_ = node->prev;
    } else {
      this->cursorIndex_ = index;
      this->cursorNode_ = node->next;
    }
    if (this->cursorNode_ == nullptr) this->cursorIndex_ = 0;  // list now empty
    --count_;
    delete node;
  }

  virtual bool Swap(const int& i, const int& j) {
    std::lock_guard lock(mutex_);
    if (i < 0 || i >= count_ || j < 0 || j >= count_) return false;
    T* a = this->Seek(i);
    T* b = this->Seek(j);
    std::swap(*a, *b);
    return true;
  }

 protected:
  std::recursive_mutex& Mutex() const { return mutex_; }
  // The element at an index the caller has checked, with the lock held.
  T& At(int index) { return *this->Seek(index); }
  const T& At(int index) const { return *this->Seek(index); }

 private:
  void Clear() {
    Node* node = head_;
    while (node != nullptr) {
      Node* next = node->next;
      delete node;
      node = next;
    }
    head_ = nullptr;
    count_ = 0;
  }

  int count_ = 0;
  Node* head_ = nullptr;
  mutable std::recursive_mutex mutex_;
};

// Latency samples of a pair.
class CDoubleList : public CLinkedList<double> {
 public:
  CDoubleList() = default;
  CDoubleList(const CDoubleList&) = default;
  CDoubleList& operator=(const CDoubleList&) = default;
  ~CDoubleList() override = default;

  // Largest, smallest and mean value; 0 for an empty list.
  double GetMax() const {
    return Fold([](double best, double v) { return v > best ? v : best; });
  }
  double GetMin() const {
    return Fold([](double best, double v) { return v < best ? v : best; });
  }
  double GetAverage() const {
    const int count = Count();
    return count > 0 ? Fold([](double sum, double v) { return sum + v; }, 0.0) / count : 0.0;
  }

 private:
  // Folds the values from index 0 up, starting from the first value or from `start`.
  template <class Step>
  double Fold(Step step, std::optional<double> start = std::nullopt) const {
    std::lock_guard lock(Mutex());
    const int count = Count();
    if (count == 0) return 0.0;
    double result = start ? *start : At(0);
    for (int i = start ? 0 : 1; i < count; ++i) result = step(result, At(i));
    return result;
  }
};

// Sortable sets of port indexes (T = int or unsigned int).
template <class T>
class CExtendList : public CLinkedList<T> {
 public:
  using Callback = void (*)(int index, T* element, void* user);

  CExtendList() = default;
  CExtendList(const CExtendList&) = default;
  CExtendList& operator=(const CExtendList&) = default;
  ~CExtendList() override = default;

  // Bubble sort through Swap; equal elements keep their order.
  virtual void SortAscending() {
    std::lock_guard lock(this->Mutex());
    const int count = this->Count();
    for (int i = 0; i < count - 1; ++i) {
      for (int j = 0; j < count - i - 1; ++j) {
        if (this->At(j + 1) < this->At(j)) this->Swap(j, j + 1);
      }
    }
  }
  // First index holding value, -1 when none.
  virtual int Find(const T& value) {
    std::lock_guard lock(this->Mutex());
    const int count = this->Count();
    for (int i = 0; i < count; ++i) {
      if (this->At(i) == value) return i;
    }
    return -1;
  }
  // Keeps the elements other also has, adds other's missing ones once each, then sorts.
  virtual void SyncWith(CExtendList& other) {
    std::lock_guard lock(this->Mutex());
    for (int i = 0; i < this->Count();) {
      if (other.Find(this->At(i)) < 0) {
        T removed{};
        this->RemoveAt(i, removed);
      } else {
        ++i;
      }
    }
    const int otherCount = other.Count();
    for (int i = 0; i < otherCount; ++i) {
      const T* node = other.GetNode(i);
      if (node == nullptr) break;
      const T value = *node;
      if (Find(value) < 0) this->InsertAt(this->Count(), value);
    }
    SortAscending();
  }
  virtual void ForEach(Callback callback, void* user) {
    if (callback == nullptr) return;
    std::lock_guard lock(this->Mutex());
    const int count = this->Count();
    for (int i = 0; i < count; ++i) callback(i, &this->At(i), user);
  }
};

class CIntList : public CExtendList<int> {};

// The open per-stream latency chart windows of a result grid; the list owns them.
// Window needs a virtual destructor and the two numbers the grid stored when it opened
// the window: ChartRow() and ChartStream().
template <class Window>
class CListDlgLTChart : public CLinkedList<Window*> {
 public:
  CListDlgLTChart() = default;
  CListDlgLTChart(const CListDlgLTChart&) = delete;  // owning: a copy would delete twice
  CListDlgLTChart& operator=(const CListDlgLTChart&) = delete;
  ~CListDlgLTChart() override {
    while (this->Count() >= 1) delete this->PopHead();
  }

  int FindChart(int row, int stream) {
    std::lock_guard lock(this->Mutex());
    const int count = this->Count();
    for (int i = 0; i < count; ++i) {
      Window* window = this->At(i);
      if (window != nullptr && window->ChartRow() == row && window->ChartStream() == stream) return i;
    }
    return -1;
  }
};

}  // namespace qo::model
