#include "editor/formula/NodeArena.h"

#include <algorithm>
#include <new>

namespace bilvor {

namespace {

// Blocks small enough for the heap's per-thread cache of freed chunks: a larger block would make
// the heap sort through its bins on every formula, which costs more than the nodes it saves.
constexpr std::size_t kBlockSize = 1024 - sizeof(void*) * 2;

} // namespace

TNodeArena::~TNodeArena() {
    while (last_) {
        TBlock* previous = last_->Previous;
        ::operator delete(last_);
        last_ = previous;
    }
}

void TNodeArena::Release() {
    if (holders_.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete this;
}

void* TNodeArena::AllocateInNewBlock(std::size_t size, std::size_t alignment) {
    const std::size_t blockSize = std::max(kBlockSize, sizeof(TBlock) + size + alignment);
    // The default alignment of operator new suits the block header and every node behind it.
    void* memory = ::operator new(blockSize);
    last_ = new (memory) TBlock{last_};
    next_ = static_cast<std::byte*>(memory) + sizeof(TBlock);
    left_ = blockSize - sizeof(TBlock);
    return Allocate(size, alignment);
}

} // namespace bilvor
