#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace bilvor {

// Memory for the nodes the parser makes for one formula. A tree is made at once and freed at once,
// so its nodes are cut from a few blocks instead of taking one heap allocation each. Every node
// made here counts as a holder of the arena, so a node kept after its root is released still has
// its memory; the blocks go back when the last holder does.
class TNodeArena {
public:
    static TNodeArena* Create() { return new TNodeArena; }
    TNodeArena(const TNodeArena&) = delete;
    TNodeArena& operator=(const TNodeArena&) = delete;

    // Alignments are powers of two.
    void* Allocate(std::size_t size, std::size_t alignment) {
        const std::size_t skip = -reinterpret_cast<std::uintptr_t>(next_) & (alignment - 1);
        if (skip + size > left_)
            return AllocateInNewBlock(size, alignment);
        std::byte* at = next_ + skip;
        next_ = at + size;
        left_ -= skip + size;
        return at;
    }
    void Hold() { holders_.fetch_add(1, std::memory_order_relaxed); }
    void Release();

private:
    struct alignas(std::max_align_t) TBlock {
        TBlock* Previous;
    };

    TNodeArena() = default;
    ~TNodeArena();
    void* AllocateInNewBlock(std::size_t size, std::size_t alignment);

    std::atomic<std::size_t> holders_{1};
    TBlock* last_ = nullptr;
    // The first block lives in the arena itself: a short formula needs one allocation in all.
    alignas(std::max_align_t) std::byte first_[960];
    std::byte* next_ = first_;
    std::size_t left_ = sizeof(first_);
};

// The allocator that std::allocate_shared uses for a node and its control block. Copies are
// cheap: each allocation, not each copy, holds the arena.
template <typename T> class TArenaAllocator {
public:
    using value_type = T;

    explicit TArenaAllocator(TNodeArena& arena) : arena_(&arena) {}
    template <typename U> TArenaAllocator(const TArenaAllocator<U>& other) : arena_(other.Arena()) {}

    T* allocate(std::size_t count) {
        void* memory = arena_->Allocate(count * sizeof(T), alignof(T));
        arena_->Hold();
        return static_cast<T*>(memory);
    }
    void deallocate(T*, std::size_t) noexcept { arena_->Release(); }

    TNodeArena* Arena() const { return arena_; }
    template <typename U> bool operator==(const TArenaAllocator<U>& other) const {
        return arena_ == other.Arena();
    }

private:
    TNodeArena* arena_;
};

} // namespace bilvor
