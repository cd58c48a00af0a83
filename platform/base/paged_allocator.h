#pragma once
// An allocator for large buffers: a block of at least Limit bytes gets pages of its own from Map and
// gives them back through Unmap; smaller blocks come from the ordinary heap.

#include <cstddef>
#include <new>

namespace vistrel {

template <class T, size_t Limit, void* (*Map)(size_t), void (*Unmap)(void*, size_t)> struct PagedAllocator {
    using value_type = T;
    template <class U> struct rebind {
        using other = PagedAllocator<U, Limit, Map, Unmap>;
    };

    PagedAllocator() = default;
    template <class U> PagedAllocator(const PagedAllocator<U, Limit, Map, Unmap>&) {}

    static bool HasPagesOfItsOwn(size_t n) { return n * sizeof(T) >= Limit; }

    T* allocate(size_t n)
    {
        if (n > size_t(-1) / sizeof(T))
            throw std::bad_alloc();
        if (HasPagesOfItsOwn(n))
            return static_cast<T*>(Map(n * sizeof(T)));
        return static_cast<T*>(::operator new(n * sizeof(T)));
    }
    void deallocate(T* p, size_t n)
    {
        if (HasPagesOfItsOwn(n))
            Unmap(p, n * sizeof(T));
        else
            ::operator delete(p);
    }

    template <class U> bool operator==(const PagedAllocator<U, Limit, Map, Unmap>&) const { return true; }
    template <class U> bool operator!=(const PagedAllocator<U, Limit, Map, Unmap>&) const { return false; }
};

} // namespace vistrel
